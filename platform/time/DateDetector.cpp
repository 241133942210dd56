/*
 * Finds dates and times written in English text and turns them into instants with their position
 * in the text. The text is first cut into word, number and punctuation tokens; a scanner then
 * tries to read a date, and failing that a time, at the current token. A date and a time standing
 * close together are joined into one match, in either order, and the scan resumes after the last
 * token used, so matches come in text order and do not overlap. Relative words such as "tomorrow"
 * count from the current day in the requested zone.
 */
#include "platform/time/DateDetector.h"

#include <QDateTime>
#include <QTimeZone>
#include <array>

namespace platform {

namespace {

// Counted in UTF-16 units. Text beyond this is not looked at, and a word or number crossing the
// limit is cut there.
constexpr int kMaxLength = 64 * 1024;

// Start and end are offsets into the original text, end exclusive. They let the scanner see
// whether two tokens touch, and give a match its position and length. The two flags are set for
// words alone and keep what lower-casing the text would lose.
struct Token {
    enum Kind { Word, Number, Punct } kind;
    QString text; // lower-case for words
    int start;
    int end;
    bool capitalized = false;
    bool allUpper = false;
};

std::vector<Token> tokenize(const QString& text)
{
    std::vector<Token> tokens;
    const int n = std::min<int>(text.size(), kMaxLength);
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c.isLetter()) {
            int j = i;
            // A period is taken into a word just after its first letter and before another letter.
            // So "p.m." becomes the word "p.m" followed by a separate period, while the period in
            // "Mar. 5" stays outside the word.
            while (j < n
                && (text[j].isLetter()
                    || (text[j] == QLatin1Char('.') && j + 1 < n && text[j + 1].isLetter() && j - i == 1)))
                ++j;
            const QString word = text.mid(i, j - i);
            tokens.push_back({ Token::Word, word.toLower(), i, j, c.isUpper(), word == word.toUpper() });
            i = j;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            int j = i;
            // Nine digits fit in an int whatever they are, so number() cannot overflow. A longer
            // run is split: "1234567890" gives 123456789 and then 0, two tokens that touch.
            while (j < n && text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9') && j - i < 9)
                ++j;
            tokens.push_back({ Token::Number, text.mid(i, j - i), i, j });
            i = j;
        } else if (c == QLatin1Char(':') || c == QLatin1Char('/') || c == QLatin1Char('-')
            || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            tokens.push_back({ Token::Punct, QString(c), i, i + 1 });
            ++i;
        } else {
            // Spaces, brackets, quotes and other characters leave no token, so the words on both
            // sides become neighbours; the gap still shows in their offsets.
            ++i;
        }
    }
    return tokens;
}

// Expects a lower-case word. Besides the full name, the first three letters and "sept" are
// accepted, so "mar" gives 3 while "marc" gives 0, meaning no month.
int monthFromWord(const QString& w)
{
    static const std::array<const char*, 12> names { "january", "february", "march", "april", "may", "june",
        "july", "august", "september", "october", "november", "december" };
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(names[m]);
        if (w == full
            || (w.size() >= 3 && full.startsWith(w) && (w.size() == 3 || w == QLatin1String("sept"))))
            return m + 1;
    }
    return 0;
}

// 1 Monday .. 7 Sunday (ISO), 0 when not a weekday.
int weekdayFromWord(const QString& w)
{
    struct Name {
        const char* word;
        int day;
    };
    static const Name names[] = {
        { "monday", 1 },
        { "mon", 1 },
        { "tuesday", 2 },
        { "tue", 2 },
        { "tues", 2 },
        { "wednesday", 3 },
        { "wed", 3 },
        { "weds", 3 },
        { "thursday", 4 },
        { "thu", 4 },
        { "thur", 4 },
        { "thurs", 4 },
        { "friday", 5 },
        { "fri", 5 },
        { "saturday", 6 },
        { "sat", 6 },
        { "sunday", 7 },
        { "sun", 7 },
    };
    for (const Name& name : names)
        if (w == QLatin1String(name.word))
            return name.day;
    return 0;
}

// The last index tells the caller where to go on, so it must cover each token that was used,
// including a day suffix or a year.
struct DatePart {
    QDate date;
    int first; // token indexes, inclusive
    int last;
};

