/*
 * Produces display text by two separate routes. Texts keyed by their English wording go through
 * lookUp, which locks the shared state, asks the test override if one is set and otherwise a
 * cached QTranslator for the current interface languages, and answers the key when nothing is
 * found. Phrases chosen by a language code go through phraseFor, which scans constant tables,
 * needs no lock and takes no notice of the interface language. Where a chosen text has a "%@" to
 * fill here, fillPlaceholders does it last, so the wording of each language decides where the
 * value stands.
 */
#include "app/core/texts/QXMessagesObject.h"

#include "platform/core/AccessibilityAnnouncer.h"
#include "platform/core/Dispatch.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QTranslator>
#include <map>
#include <memory>
#include <span>

namespace {

// The context under which every text of the main string table sits in the catalogues.
constexpr const char* stringTableContext = "QXMessagesObject";
// Joined with the "_" passed to load, this gives resource names such as ":/i18n/zonavia_fr.qm". If
// the resources are renamed and this is not, no catalogue loads and the keys themselves appear on
// screen.
constexpr const char* catalogueName = "zonavia";
constexpr const char* catalogueFolder = ":/i18n";

// Both pointers refer to string literals, which last as long as the program, so a row owns no
// memory and can be copied freely.
struct PhraseEntry {
    // Must be the bare language: phraseFor cuts the region off before it compares, so "pt" serves
    // "pt-BR", while a row coded "pt_BR" could not be reached.
    const char16_t* code;
    // Needs as many "%@" as the table's English phrase. With one too few an argument is dropped;
    // with one too many a raw "%@" stays in the text.
    const char16_t* text;
};

// English stands apart from the rows and needs none of its own: "en_GB" matches no row and so ends
// at the English phrase.
struct PhraseTable {
    const char16_t* english;
    std::span<const PhraseEntry> entries;
};

// Built-in phrases per language code. A language missing from a table gets the English phrase.
// In the French time differences and in most hour counts the space after the number is a
// no-break space, so the number never ends a line apart from its unit.

const PhraseEntry hoursBehindEntries[] = {
    { u"fr", u"%@\u00A0h de moins" },
    { u"es", u"%@ horas menos" },
    { u"de", u"minus %@ Stunden" },
    { u"it", u"%@ ore indietro" },
    { u"pt", u"%@ horas a menos" },
    { u"ru", u"разница -%@ ч" },
    { u"ko", u"%@시간 느림" },
    { u"ja", u"-%@時間" },
    { u"zh", u"晚 %@ 小时" },
    { u"he", u"%@ שעות אחורה" },
    { u"ar", u"متأخرة %@ من الساعات" },
    { u"th", u"ช้ากว่า %@ ชั่วโมง" },
};
// The phrase itself carries the direction, so the hour text comes without a sign: "3" gives
// "разница -3 ч" for "ru", and "-3" would show two minus signs.
const PhraseTable hoursBehind { u"%@ hours behind", hoursBehindEntries };

const PhraseEntry hourBehindEntries[] = {
    { u"fr", u"%@\u00A0h de moins" },
    { u"es", u"%@ hora menos" },
    { u"de", u"minus %@ Stunde" },
    { u"it", u"%@ ora indietro" },
    { u"pt", u"%@ hora a menos" },
    { u"ru", u"разница -%@ ч" },
    { u"ko", u"%@시간 느림" },
    { u"ja", u"-%@時間" },
    { u"zh", u"晚 %@ 小时" },
    { u"he", u"שעה %@ אחורה" },
    { u"ar", u"متأخرة %@ من الساعات" },
    { u"th", u"ช้ากว่า %@ ชั่วโมง" },
};
// Separate from the plural table for languages whose noun changes, as in "1 Stunde" against "3
// Stunden". Rows such as the French and Japanese ones are the same in both tables.
const PhraseTable hourBehind { u"%@ hour behind", hourBehindEntries };

const PhraseEntry hoursMinutesBehindEntries[] = {
    { u"fr", u"%@\u00A0h %@\u00A0mn de moins" },
    { u"es", u"%@ h y %@ min menos" },
    { u"de", u"minus %@ Std. %@ Min." },
    { u"it", u"%@ h e %@ min indietro" },
    { u"pt", u"%@h%@min a menos" },
    { u"ru", u"разница -%@ ч %@ мин" },
    { u"ko", u"%@시간 %@분 느림" },
    { u"ja", u"-%@時間%@分" },
    { u"zh", u"晚 %@ 小时 %@ 分钟" },
    { u"he", u"%@:%@ אחורה" },
    { u"ar", u"متأخرة %@ ساعة %@ دقيقة" },
    { u"th", u"ช้ากว่า %@ ชม. %@ นาที" },
};
// Arguments go in by position, so the first "%@" has to be the hours and the second the minutes in
// each translation.
const PhraseTable hoursMinutesBehind { u"%@h %@m behind", hoursMinutesBehindEntries };

const PhraseEntry hoursAheadEntries[] = {
    { u"fr", u"%@\u00A0h de plus" },
    { u"es", u"%@ horas más" },
    { u"de", u"plus %@ Stunden" },
    { u"it", u"%@ ore avanti" },
    { u"pt", u"%@ horas a mais" },
    { u"ru", u"разница +%@ ч" },
    { u"ko", u"%@시간 빠름" },
    { u"ja", u"+%@時間" },
    { u"zh", u"比本地快 %@ 小时" },
    { u"he", u"%@ שעות קדימה" },
    { u"ar", u"متقدمة %@ من الساعات" },
    { u"th", u"เร็วกว่า %@ ชั่วโมง" },
};
const PhraseTable hoursAhead { u"%@ hours ahead", hoursAheadEntries };

const PhraseEntry hourAheadEntries[] = {
    { u"fr", u"%@\u00A0h de plus" },
    { u"es", u"%@ hora más" },
    { u"de", u"plus %@ Stunde" },
    { u"it", u"%@ ora avanti" },
    { u"pt", u"%@ hora a mais" },
    { u"ru", u"разница +%@ ч" },
    { u"ko", u"%@시간 빠름" },
    { u"ja", u"+%@時間" },
    { u"zh", u"比本地快 %@ 小时" },
    { u"he", u"שעה %@ קדימה" },
    { u"ar", u"متقدمة %@ من الساعات" },
    { u"th", u"เร็วกว่า %@ ชั่วโมง" },
};
const PhraseTable hourAhead { u"%@ hour ahead", hourAheadEntries };

const PhraseEntry hoursMinutesAheadEntries[] = {
    { u"fr", u"%@\u00A0h %@\u00A0mn de plus" },
    { u"es", u"%@ h y %@ min más" },
    { u"de", u"plus %@ Std. %@ Min." },
    { u"it", u"%@ h e %@ min avanti" },
    { u"pt", u"%@h%@min a mais" },
    { u"ru", u"разница +%@ ч %@ мин" },
    { u"ko", u"%@시간 %@분 빠름" },
    { u"ja", u"+%@時間%@分" },
    { u"zh", u"比本地快 %@ 小时 %@ 分钟" },
    { u"he", u"%@:%@ קדימה" },
    { u"ar", u"متقدمة %@ ساعة %@ دقيقة" },
    { u"th", u"เร็วกว่า %@ ชม. %@ นาที" },
};
// Counterpart of hoursMinutesBehind with the same placeholder order: "5" and "30" give "plus 5
// Std. 30 Min." for "de".
const PhraseTable hoursMinutesAhead { u"%@h %@m ahead", hoursMinutesAheadEntries };

const PhraseEntry hoursEntries[] = {
    { u"fr", u"%@\u00A0h" },
    { u"es", u"%@\u00A0h" },
    { u"de", u"%@\u00A0Std." },
    { u"it", u"%@\u00A0h" },
    { u"pt", u"%@\u00A0h" },
    { u"ru", u"%@\u00A0ч" },
    { u"ko", u"%@시간" },
    { u"ja", u"%@時間" },
    { u"zh", u"%@ 小时" },
    { u"he", u"%@\u00A0שעה" },
    { u"ar", u"%@\u00A0ساعة" },
    { u"th", u"%@ ชม." },
};
// Has no singular partner: one hour and several hours use the same row.
const PhraseTable hoursTable { u"%@\u00A0h", hoursEntries };

const PhraseEntry sameDayEntries[] = {
    { u"fr", u"le même jour" },
    { u"es", u"mismo día" },
    { u"de", u"gleicher Tag" },
    { u"it", u"stesso giorno" },
    { u"pt", u"mesmo dia" },
    { u"ru", u"в тот же день" },
    { u"ko", u"같은 날" },
    { u"ja", u"同日" },
    { u"zh", u"同一天" },
    { u"he", u"באותו יום" },
    { u"ar", u"نفس اليوم" },
    { u"hi", u"उसी दिन" },
};
// This table and the two other day-word tables have a "hi" row and no "th" row, so "th_TH" gets
// the English words here, whereas the time differences have it the other way round.
const PhraseTable sameDay { u"same day", sameDayEntries };

const PhraseEntry dayAfterEntries[] = {
    { u"fr", u"le jour après" },
    { u"es", u"el día después" },
    { u"de", u"der Tag danach" },
    { u"it", u"Il Giorno Dopo" },
    { u"pt", u"dia depois" },
    { u"ru", u"на следующий день" },
    { u"ko", u"다음날" },
    { u"ja", u"翌日" },
    { u"zh", u"后的第二天" },
    { u"he", u"היום שאחרי" },
    { u"ar", u"بعد يوم" },
    { u"hi", u"एक दिन के बाद" },
};
const PhraseTable dayAfter { u"day after", dayAfterEntries };

const PhraseEntry dayBeforeEntries[] = {
    { u"fr", u"le jour précédent" },
    { u"es", u"el día antes" },
    { u"de", u"der Tag davor" },
    { u"it", u"Il giorno prima" },
    { u"pt", u"dia anterior" },
    { u"ru", u"день до" },
    { u"ko", u"하루 전" },
    { u"ja", u"前日" },
    { u"zh", u"前一天" },
    { u"he", u"היום לפני" },
    { u"ar", u"قبل يوم واحد" },
    { u"hi", u"एक दिन पहले" },
};
const PhraseTable dayBefore { u"day before", dayBeforeEntries };

const PhraseEntry calendarWeekEntries[] = {
    { u"fr", u"SC" },
    { u"es", u"SC" },
    { u"de", u"KW" },
    { u"it", u"SC" },
    { u"pt", u"SC" },
    { u"ru", u"Нед" },
    { u"ko", u"주" },
    { u"ja", u"週" },
    { u"zh", u"周" },
    { u"he", u"שב׳" },
    { u"ar", u"أس" },
    { u"th", u"สป." },
    { u"hi", u"स॰" },
};
const PhraseTable calendarWeek { u"CW", calendarWeekEntries };

const PhraseEntry allDayEntries[] = {
    { u"fr", u"toute la journée" },
    { u"es", u"día ent." },
    { u"de", u"Ganztägig" },
    { u"it", u"tutto il g." },
    { u"pt", u"dia inteiro" },
    { u"ru", u"день" },
    { u"ko", u"하루 종일" },
    { u"ja", u"終日" },
    { u"zh", u"全天" },
    { u"he", u"יום שלם" },
    { u"ar", u"طوال اليوم" },
    { u"th", u"ทั้งวัน" },
    { u"hi", u"दिन भर" },
};
const PhraseTable allDay { u"all-day", allDayEntries };

const PhraseEntry noEventEntries[] = {
    { u"fr", u"Aucun événement" },
    { u"es", u"No hay eventos" },
    { u"de", u"Keine Ereignisse" },
    { u"it", u"Nessun evento" },
    { u"pt", u"Nenhum Evento" },
    { u"ru", u"Нет событий" },
    { u"ko", u"이벤트 없음" },
    { u"ja", u"イベントはありません" },
    { u"zh", u"无日程" },
    { u"he", u"אין אירועים" },
    { u"ar", u"لا توجد أحداث" },
    { u"th", u"ไม่มีกิจกรรม" },
    { u"hi", u"कोई इवेंट नहीं हैं" },
};
const PhraseTable noEvent { u"No Events", noEventEntries };

const PhraseEntry startsAtEntries[] = {
    { u"fr", u"commence à %@" },
    { u"es", u"comienza a las %@" },
    { u"de", u"beginnt um %@" },
    { u"it", u"inizia alle %@" },
    { u"pt", u"começa às %@" },
    { u"ru", u"начинается в %@" },
    { u"ko", u"%@ 시에 시작합니다." },
    { u"ja", u"%@から開始" },
    { u"zh", u"从%@开始" },
    { u"he", u"%@ מתחיל בשעה " },
    { u"ar", u"%@ يبدأ في " },
    { u"th", u"เริ่มเวลา %@" },
    { u"hi", u"%@ से शुरू होता है" },
};
const PhraseTable startsAt { u"starts at %@", startsAtEntries };

const PhraseEntry endsAtEntries[] = {
    { u"fr", u"se termine à %@" },
    { u"es", u"termina a las %@" },
    { u"de", u"endet um %@" },
    { u"it", u"finisce alle %@" },
    { u"pt", u"termina às %@" },
    { u"ru", u"заканчивается в %@" },
    { u"ko", u"%@에 종료 됨" },
    { u"ja", u"%@に終了" },
    { u"zh", u"结束于%@" },
    { u"he", u"%@ מסתיים בשעה " },
    { u"ar", u"%@ ينتهي في " },
    { u"th", u"สิ้นสุดในเวลา %@" },
    { u"hi", u"%@ बजे समाप्त होता है" },
};
const PhraseTable endsAt { u"ends at %@", endsAtEntries };

const PhraseEntry toEntries[] = {
    { u"fr", u"à" },
    { u"es", u"a" },
    { u"de", u"bis" },
    { u"it", u"alle" },
    { u"pt", u"até" },
    { u"ru", u"до" },
    { u"ko", u"에서" },
    { u"ja", u"〜" },
    { u"zh", u"〜" },
    { u"he", u"עד" },
    { u"ar", u"إلى" },
    { u"th", u"ถึง" },
    { u"hi", u"से" },
};
const PhraseTable toWord { u"to", toEntries };

// Answers the first row that matches, so a second row with the same code would have no effect. The
// comparison is case-sensitive: "FR" gets English, as does an empty code.
QString phraseFor(const PhraseTable& table, const QString& code)
{
    // A full locale name ("fr_CA", "pt-BR") chooses the table of its language.
    const QString language = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    for (const PhraseEntry& entry : table.entries) {
        if (language == QStringView(entry.code))
            return QString::fromUtf16(entry.text);
    }
    // Reached by any language without a row, so the result is never empty as long as the table's
    // English phrase has text.
    return QString::fromUtf16(table.english);
}

// Everything lookUp shares between threads. The mutex guards both other members, so they are to be
// touched only while it is held.
struct StringTableState {
    QMutex mutex;
    // Empty in normal running; when set, it takes the place of the catalogues completely, and a
    // key it does not know is not looked for in them.
    QXMessagesObject::StringTable override;
    // Catalogues loaded so far, by the list of languages they were chosen for.
    std::map<QString, std::unique_ptr<QTranslator>> catalogues;
};

StringTableState& state()
{
    // Built on the first call, which C++ makes thread-safe, so lookups work even from the
    // initialisers of other static objects.
    static StringTableState instance;
    return instance;
}

// The single way into the main string table. Finding or loading the catalogue and translating
// happen under one lock, so no thread sees a half-loaded catalogue.
QString lookUp(const QString& key)
{
    StringTableState& s = state();
    QString text;
    {
        // QMutex is not recursive by default and stays held while the override runs. An override
        // that calls a localising method of this class, or replaces itself, would therefore block
        // forever.
        QMutexLocker lock(&s.mutex);
        if (s.override) {
            text = s.override(key);
        } else {
            // Looked up afresh each call, so a change of the language shows on the next text.
            const QLocale locale;
            // The whole preference list is the cache key, not just the first language, because
            // load may settle on a later one: two users' lists "fr,de" and "fr,es" can lead to
            // different catalogues when no French one exists.
            const QString languages = locale.uiLanguages().join(QLatin1Char(','));
            auto found = s.catalogues.find(languages);
            if (found == s.catalogues.end()) {
                auto catalogue = std::make_unique<QTranslator>();
                // On failure the empty pointer is still stored below, so a language without a
                // catalogue costs one search of the resources and not one for each text.
                if (!catalogue->load(locale, QString::fromLatin1(catalogueName), QStringLiteral("_"),
                        QString::fromLatin1(catalogueFolder)))
                    catalogue.reset();
                // Entries are not removed again, so switching back to an earlier language reuses
                // its catalogue. The map grows by one entry for each distinct language list.
                found = s.catalogues.emplace(languages, std::move(catalogue)).first;
            }
            // The UTF-8 bytes are a temporary that lives until the end of this statement, long
            // enough for translate. A text without a translation comes back null and falls through
            // to the key.
            if (found->second)
                text = found->second->translate(stringTableContext, key.toUtf8().constData());
        }
    }
    // An empty translation counts as missing too, so a catalogue entry cannot be used to hide a
    // text.
    return text.isEmpty() ? key : text;
}

} // namespace

