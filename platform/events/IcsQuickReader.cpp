/*
 * Turns the text of one VEVENT into an ics::Event in a single pass, without building a parse tree.
 * quickDigestOf() checks the bytes, joins folded lines, follows the BEGIN/END nesting and hands
 * each known property of the event itself to a Reader. The Reader checks the parameters, picks a
 * parser by the property's kind and stores the result; take() moves the event out once the closing
 * END has been seen. A refusal ends the pass at once and the half-filled event is dropped with its
 * Reader. Zones looked up on the way stay in the caller's map even then.
 */
#include "platform/events/IcsDigest.h"

#include <algorithm>

namespace platform::ics {

namespace {

// The quick reader: the usual shapes of a VEVENT read straight from its lines, with libical's own
// small value parsers but without its parse tree, which costs far more than everything else a
// first query does. It gives the digest libical's parse gives, or nothing: whatever it is not sure
// to read the same way (quotes or escapes before a value, parameters it does not know, periods,
// empty or padded values, invalid UTF-8, bare CRs, odd BEGIN/END lines) sends the component to
// libical instead.
namespace quick {

// The properties the digest has a use for. Other is not a refusal: quickDigestOf() skips such a
// line, so an unknown property does not cost the event its quick read.
enum class Kind {
    Other,
    Summary,
    Description,
    Location,
    Url,
    Uid,
    Status,
    Start,
    End,
    Duration,
    RecurrenceId,
    Rule,
    Date,
    Exception
};

// Case does not matter here, so "dtstart" gives Start. The table is searched in order, with cheap
// tests on first letter and length before the full comparison.
Kind kindOf(QByteArrayView name)
{
    static const std::pair<const char*, Kind> kKinds[] = { { "SUMMARY", Kind::Summary },
        { "DESCRIPTION", Kind::Description }, { "LOCATION", Kind::Location }, { "URL", Kind::Url },
        { "UID", Kind::Uid }, { "STATUS", Kind::Status }, { "DTSTART", Kind::Start }, { "DTEND", Kind::End },
        { "DURATION", Kind::Duration }, { "RECURRENCE-ID", Kind::RecurrenceId }, { "RRULE", Kind::Rule },
        { "RDATE", Kind::Date }, { "EXDATE", Kind::Exception } };
    // The shortest name in the table is UID, with 3 characters, and the longest RECURRENCE-ID,
    // with 13. A longer name added to the table needs this range widened. The test also makes
    // front() below valid, since it needs a name that is not empty.
    if (name.size() < 3 || name.size() > 13)
        return Kind::Other;
    // Clearing bit 0x20 turns 'd' (0x64) into 'D' (0x44) and leaves 'D' alone. Digits and '-'
    // become something no name in the table starts with.
    const char first = char(name.front() & ~0x20); // upper case for letters
    for (const auto& [text, kind] : kKinds) {
        if (text[0] == first && qsizetype(qstrlen(text)) == name.size()
            && name.compare(QByteArrayView(text), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return Kind::Other;
}

// The kinds that go to readTimes(), where TZID and VALUE are allowed. A kind added here also needs
// a case in that method's switch, whose default takes it for an exception.
bool isTime(Kind kind)
{
    return kind == Kind::Start || kind == Kind::End || kind == Kind::RecurrenceId || kind == Kind::Date
        || kind == Kind::Exception;
}

// The kinds that go to readText(). URL is among them because the same parameters are allowed,
// though its value is not unescaped.
bool isText(Kind kind)
{
    return kind == Kind::Summary || kind == Kind::Description || kind == Kind::Location || kind == Kind::Uid
        || kind == Kind::Url;
}

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// True for an empty text, so callers check the length first.
bool isDigits(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 20240101, 20240101T100000 or 20240101T100000Z.
bool isTimeText(QByteArrayView text)
{
    if (text.size() == 8)
        return isDigits(text);
    return (text.size() == 15 || (text.size() == 16 && text.back() == 'Z')) && isDigits(text.first(8))
        && text[8] == 'T' && isDigits(text.sliced(9, 6));
}

// Expects nothing but digits and does not check for overflow; its callers pass four at most.
// "2024" builds up as 2, 20, 202, 2024.
int number(QByteArrayView digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// The wall-clock fields of a checked time text, as icaltime_from_string() reads them (the zone
// of a "Z" time is told by the caller).
icaltimetype timeFromDigits(QByteArrayView text)
{
    icaltimetype t = icaltime_null_time();
    t.year = number(text.first(4));
    t.month = number(text.sliced(4, 2));
    t.day = number(text.sliced(6, 2));
    if (text.size() == 8) {
        t.is_date = 1;
    } else {
        t.hour = number(text.sliced(9, 2));
        t.minute = number(text.sliced(11, 2));
        t.second = number(text.sliced(13, 2));
    }
    return t;
}

// TEXT values with RFC 5545's escapes, as libical reads them.
std::optional<QByteArray> unescaped(QByteArrayView value)
{
    // Most values have no escapes and are copied whole, without the loop.
    if (!value.contains('\\'))
        return value.toByteArray();
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\') {
            out.append(c);
            continue;
        }
        // A backslash that ends the value has nothing to escape and is dropped.
        if (++i == value.size())
            break;
        switch (value[i]) {
        case 'n':
        case 'N':
            out.append('\n');
            break;
        case 't':
        case 'T':
            out.append('\t');
            break;
        case ',':
        case ';':
        case '"':
        case '\\':
            out.append(value[i]);
            break;
        case 'r':
        case 'R':
        case 'b':
        case 'B':
        case 'f':
        case 'F':
            return std::nullopt; // control characters no calendar text needs
        // An unknown escape becomes one space, and the character after the backslash is lost: a\xb
        // gives "a b".
        default:
            out.append(' ');
            break;
        }
    }
    return out;
}

// Takes white space off both ends without copying; the result points into the caller's text. The
// casts matter because std::isspace() is undefined for negative values, which bytes of UTF-8 can
// be where char is signed.
QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && std::isspace(static_cast<unsigned char>(text.front())))
        text = text.sliced(1);
    while (!text.isEmpty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.chop(1);
    return text;
}

// Views into the line being read, valid only as long as that line is. An empty tzid or valueType
// means the parameter was not given, which holds because parametersOf() refuses empty values.
struct Parameters {
    QByteArrayView tzid;
    QByteArrayView valueType;
    bool others = false; // any parameter but TZID and VALUE
};

// The parameters between a property's name and its value, when each is a plain NAME=value.
std::optional<Parameters> parametersOf(QByteArrayView text)
{
    Parameters parameters;
    bool first = true;
    while (!text.isEmpty()) {
        // text starts with ';'
        qsizetype end = text.indexOf(';', 1);
        if (end < 0)
            end = text.size();
        // For ";TZID=Europe/Paris;VALUE=DATE-TIME" the first end is 18, so the parameter is the 17
        // characters "TZID=Europe/Paris" and the text goes on from the second ';'.
        const QByteArrayView parameter = text.sliced(1, end - 1);
        text = text.sliced(end);
        const qsizetype equals = parameter.indexOf('=');
        if (equals <= 0)
            return std::nullopt;
        const QByteArrayView name = parameter.first(equals);
        const QByteArrayView value = parameter.sliced(equals + 1);
        if (value.isEmpty() || name.size() >= 70 || value.size() >= 70
            || !std::all_of(name.begin(), name.end(), isNameChar) || value.front() == ' '
            || value.back() == ' ')
            return std::nullopt;
        for (const char c : value) {
            if (c < ' ' || uchar(c) >= 0x7f || c == '"' || c == ':' || c == ',' || c == '\\' || c == '^'
                || c == '=')
                return std::nullopt;
        }
        if (name.compare(QByteArrayView("TZID"), Qt::CaseInsensitive) == 0) {
            // libical reads a TZID that is not the first parameter its own way.
            if (!first || !parameters.tzid.isEmpty())
                return std::nullopt;
            parameters.tzid = value;
        } else if (name.compare(QByteArrayView("VALUE"), Qt::CaseInsensitive) == 0) {
            if (!parameters.valueType.isEmpty())
                return std::nullopt;
            parameters.valueType = value;
        } else {
            // The name is not kept, only that there was one: text properties put up with it, a
            // LANGUAGE for instance, while times, status, duration and rules are refused.
            parameters.others = true;
        }
        first = false;
    }
    return parameters;
}

// Collects the properties of one event. For repeated properties the first text, UID, start, end
// and duration win, the last status and recurrence id win, and rules, dates and exceptions add up.
// After read() has returned false the event may be partly filled and must not be taken.
class Reader {
public:
    Reader(const QHash<QByteArray, icaltimezone*>& zones, QHash<QByteArray, icaltimezone*>& resolved)
        : m_zones(zones)
        , m_resolved(resolved)
    {
    }

    // One property of the VEVENT itself; false when it is not read exactly as libical would.
    bool read(Kind kind, QByteArrayView parametersText, QByteArrayView rawValue)
    {
        const std::optional<Parameters> parameters = parametersOf(parametersText);
        if (!parameters)
            return false;
        const QByteArrayView value = trimmed(rawValue);
        if (value.isEmpty())
            return false;
        if (isTime(kind))
            return readTimes(kind, *parameters, value);
        if (isText(kind)) {
            if (!parameters->tzid.isEmpty() || !parameters->valueType.isEmpty())
                return false;
            return readText(kind, value);
        }
        if (!parameters->tzid.isEmpty() || !parameters->valueType.isEmpty() || parameters->others)
            return false;
        switch (kind) {
        case Kind::Status:
            return readStatus(value);
        case Kind::Duration: {
            // libical's parser wants a string ending in a null byte, which a view into the line
            // does not give; the copy does.
            const QByteArray text = value.toByteArray();
            const icaldurationtype duration = icaldurationtype_from_string(text.constData());
            if (icaldurationtype_is_bad_duration(duration))
                return false;
            if (!m_event.duration)
                m_event.duration = duration;
            return true;
        }
        case Kind::Rule: {
            // A rule that names FREQ twice is left to libical's full parse.
            if (value.indexOf("FREQ") != value.lastIndexOf("FREQ"))
                return false;
            const QByteArray text = value.toByteArray();
            icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
            if (rule.freq == ICAL_NO_RECURRENCE)
                return false;
            // The rule is kept as the text libical writes for it, not as it stood in the file; the
            // rule stepper parses that text again when it walks the rule.
            const char* normal = icalrecurrencetype_as_string(&rule);
            if (!normal)
                return false;
            m_event.rules.emplace_back(normal);
            return true;
        }
        default:
            return false;
        }
    }

    // Moves the event out, so it is to be called once, after the last read().
    ics::Event take() { return std::move(m_event); }

private:
    bool readText(Kind kind, QByteArrayView value)
    {
        // A URL is a URI value, not TEXT, so a backslash in it is no escape and stays.
        if (kind == Kind::Url) {
            if (!m_event.texts.url)
                m_event.texts.url = QString::fromUtf8(value);
            return true;
        }
        const std::optional<QByteArray> text = unescaped(value);
        if (!text)
            return false;
        // A null field stands for the UID, which is kept as bytes because it is a key for matching
        // overrides to their series rather than text to show.
        std::optional<QString>* field = kind == Kind::Summary ? &m_event.texts.title
            : kind == Kind::Description                       ? &m_event.texts.notes
            : kind == Kind::Location                          ? &m_event.texts.location
                                                              : nullptr;
        if (field) {
            if (!*field)
                *field = QString::fromUtf8(*text);
        } else if (m_event.uid.isEmpty()) {
            m_event.uid = *text;
        }
        return true;
    }

    bool readStatus(QByteArrayView value)
    {
        static const char* const kKnown[] = { "TENTATIVE", "CONFIRMED", "CANCELLED", "NEEDS-ACTION",
            "COMPLETED", "IN-PROCESS", "DRAFT", "FINAL" };
        for (const char* known : kKnown) {
            if (value.compare(QByteArrayView(known), Qt::CaseInsensitive) == 0) {
                // Set on every status, so a later CONFIRMED undoes an earlier CANCELLED.
                m_event.cancelled = qstricmp(known, "CANCELLED") == 0;
                return true;
            }
        }
        return false;
    }

    bool readTimes(Kind kind, const Parameters& parameters, QByteArrayView value)
    {
        // An unknown parameter could change what the time means, so unlike in a text it is not
        // ignored.
        if (parameters.others)
            return false;
        const bool list = kind == Kind::Date || kind == Kind::Exception;
        if (!list && value.contains(','))
            return false;
        // VALUE=DATE demands 8 characters for each item and VALUE=DATE-TIME the longer forms.
        // Without VALUE the length of the item alone decides between a date and a time.
        const bool dateType = parameters.valueType.compare(QByteArrayView("DATE"), Qt::CaseInsensitive) == 0;
        if (!parameters.valueType.isEmpty() && !dateType
            && parameters.valueType.compare(QByteArrayView("DATE-TIME"), Qt::CaseInsensitive) != 0)
            return false;
        icaltimezone* zone = nullptr;
        if (!parameters.tzid.isEmpty()) {
            // Looking a zone up by name is dear, and one file names the same few over and over.
            const QByteArray tzid = parameters.tzid.toByteArray();
            // The result is stored whatever it is, a null included, so a name is looked up once
            // for as long as the caller keeps the map.
            auto it = m_resolved.constFind(tzid);
            if (it == m_resolved.cend())
                it = m_resolved.insert(tzid, zoneNamed(m_zones, tzid.constData()));
            zone = *it;
        }
        // The bound is <= so that a trailing comma is noticed: in "20240101," the second round
        // starts at 9, the size, finds an empty item and refuses it. Without the comma, from is 9
        // against a size of 8 and the loop ends.
        for (qsizetype from = 0; from <= value.size();) {
            qsizetype comma = value.indexOf(',', from);
            if (comma < 0)
                comma = value.size();
            const QByteArrayView item = value.sliced(from, comma - from);
            from = comma + 1;
            if (!isTimeText(item) || (!parameters.valueType.isEmpty() && dateType != (item.size() == 8)))
                return false;
            const icaltimetype parsed = timeFromDigits(item);
            if (icaltime_is_null_time(parsed))
                return false;
            Time time;
            time.wall = parsed;
            // A date gets no zone, even with a TZID. For times a final Z wins over the TZID; with
            // neither, or with a zone that came back null, the kind stays as a new Time has it.
            if (!parsed.is_date) {
                if (item.size() == 16)
                    time.kind = ZoneKind::Utc;
                else if (zone) {
                    time.kind = ZoneKind::Zoned;
                    time.zone = zone;
                }
            }
            switch (kind) {
            case Kind::Start:
                if (m_event.start.isNull())
                    m_event.start = time;
                break;
            case Kind::End:
                if (m_event.end.isNull())
                    m_event.end = time;
                break;
            case Kind::RecurrenceId:
                m_event.recurrenceId = time;
                break;
            case Kind::Date:
                // A date that is not usable is left out on its own; the rest of the list and the
                // event are still read.
                if (usable(time.wall)) {
                    ics::RecurrenceDate date;
                    date.start = time;
                    m_event.dates.push_back(date);
                }
                break;
            default:
                if (usable(time.wall))
                    m_event.exceptions.push_back(time);
                break;
            }
        }
        return true;
    }

    // Both maps belong to the caller and must outlive the reader.
    const QHash<QByteArray, icaltimezone*>& m_zones;
    QHash<QByteArray, icaltimezone*>& m_resolved; // TZIDs looked up already, with their zones
    ics::Event m_event;
};

// A line that starts with one of these continues the line before it.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace quick

} // namespace

// The digest of a VEVENT's text (from its BEGIN line to its END line), or nothing when the quick
// reader leaves it to libical.
std::optional<ics::Event> quickDigestOf(QByteArrayView text, const QHash<QByteArray, icaltimezone*>& zones,
    QHash<QByteArray, icaltimezone*>& resolvedZones)
{
    // The whole text is scanned, inner components included. Tabs and line ends are the only
    // control characters let through, and the UTF-8 check is run only if some byte is not ASCII.
    bool ascii = true;
    for (const char c : text) {
        const uchar u = uchar(c);
        if (u >= 0x80)
            ascii = false;
        else if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7f)
            return std::nullopt;
    }
    // This looks at the text before unfolding, so a character whose bytes are split by a fold
    // counts as invalid and goes to libical.
    if (!ascii && !text.isValidUtf8())
        return std::nullopt;
    quick::Reader reader(zones, resolvedZones);
    // Depth 1 is the VEVENT itself. An alarm's BEGIN makes it 2 and its END brings it back to 1,
    // which keeps the alarm's DESCRIPTION out of the event's notes.
    int depth = 0;
    bool ended = false;
    QByteArray unfolded;
    const qsizetype size = text.size();
    // One physical line without its line ending; nothing when a CR stands anywhere else.
    const auto physicalLine = [&](qsizetype& pos) -> std::optional<QByteArrayView> {
        qsizetype eol = text.indexOf('\n', pos);
        if (eol < 0)
            eol = size;
        QByteArrayView line = text.sliced(pos, eol - pos);
        // Without a final line feed this leaves pos at size + 1, so callers compare pos with size
        // before they look at text[pos].
        pos = eol + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return std::nullopt;
        return line;
    };
    for (qsizetype pos = 0; pos < size;) {
        std::optional<QByteArrayView> physical = physicalLine(pos);
        // Continuations are taken together with the line they belong to, so a blank in front can
        // only be met on the very first line. Once the closing END has been read, any further line
        // is refused.
        if (!physical || physical->isEmpty() || quick::isBlank(physical->front()) || ended)
            return std::nullopt;
        QByteArrayView line = *physical;
        bool folded = false;
        if (pos < size && quick::isBlank(text[pos])) {
            // The buffer is used again for each folded line, and line points into it from here on.
            // That works because the reader copies whatever it keeps before the next round.
            unfolded = line.toByteArray();
            while (pos < size && quick::isBlank(text[pos])) {
                const std::optional<QByteArrayView> continuation = physicalLine(pos);
                if (!continuation)
                    return std::nullopt;
                // Only the one blank that marks the fold is removed: "SUMMARY:Team" followed by a
                // line of two spaces and "meeting" gives "Team meeting". The continuation has at
                // least that blank, so sliced(1) stays in range.
                unfolded.append(continuation->sliced(1));
            }
            line = unfolded;
            folded = true;
        }
        // The first colon may lie inside a quoted parameter, as in TZID="a:b". For a property that
        // is read, the cut then leaves a quote in the parameter, which parametersOf() refuses.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        qsizetype nameEnd = 0;
        while (nameEnd < colon && line[nameEnd] != ';')
            ++nameEnd;
        const QByteArrayView name = line.first(nameEnd);
        if (name.isEmpty() || !std::all_of(name.begin(), name.end(), quick::isNameChar))
            return std::nullopt;
        const bool begin = name.compare(QByteArrayView("BEGIN"), Qt::CaseInsensitive) == 0;
        if (begin || name.compare(QByteArrayView("END"), Qt::CaseInsensitive) == 0) {
            // The outline found components by these lines as written; libical reads them unfolded.
            if (folded || nameEnd != colon || name != (begin ? "BEGIN" : "END"))
                return std::nullopt;
            if (begin) {
                if (depth == 0 && line != "BEGIN:VEVENT")
                    return std::nullopt;
                ++depth;
            } else if (--depth == 0) {
                ended = true;
            }
            continue;
        }
        if (depth != 1)
            continue; // a property of an alarm or another inner component
        const quick::Kind kind = quick::kindOf(name);
        if (kind == quick::Kind::Other)
            continue;
        // The parameters are passed with their leading ';', as parametersOf() expects, or empty
        // when the colon follows the name directly.
        if (!reader.read(kind, line.sliced(nameEnd, colon - nameEnd), line.sliced(colon + 1)))
            return std::nullopt;
    }
    // A text that stops before its closing END gives nothing, even if each line in it was
    // readable.
    if (!ended)
        return std::nullopt;
    return reader.take();
}

} // namespace platform::ics