struct TimePart {
    QTime time;
    int first;
    int last;
};

// Reads dates and times starting at a given token without changing anything. It keeps a reference
// to the token vector, which must outlive it. The isWord, isPunct and isNumber tests answer false
// outside the vector, so looking ahead needs no bounds check; number() and touching() do not
// check, and are called after one of those tests has passed.
class Scanner {
public:
    Scanner(const std::vector<Token>& tokens, QDate today)
        : t(tokens)
        , today(today)
    {
    }

    bool isWord(int i, const char* w) const
    {
        return i >= 0 && i < int(t.size()) && t[i].kind == Token::Word && t[i].text == QLatin1String(w);
    }
    bool isPunct(int i, char c) const
    {
        return i >= 0 && i < int(t.size()) && t[i].kind == Token::Punct && t[i].text == QLatin1Char(c);
    }
    bool isNumber(int i) const { return i >= 0 && i < int(t.size()) && t[i].kind == Token::Number; }
    int number(int i) const { return t[i].text.toInt(); }
    // Tokens that touch (no gap in the text) belong together in numeric forms like 3:30 or 2024-03-05.
    bool touching(int a, int b) const { return t[a].end == t[b].start; }

    std::optional<DatePart> dateAt(int i) const
    {
        if (i >= int(t.size()))
            return std::nullopt;
        const Token& k = t[i];
        if (k.kind == Token::Word) {
            // The three-word phrases are recognised from "day", before the scan could reach
            // "tomorrow" or "yesterday" and read it alone.
            if (k.text == QLatin1String("day") && isWord(i + 1, "after") && isWord(i + 2, "tomorrow"))
                return DatePart { today.addDays(2), i, i + 2 };
            if (k.text == QLatin1String("day") && isWord(i + 1, "before") && isWord(i + 2, "yesterday"))
                return DatePart { today.addDays(-2), i, i + 2 };
            if (k.text == QLatin1String("today") || k.text == QLatin1String("tonight"))
                return DatePart { today, i, i };
            if (k.text == QLatin1String("tomorrow"))
                return DatePart { today.addDays(1), i, i };
            if (k.text == QLatin1String("yesterday"))
                return DatePart { today.addDays(-1), i, i };
            if (k.text == QLatin1String("next") || k.text == QLatin1String("last")
                || k.text == QLatin1String("this")) {
                if (i + 1 < int(t.size()) && t[i + 1].kind == Token::Word) {
                    if (const int wd = weekdayFromWord(t[i + 1].text)) {
                        // With today a Wednesday (3) and Friday (5) named, ahead is 2: "this"
                        // gives 2 days on, "next" 9 days on and "last" 5 days back. When the named
                        // day is today's weekday, "this" is today and the others are 7 days away.
                        const int ahead = (wd - today.dayOfWeek() + 7) % 7;
                        QDate date = today.addDays(ahead);
                        if (k.text == QLatin1String("next"))
                            date = today.addDays(ahead == 0 ? 7 : ahead + 7);
                        else if (k.text == QLatin1String("last"))
                            date = today.addDays(
                                -((today.dayOfWeek() - wd + 7) % 7 == 0 ? 7
                                                                        : (today.dayOfWeek() - wd + 7) % 7));
                        return DatePart { date, i, i + 1 };
                    }
                }
                // Phrases such as "next week" name no single day, so nothing starts here and the
                // scan moves on to the following word.
                return std::nullopt;
            }
            // "sun", "sat" and "wed" are also plain words: short weekday names count only capitalised.
            const int wd = weekdayFromWord(k.text);
            if (wd && (k.text.size() > 3 || k.capitalized)) {
                // A weekday directly before a full date ("Tue, March 5") belongs to that date.
                int next = i + 1;
                if (isPunct(next, ','))
                    ++next;
                // The written date decides; the weekday is not compared with it and just extends
                // the match to the left. Without a full date the comma is left alone, and the
                // weekday means its next occurrence, today included.
                if (auto full = explicitDateAt(next))
                    return DatePart { full->date, i, full->last };
                return DatePart { today.addDays((wd - today.dayOfWeek() + 7) % 7), i, i };
            }
            return explicitDateAt(i);
        }
        return explicitDateAt(i);
    }