QString QXMessagesObject::QXLocalizeString(const QString& key)
{
    return lookUp(key);
}

// Gives the same result as QXLocalizeString; neither method changes the case of the text.
QString QXMessagesObject::QXLocalizeStringNotCapitalized(const QString& key)
{
    return lookUp(key);
}

// Two lookups, one for the pattern and one for the word, so a language can put its own spacing
// before the colon. Without a translated pattern the key "%@:" serves as the format, and "Copy"
// becomes "Copy:".
QString QXMessagesObject::QXLocalizeTitledString(const QString& key)
{
    return fillPlaceholders(lookUp(QStringLiteral("%@:")), { lookUp(key) });
}

QString QXMessagesObject::QXLocalizeTitledStringAll(const QString& key)
{
    return QXLocalizeTitledString(key);
}

// Works as QXLocalizeTitledString does, with a pattern of its own, so the style of the ellipsis is
// also left to the translation. The key is passed without dots: "Go to Date", not "Go to Date...".
QString QXMessagesObject::QXLocalizeMoreString(const QString& key)
{
    return fillPlaceholders(lookUp(QStringLiteral("%@...")), { lookUp(key) });
}

void QXMessagesObject::qxAccessibilityMessage(const QString& text)
{
    // Only a null string stops here. An empty string that is not null goes on to the announcer.
    if (text.isNull())
        return;
    // The text is captured by value, so the closure does not depend on the caller's string still
    // existing when it runs.
    platform::Dispatch::mainQueue([text] {
        platform::AccessibilityAnnouncer::announce(text, platform::AccessibilityAnnouncer::highPriority);
    });
}

