#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The one place that turns an English key into the text the user sees. Most texts come from the
// main string table (Qt Linguist catalogues keyed by the English text, compiled into the program;
// a missing key answers the key itself). Phrases whose word order differs between languages come
// from tables built into this class, chosen by a language code ("fr", "de", ...), with English as
// fallback. Every call looks up afresh, so a change of language takes effect on the next call.
// Lookups may run on any thread; the accessibility announcement always hops to the main thread.
class QXMessagesObject {
public:
    // Main string table.
    static QString QXLocalizeString(const QString& key);
    static QString QXLocalizeStringNotCapitalized(const QString& key);
    // The table's text for "%@:" with the looked-up key inserted (a label followed by a colon).
    static QString QXLocalizeTitledString(const QString& key);
    static QString QXLocalizeTitledStringAll(const QString& key);
    // The table's text for "%@..." with the looked-up key inserted (a command opening a panel).
    static QString QXLocalizeMoreString(const QString& key);
    // Announces the text to screen readers on the main thread; a null text announces nothing.
    static void qxAccessibilityMessage(const QString& text);

    // Fixed texts, each through the main string table.
    static QString messageOK();
    static QString calendarPermissionDeniedTitle();
    static QString calendarPermissionDeniedMessagemacOS();
    static QString calendarPermissionDeniedMessageiOS();
    static QString notificationPermissionDeniedMessageiOS();
    static QString addCityChooseACity();
    static QString calendarDelegates();
    static QString copyFormat();

    // Names: window colours (0 to 3), keyboard-shortcut actions (0 to 16), gear-menu items (0 to 12);
    // anything else answers "Unknown".
    static QString windowColorName(qint64 windowColor);
    static QString shortcutsKeyString(qint64 action);
    static QString gearMenumacOSIsOn(qint64 item, bool isOn);

    // Time differences: the hour (and minute) texts fill the phrase's "%@" in order.
    static QString translateHoursBehindStringForLocaleCode(const QString& hours, const QString& code);
    static QString translateHourBehindStringForLocaleCode(const QString& hours, const QString& code);
    static QString translateHoursBehindStringMinutesStringForLocaleCode(
        const QString& hours, const QString& minutes, const QString& code);
    static QString translateHoursAheadStringForLocaleCode(const QString& hours, const QString& code);
    static QString translateHourAheadStringForLocaleCode(const QString& hours, const QString& code);
    static QString translateHoursAheadStringMinutesStringForLocaleCode(
        const QString& hours, const QString& minutes, const QString& code);
    // An hour count after a text ("%@ h"), the text filling "%@".
    static QString translateHoursForLocaleCode(const QString& text, const QString& code);

    // Relative-day words.
    static QString translateSameDayToLocalStringsForLanguageCode(const QString& code);
    static QString translateDayAfterToLocalStringsForLanguageCode(const QString& code);
    static QString translateDayBeforeToLocalStringsForLanguageCode(const QString& code);

    // Calendar and event words. The starts-at and ends-at phrases keep their "%@" for the caller.
    static QString translateCalendarWeekToLocalStringsForLanguageCode(const QString& code);
    static QString translateAllDayToLocalStringsForLanguageCode(const QString& code);
    static QString translateNoEventToLocalStringsForLanguageCode(const QString& code);
    static QString translateStartsAtLocalStringsForLanguageCode(const QString& code);
    static QString translateEndsAtLocalStringsForLanguageCode(const QString& code);
    static QString translateToLocalStringsForLanguageCode(const QString& code);

    // Replaces "%@" placeholders in order with the arguments; surplus placeholders stay as they are.
    static QString fillPlaceholders(const QString& format, const QStringList& arguments);

    // The main string table as a function from key to text (an empty or null answer means the key
    // itself). Tests replace it; an empty function restores the compiled catalogues.
    using StringTable = std::function<QString(const QString& key)>;
    static void setStringTableForTesting(StringTable table);
};