    // Month names and numeric dates.
    std::optional<DatePart> explicitDateAt(int i) const
    {
        if (i >= int(t.size()))
            return std::nullopt;
        const Token& k = t[i];
        if (k.kind == Token::Word) {
            const int month = monthFromWord(k.text);
            // "May" is also a verb, so it needs a number directly after it. In the day-first form
            // further down, the number before it is enough.
            if (!month || (k.text == QLatin1String("may") && !isNumber(i + 1)))
                return std::nullopt;
            int j = i + 1;
            if (isPunct(j, '.'))
                ++j;
            // A day has at most two digits, so "March 2024" is not taken for a day in March.
            if (!isNumber(j) || t[j].text.size() > 2)
                return std::nullopt;
            const int day = number(j);
            int last = j;
            // Digits and letters are separate tokens, so "5th" arrives as 5 and "th". The suffix
            // is not matched against the number.
            if (isWord(j + 1, "st") || isWord(j + 1, "nd") || isWord(j + 1, "rd") || isWord(j + 1, "th"))
                last = j + 1;
            // Without a written year the current one is used, even if that day has already passed.
            int year = today.year();
            int y = last + 1;
            if (isPunct(y, ','))
                ++y;
            // Four digits followed by a colon are not taken as a year. The comma before a year
            // joins the match just when a year follows it; in "March 5, call me" the match ends at
            // 5.
            if (isNumber(y) && t[y].text.size() == 4 && !isPunct(y + 1, ':')) {
                year = number(y);
                last = y;
            }
            // QDate rejects days that do not exist, so February 30 gives no match here.
            const QDate date(year, month, day);
            if (!date.isValid())
                return std::nullopt;
            return DatePart { date, i, last };
        }
        if (k.kind != Token::Number)
            return std::nullopt;
        // 2024-03-05
        if (k.text.size() == 4 && isPunct(i + 1, '-') && isNumber(i + 2) && isPunct(i + 3, '-')
            && isNumber(i + 4) && touching(i, i + 1) && touching(i + 1, i + 2) && touching(i + 2, i + 3)
            && touching(i + 3, i + 4)) {
            // Month and day may be written with one digit, as in 2024-3-5. The parts must touch,
            // so "2024 - 03 - 05" does not get this far.
            const QDate date(number(i), number(i + 2), number(i + 4));
            return date.isValid() ? std::optional(DatePart { date, i, i + 4 }) : std::nullopt;
        }
        // 3/5/2024, 3/5/24, 3/5 (month first)
        if (k.text.size() <= 2 && isPunct(i + 1, '/') && isNumber(i + 2) && touching(i, i + 1)
            && touching(i + 1, i + 2) && t[i + 2].text.size() <= 2) {
            int year = today.year();
            int last = i + 2;
            // Two-digit years fall in this century: 24 is 2024 and 99 is 2099. A year of another
            // length rejects the whole form instead of leaving a date without its year.
            if (isPunct(i + 3, '/') && isNumber(i + 4) && touching(i + 2, i + 3) && touching(i + 3, i + 4)) {
                const QString y = t[i + 4].text;
                if (y.size() == 4)
                    year = y.toInt();
                else if (y.size() == 2)
                    year = 2000 + y.toInt();
                else
                    return std::nullopt;
                last = i + 4;
            }
            const QDate date(year, number(i), number(i + 2));
            return date.isValid() ? std::optional(DatePart { date, i, last }) : std::nullopt;
        }
        // 5 March [2024], 5th of March
        if (k.text.size() <= 2) {
            // The suffix and "of" are both optional, so "5 March", "5th March" and "5th of March"
            // end up at the same month word.
            int j = i + 1;
            if (isWord(j, "st") || isWord(j, "nd") || isWord(j, "rd") || isWord(j, "th"))
                ++j;
            if (isWord(j, "of"))
                ++j;
            if (j < int(t.size()) && t[j].kind == Token::Word) {
                if (const int month = monthFromWord(t[j].text)) {
                    int year = today.year();
                    int last = j;
                    int y = j + 1;
                    if (isPunct(y, ','))
                        ++y;
                    if (isNumber(y) && t[y].text.size() == 4 && !isPunct(y + 1, ':')) {
                        year = number(y);
                        last = y;
                    }
                    const QDate date(year, month, number(i));
                    return date.isValid() ? std::optional(DatePart { date, i, last }) : std::nullopt;
                }
            }
        }
        return std::nullopt;
    }