QString QXMessagesObject::messageOK()
{
    // The English wording is the lookup key, here and in the methods below, down to its capitals.
    // Changing "Ok" to "OK" would lose the translation until the catalogues carry the new
    // spelling.
    return lookUp(QStringLiteral("Ok"));
}

QString QXMessagesObject::calendarPermissionDeniedTitle()
{
    return lookUp(QStringLiteral("Permission denied"));
}

QString QXMessagesObject::calendarPermissionDeniedMessagemacOS()
{
    // The compiler joins the pieces into one key, so the space that ends the first piece is part
    // of it. Breaking the line elsewhere is harmless, but losing that space changes the key.
    return lookUp(
        QStringLiteral("Zonavia was not allowed to read your calendars. To allow it, choose Ask Again "
                       "and then Allow."));
}

QString QXMessagesObject::calendarPermissionDeniedMessageiOS()
{
    return lookUp(QStringLiteral("To access local events, please go to Settings > Privacy > Calendars and "
                                 "enable access for Zonavia."));
}

QString QXMessagesObject::notificationPermissionDeniedMessageiOS()
{
    return lookUp(
        QStringLiteral("To authorize notifications, please go to Settings > Notifications > Zonavia and "
                       "allow notifications for Zonavia."));
}

QString QXMessagesObject::addCityChooseACity()
{
    return lookUp(QStringLiteral("Choose a city"));
}

QString QXMessagesObject::calendarDelegates()
{
    return lookUp(QStringLiteral("Delegates"));
}

QString QXMessagesObject::copyFormat()
{
    return lookUp(QStringLiteral("Copy"));
}

QString QXMessagesObject::windowColorName(qint64 windowColor)
{
    switch (windowColor) {
    case 0:
        return lookUp(QStringLiteral("Dark"));
    case 1:
        return lookUp(QStringLiteral("White"));
    case 2:
        return lookUp(QStringLiteral("Daisy Blue"));
    case 3:
        return lookUp(QStringLiteral("Deep Dark"));
    // Negative numbers end here as well as those from 4 up, and the word is translated like the
    // names above.
    default:
        return lookUp(QStringLiteral("Unknown"));
    }
}

// The numbers follow no regular pattern: months and days have next before previous, quarters and
// weeks previous before next. Check each case when adding or moving one.
QString QXMessagesObject::shortcutsKeyString(qint64 action)
{
    switch (action) {
    case 0:
        return lookUp(QStringLiteral("Next Month"));
    case 1:
        return lookUp(QStringLiteral("Previous Month"));
    case 2:
        return lookUp(QStringLiteral("Previous Quarter"));
    case 3:
        return lookUp(QStringLiteral("Next Quarter"));
    case 4:
        return lookUp(QStringLiteral("Next Day"));
    case 5:
        return lookUp(QStringLiteral("Previous Day"));
    case 6:
        return lookUp(QStringLiteral("Previous Week"));
    case 7:
        return lookUp(QStringLiteral("Next Week"));
    case 8:
        return lookUp(QStringLiteral("Next 15 min"));
    case 9:
        return lookUp(QStringLiteral("Previous 15 min"));
    // The arrow names are identifiers of the shortcut recorder, never shown translated.
    case 10:
        return QStringLiteral("ArrowAlternateUp");
    case 11:
        return QStringLiteral("ArrowAlternateDown");
    case 12:
        return lookUp(QStringLiteral("Next 30 min"));
    case 13:
        return lookUp(QStringLiteral("Previous 30 min"));
    case 14:
        return QStringLiteral("ArrowAlternateShiftUp");
    case 15:
        return QStringLiteral("ArrowAlternateShiftDown");
    case 16:
        return lookUp(QStringLiteral("Show Events"));
    default:
        // Left untranslated, unlike the "Unknown" of windowColorName and gearMenumacOSIsOn.
        return QStringLiteral("Unknown");
    }
}