    std::optional<TimePart> timeAt(int i) const
    {
        if (i >= int(t.size()))
            return std::nullopt;
        const Token& k = t[i];
        if (k.kind == Token::Word) {
            if (k.text == QLatin1String("noon") || k.text == QLatin1String("midday"))
                return TimePart { QTime(12, 0), i, i };
            // Midnight is hour 0 of the date it is joined with, so "tomorrow midnight" is the
            // moment tomorrow begins.
            if (k.text == QLatin1String("midnight"))
                return TimePart { QTime(0, 0), i, i };
            return std::nullopt;
        }
        if (k.kind != Token::Number || k.text.size() > 2)
            return std::nullopt;
        int hour = number(i), minute = 0, second = 0;
        int last = i;
        bool hasMinutes = false;
        // Minutes and seconds need exactly two digits and no gaps: "3:30" is read, "3:5" and "3:
        // 30" are not.
        if (isPunct(i + 1, ':') && isNumber(i + 2) && t[i + 2].text.size() == 2 && touching(i, i + 1)
            && touching(i + 1, i + 2)) {
            minute = number(i + 2);
            last = i + 2;
            hasMinutes = true;
            if (isPunct(i + 3, ':') && isNumber(i + 4) && t[i + 4].text.size() == 2 && touching(i + 2, i + 3)
                && touching(i + 3, i + 4)) {
                second = number(i + 4);
                last = i + 4;
            }
        }
        // am/pm, written "pm", "p.m." or "p.m"
        int marker = 0;
        const int m = last + 1;
        if (m < int(t.size()) && t[m].kind == Token::Word) {
            const QString w = t[m].text;
            if (w == QLatin1String("am") || w == QLatin1String("a.m"))
                marker = 1;
            else if (w == QLatin1String("pm") || w == QLatin1String("p.m"))
                marker = 2;
            if (marker) {
                last = m;
                // The closing period of "p.m." is a token of its own and is added to the match.
                // After a plain "pm" it is taken as the end of a sentence and left out.
                if (w.contains(QLatin1Char('.')) && isPunct(m + 1, '.'))
                    last = m + 1;
            }
        }
        if (marker) {
            if (hour < 1 || hour > 12)
                return std::nullopt;
            // Twelve wraps to 0 before the afternoon is added: 12 am is 0, 12 pm is 12 and 3 pm is
            // 15. Hours outside 1 to 12 were refused above, so "15 pm" is not a time.
            hour = hour % 12 + (marker == 2 ? 12 : 0);
        } else if (!hasMinutes) {
            return std::nullopt; // a bare number is not a time
        }
        const QTime time(hour, minute, second);
        if (!time.isValid())
            return std::nullopt;
        return TimePart { time, i, last };
    }

    const std::vector<Token>& t;
    QDate today;
};

// The UTC offset in seconds of a zone abbreviation written in capitals after a time ("noon PST").
// Each names one fixed offset (IST is India's); an abbreviation the table lacks is not a zone.
std::optional<int> zoneOffsetAt(const std::vector<Token>& t, int i)
{
    // Callers pass the index after a time, which may lie past the end. Requiring capitals keeps
    // ordinary lower-case words that happen to match an entry from being read as zones.
    if (i >= int(t.size()) || t[i].kind != Token::Word || !t[i].allUpper)
        return std::nullopt;
    struct Abbreviation {
        const char* name;
        int minutes;
    };
    static const Abbreviation zones[] = {
        { "utc", 0 }, { "gmt", 0 }, { "z", 0 }, { "wet", 0 }, { "bst", 60 }, { "cet", 60 }, { "cest", 120 },
        { "eet", 120 }, { "eest", 180 }, { "msk", 180 }, { "ist", 330 }, { "sgt", 480 }, { "hkt", 480 },
        { "jst", 540 }, { "kst", 540 }, { "aest", 600 }, { "aedt", 660 }, { "nzst", 720 }, { "nzdt", 780 },
        { "hst", -600 }, { "akst", -540 }, { "akdt", -480 }, { "pst", -480 }, { "pdt", -420 },
        { "mst", -420 }, { "mdt", -360 }, { "cst", -360 }, { "cdt", -300 }, { "est", -300 },
        { "edt", -240 }, { "ast", -240 }, { "adt", -180 },
    };
    // Token text is lower-case, hence the lower-case table. Minutes become seconds on return:
    // "EST" is -300 * 60 = -18000.
    for (const Abbreviation& zone : zones)
        if (t[i].text == QLatin1String(zone.name))
            return zone.minutes * 60;
    return std::nullopt;
}