// The flag matters for item 4 alone and is ignored for the rest.
QString QXMessagesObject::gearMenumacOSIsOn(qint64 item, bool isOn)
{
    switch (item) {
    case 0:
        return lookUp(QStringLiteral("Add World Clock"));
    case 1:
        return lookUp(QStringLiteral("Delete World Clock"));
    case 2:
        return lookUp(QStringLiteral("Show Calendar"));
    case 3:
        return lookUp(QStringLiteral("Show Meeting Planner Slider"));
    // The label names what choosing the item will do, not the present state: while the break is
    // on, it offers to turn it off.
    case 4:
        return isOn ? lookUp(QStringLiteral("Turn Take a Break Off"))
                    : lookUp(QStringLiteral("Turn Take a Break On"));
    case 5:
        return QXLocalizeMoreString(QStringLiteral("Preferences"));
    case 6:
        return lookUp(QStringLiteral("Float on Top"));
    case 7:
        return lookUp(QStringLiteral("Reset Meeting Planner"));
    case 8:
        return lookUp(QStringLiteral("Reset Take a Break"));
    case 9:
        return lookUp(QStringLiteral("Go to Today"));
    case 10:
        return QXLocalizeMoreString(QStringLiteral("Go to Date"));
    case 11:
        return lookUp(QStringLiteral("Quit Zonavia"));
    case 12:
        return lookUp(QStringLiteral("Toggle Calendar"));
    default:
        return lookUp(QStringLiteral("Unknown"));
    }
}

// Takes the number as ready text and does not inspect it, so the caller picks between this method
// and the singular one. "3" with "fr_CA" gives "3 h de moins".
QString QXMessagesObject::translateHoursBehindStringForLocaleCode(const QString& hours, const QString& code)
{
    return fillPlaceholders(phraseFor(hoursBehind, code), { hours });
}

QString QXMessagesObject::translateHourBehindStringForLocaleCode(const QString& hours, const QString& code)
{
    return fillPlaceholders(phraseFor(hourBehind, code), { hours });
}

// "5" and "30" give "5h 30m behind" in English and "5h30min a menos" for "pt-BR". Both parts
// appear even when one of them is "0".
QString QXMessagesObject::translateHoursBehindStringMinutesStringForLocaleCode(
    const QString& hours, const QString& minutes, const QString& code)
{
    return fillPlaceholders(phraseFor(hoursMinutesBehind, code), { hours, minutes });
}

QString QXMessagesObject::translateHoursAheadStringForLocaleCode(const QString& hours, const QString& code)
{
    return fillPlaceholders(phraseFor(hoursAhead, code), { hours });
}

QString QXMessagesObject::translateHourAheadStringForLocaleCode(const QString& hours, const QString& code)
{
    return fillPlaceholders(phraseFor(hourAhead, code), { hours });
}