bool isJoiner(const Scanner& s, int i)
{
    return s.isWord(i, "at") || s.isWord(i, "on") || s.isPunct(i, ',') || s.isWord(i, "by")
        || s.isWord(i, "from");
}

} // namespace

std::vector<DateDetector::Match> DateDetector::matches(
    const QString& text, Date now, const QString& timeZoneId)
{
    // An empty or unknown zone name falls back to the system zone, so a bad name changes the
    // reading of the text but does not stop it.
    QTimeZone zone = timeZoneId.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(timeZoneId.toUtf8());
    if (!zone.isValid())
        zone = QTimeZone::systemTimeZone();
    // The current day depends on the zone: 23:30 UTC on March 5 is already March 6 in Tokyo, and
    // "tomorrow" shifts with it.
    const QDate today = now.toQDateTime().toTimeZone(zone).date();
    const std::vector<Token> tokens = tokenize(text);
    const Scanner scanner(tokens, today);

    std::vector<Match> result;
    // A time may carry a zone of its own ("noon PST"); otherwise it is read in the given zone.
    auto emitMatch = [&](QDate date, std::optional<QTime> time, std::optional<int> offset, int first, int last) {
        // A date without a time is placed at noon, and the last member of the match records that
        // no time was written.
        const QDateTime local(
            date, time.value_or(QTime(12, 0)), offset ? QTimeZone(*offset) : zone);
        if (local.isValid())
            result.push_back(Match { Date::fromQDateTime(local), tokens[first].start,
                tokens[last].end - tokens[first].start, time.has_value() });
    };

    const int n = static_cast<int>(tokens.size());
    int i = 0;
    while (i < n) {
        if (auto date = scanner.dateAt(i)) {
            int j = date->last + 1;
            // At most two joining tokens are skipped. In "tomorrow, at 3pm" the comma and "at" are
            // passed and the time is found at the 3. If no time follows, they stay outside the
            // match.
            while (j < n && isJoiner(scanner, j) && j <= date->last + 2)
                ++j;
            if (auto time = scanner.timeAt(j)) {
                const std::optional<int> offset = zoneOffsetAt(tokens, time->last + 1);
                const int last = time->last + (offset ? 1 : 0);
                emitMatch(date->date, time->time, offset, date->first, last);
                i = last + 1;
            } else {
                emitMatch(date->date, std::nullopt, std::nullopt, date->first, date->last);
                i = date->last + 1;
            }
            continue;
        }
        if (auto time = scanner.timeAt(i)) {
            const std::optional<int> offset = zoneOffsetAt(tokens, time->last + 1);
            // The first token after the time, and after its zone abbreviation when there is one.
            const int after = time->last + (offset ? 2 : 1);
            int j = after;
            while (j < n && isJoiner(scanner, j) && j <= after + 1)
                ++j;
            std::optional<DatePart> date = scanner.dateAt(j);
            // A day that closes the phrase a few words on: "3pm Tokyo tomorrow".
            for (int k = after; !date && k < n && k <= after + 3 && !scanner.timeAt(k); ++k)
                date = scanner.dateAt(k);
            // With a date found further on, the match covers the words in between as well. Without
            // one the time is taken as today's, even if it has already passed.
            emitMatch(date ? date->date : today, time->time, offset, time->first, date ? date->last : after - 1);
            i = (date ? date->last : after - 1) + 1;
            continue;
        }
        ++i;
    }
    return result;
}

std::optional<DateDetector::Match> DateDetector::firstMatch(
    const QString& text, Date now, const QString& timeZoneId)
{
    // Scans the text to its end or the length limit, although just the earliest match is returned.
    std::vector<Match> all = matches(text, now, timeZoneId);
    if (all.empty())
        return std::nullopt;
    return all.front();
}

} // namespace platform