QString QXMessagesObject::translateHoursAheadStringMinutesStringForLocaleCode(
    const QString& hours, const QString& minutes, const QString& code)
{
    return fillPlaceholders(phraseFor(hoursMinutesAhead, code), { hours, minutes });
}

QString QXMessagesObject::translateHoursForLocaleCode(const QString& text, const QString& code)
{
    return fillPlaceholders(phraseFor(hoursTable, code), { text });
}

QString QXMessagesObject::translateSameDayToLocalStringsForLanguageCode(const QString& code)
{
    return phraseFor(sameDay, code);
}

QString QXMessagesObject::translateDayAfterToLocalStringsForLanguageCode(const QString& code)
{
    return phraseFor(dayAfter, code);
}

QString QXMessagesObject::translateDayBeforeToLocalStringsForLanguageCode(const QString& code)
{
    return phraseFor(dayBefore, code);
}

QString QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode(const QString& code)
{
    return phraseFor(calendarWeek, code);
}

QString QXMessagesObject::translateAllDayToLocalStringsForLanguageCode(const QString& code)
{
    return phraseFor(allDay, code);
}

QString QXMessagesObject::translateNoEventToLocalStringsForLanguageCode(const QString& code)
{
    return phraseFor(noEvent, code);
}

QString QXMessagesObject::translateStartsAtLocalStringsForLanguageCode(const QString& code)
{
    // Returned unfilled, so the caller can format the time in its own way and then pass both to
    // fillPlaceholders.
    return phraseFor(startsAt, code);
}

QString QXMessagesObject::translateEndsAtLocalStringsForLanguageCode(const QString& code)
{
    return phraseFor(endsAt, code);
}

QString QXMessagesObject::translateToLocalStringsForLanguageCode(const QString& code)
{
    return phraseFor(toWord, code);
}

// With "%@h %@m behind" and "5", "30", the first match at 0 yields "5", the second at 4 adds "h "
// and "30", and the tail "m behind" completes "5h 30m behind".
QString QXMessagesObject::fillPlaceholders(const QString& format, const QStringList& arguments)
{
    // One pass from left to right, so an argument that itself holds "%@" is never filled again.
    static const QString placeholder = QStringLiteral("%@");
    QString result;
    // A guess at the length of the inserted texts that spares reallocations; longer arguments
    // still fit, since the string grows as needed.
    result.reserve(format.size() + 16);
    qsizetype from = 0;
    qsizetype next = 0;
    while (next < arguments.size()) {
        const qsizetype at = format.indexOf(placeholder, from);
        // The format has run out of placeholders, so the remaining arguments are dropped silently.
        if (at < 0)
            break;
        result += QStringView(format).mid(from, at - from);
        result += arguments.at(next++);
        // Continues behind the placeholder in the format, not in the result, which keeps inserted
        // text out of the search.
        from = at + placeholder.size();
    }
    // Adds what follows the last filled placeholder. With no arguments this is the whole format,
    // unchanged.
    result += QStringView(format).mid(from);
    return result;
}

void QXMessagesObject::setStringTableForTesting(StringTable table)
{
    StringTableState& s = state();
    // Waits for a lookup in progress to finish, so the function is not replaced while another
    // thread is running it. Catalogues already loaded stay cached for when the override is
    // removed.
    QMutexLocker lock(&s.mutex);
    s.override = std::move(table);
}
