/*
 * Checks the texts the application shows or speaks: phrases chosen by language code, lookups in
 * the main string table, numbered name lists and accessibility announcements. The phrase tests run
 * over tables of function pointers and compare the exact bytes. The lookup tests install a small
 * French table through a hook and remove it afterwards, while the catalogue test uses the real
 * English catalogue under a temporary default locale. The hook, the default locale and the
 * announcement sink are shared by the whole process, so each test that changes one has to put it
 * back.
 */
#include "app/core/texts/QXMessagesObject.h"

#include "platform/core/AccessibilityAnnouncer.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QLocale>
#include <QMap>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

using Phrase1 = QString (*)(const QString&, const QString&);
using Phrase0 = QString (*)(const QString&);

// Must stay above the case tables: they build their expected texts from it during static
// initialisation, which runs from top to bottom within one source file.
const QString nbsp = QString(QChar(0x00A0));

// One call of a phrase that takes a number text and a language code. The code may also be a full
// locale name, an unknown language or empty.
struct FilledCase {
    const char* name;
    Phrase1 phrase;
    const char* code;
    QString expected;
};

// Spot checks of the built-in tables, written out byte by byte where a no-break space matters.
const FilledCase filledCases[] = {
    { "fr hour behind", &QXMessagesObject::translateHourBehindStringForLocaleCode, "fr",
        "1" + nbsp + "h de moins" },
    { "fr hours ahead", &QXMessagesObject::translateHoursAheadStringForLocaleCode, "fr",
        "1" + nbsp + "h de plus" },
    { "es hour behind", &QXMessagesObject::translateHourBehindStringForLocaleCode, "es", "1 hora menos" },
    { "es hours ahead", &QXMessagesObject::translateHoursAheadStringForLocaleCode, "es", u"1 horas más"_qs },
    { "de hour behind", &QXMessagesObject::translateHourBehindStringForLocaleCode, "de", "minus 1 Stunde" },
    { "de hours ahead", &QXMessagesObject::translateHoursAheadStringForLocaleCode, "de", "plus 1 Stunden" },
    { "he one hour ahead", &QXMessagesObject::translateHourAheadStringForLocaleCode, "he",
        u"שעה 1 קדימה"_qs },
    { "ja hours behind", &QXMessagesObject::translateHoursBehindStringForLocaleCode, "ja", u"-1時間"_qs },
    { "hi falls back to English", &QXMessagesObject::translateHourBehindStringForLocaleCode, "hi",
        "1 hour behind" },
    { "unknown language", &QXMessagesObject::translateHoursAheadStringForLocaleCode, "xx", "1 hours ahead" },
    { "empty code", &QXMessagesObject::translateHoursBehindStringForLocaleCode, "", "1 hours behind" },
    { "full locale name chooses its language", &QXMessagesObject::translateHourBehindStringForLocaleCode,
        "fr_CA", "1" + nbsp + "h de moins" },
    { "hours fr", &QXMessagesObject::translateHoursForLocaleCode, "fr", "1" + nbsp + "h" },
    { "hours de", &QXMessagesObject::translateHoursForLocaleCode, "de", "1" + nbsp + "Std." },
    { "hours he", &QXMessagesObject::translateHoursForLocaleCode, "he", "1" + nbsp + u"שעה"_qs },
    { "hours English", &QXMessagesObject::translateHoursForLocaleCode, "en", "1" + nbsp + "h" },
    { "hours hi as English", &QXMessagesObject::translateHoursForLocaleCode, "hi", "1" + nbsp + "h" },
    { "hours ko has a plain join", &QXMessagesObject::translateHoursForLocaleCode, "ko", u"1시간"_qs },
    { "hours zh keeps its plain space", &QXMessagesObject::translateHoursForLocaleCode, "zh", u"1 小时"_qs },
};

// The number is inserted as text and never picks a plural form, which is why "1 hours ahead" is
// the right answer from the plural phrase.
TEST(QXMessagesObjectPhrases, OneArgumentPhrasesAreExact)
{
    for (const FilledCase& c : filledCases) {
        const QString got = c.phrase(QStringLiteral("1"), QString::fromLatin1(c.code));
        // Compares hex bytes, because a no-break space (c2 a0) and a plain space (20) look the
        // same in a failure message. The readable text is added after the case name.
        EXPECT_EQ(got.toUtf8().toHex(' '), c.expected.toUtf8().toHex(' '))
            << c.name << ": " << got.toStdString();
    }
}

// The first text goes into the first slot and the second into the next, with the spacing set by
// each language: no-break spaces in French, plain ones in German, a colon and no units in Hebrew.
TEST(QXMessagesObjectPhrases, HoursAndMinutesFillInOrder)
{
    const QString fr
        = QXMessagesObject::translateHoursBehindStringMinutesStringForLocaleCode("2", "30", "fr");
    EXPECT_EQ(fr, "2" + nbsp + "h 30" + nbsp + "mn de moins");
    EXPECT_EQ(QXMessagesObject::translateHoursAheadStringMinutesStringForLocaleCode("2", "30", "de"),
        "plus 2 Std. 30 Min.");
    EXPECT_EQ(QXMessagesObject::translateHoursAheadStringMinutesStringForLocaleCode("2", "30", "he"),
        u"2:30 קדימה"_qs);
    // Hindi has no hour phrases of its own here and gets the English ones, although the day words
    // further down are in Hindi.
    EXPECT_EQ(QXMessagesObject::translateHoursBehindStringMinutesStringForLocaleCode("2", "30", "hi"),
        "2h 30m behind");
    // Portuguese joins the numbers and units with no space at all.
    EXPECT_EQ(QXMessagesObject::translateHoursAheadStringMinutesStringForLocaleCode("2", "30", "pt"),
        "2h30min a mais");
}

// Like the case type above, for words that depend on the language code alone.
struct WordCase {
    const char* name;
    Phrase0 phrase;
    const char* code;
    QString expected;
};

// Some entries end in a space or still hold "%@". Both belong to the expected text: the function
// returns the pattern unfilled, so trimming or filling it here would break the comparison.
// Languages without an entry, such as "th" for the same day or "nl" for no events, give English.
const WordCase wordCases[] = {
    { "same day fr", &QXMessagesObject::translateSameDayToLocalStringsForLanguageCode, "fr",
        u"le même jour"_qs },
    { "day after it", &QXMessagesObject::translateDayAfterToLocalStringsForLanguageCode, "it",
        "Il Giorno Dopo" },
    { "day before hi is Hindi", &QXMessagesObject::translateDayBeforeToLocalStringsForLanguageCode, "hi",
        u"एक दिन पहले"_qs },
    { "same day th is English", &QXMessagesObject::translateSameDayToLocalStringsForLanguageCode, "th",
        "same day" },
    { "day after English", &QXMessagesObject::translateDayAfterToLocalStringsForLanguageCode, "sv",
        "day after" },
    { "week fr", &QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode, "fr", "SC" },
    { "week es", &QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode, "es", "SC" },
    { "week it", &QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode, "it", "SC" },
    { "week pt", &QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode, "pt", "SC" },
    { "week de", &QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode, "de", "KW" },
    { "week en", &QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode, "en", "CW" },
    { "week he geresh", &QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode, "he",
        u"שב׳"_qs },
    { "week hi", &QXMessagesObject::translateCalendarWeekToLocalStringsForLanguageCode, "hi", u"स॰"_qs },
    { "all-day es", &QXMessagesObject::translateAllDayToLocalStringsForLanguageCode, "es", u"día ent."_qs },
    { "no events ja", &QXMessagesObject::translateNoEventToLocalStringsForLanguageCode, "ja",
        u"イベントはありません"_qs },
    { "no events English", &QXMessagesObject::translateNoEventToLocalStringsForLanguageCode, "nl",
        "No Events" },
    { "starts at he ends with a space", &QXMessagesObject::translateStartsAtLocalStringsForLanguageCode, "he",
        u"%@ מתחיל בשעה "_qs },
    { "ends at ar ends with a space", &QXMessagesObject::translateEndsAtLocalStringsForLanguageCode, "ar",
        u"%@ ينتهي في "_qs },
    { "starts at English keeps placeholder", &QXMessagesObject::translateStartsAtLocalStringsForLanguageCode,
        "", "starts at %@" },
    { "to ja", &QXMessagesObject::translateToLocalStringsForLanguageCode, "ja", u"〜"_qs },
    { "to de", &QXMessagesObject::translateToLocalStringsForLanguageCode, "de", "bis" },
};

TEST(QXMessagesObjectPhrases, WordsAreExact)
{
    for (const WordCase& c : wordCases) {
        const QString got = c.phrase(QString::fromLatin1(c.code));
        EXPECT_EQ(got.toUtf8().toHex(' '), c.expected.toUtf8().toHex(' '))
            << c.name << ": " << got.toStdString();
    }
}

// With the texts "%@" and "5", the pattern "%@ h %@ mn" becomes "%@ h 5 mn". Filling by repeated
// search and replace would put the 5 into the text just inserted.
TEST(QXMessagesObjectPhrases, PlaceholdersFillOnceFromLeftToRight)
{
    // An inserted text that itself holds "%@" is never filled again.
    EXPECT_EQ(QXMessagesObject::fillPlaceholders("%@ h %@ mn", { "%@", "5" }), "%@ h 5 mn");
    // With too few texts the slots left over stay as they are.
    EXPECT_EQ(QXMessagesObject::fillPlaceholders("%@ and %@", { "a" }), "a and %@");
    // A text without a slot to go into is dropped.
    EXPECT_EQ(QXMessagesObject::fillPlaceholders("no slot", { "a" }), "no slot");
}

// Replaces the main string table with a small French one for the time of a test.
class QXMessagesObjectStringTable : public ::testing::Test {
protected:
    // The table holds patterns as well as words, because titles and menu entries are put together
    // from two lookups. The entry for "ArrowAlternateUp" is a trap: its text turns up in a result
    // only if a name meant to be returned unchanged is looked up after all.
    void SetUp() override
    {
        table = {
            { "%@:", "%@" + nbsp + ":" },
            { "%@...", u"%@…"_qs },
            { "Ok", "D'accord" },
            { "Daisy Blue", "Bleu marguerite" },
            { "Unknown", "Inconnu" },
            { "Turn Take a Break Off", u"Désactiver la pause"_qs },
            { "Turn Take a Break On", "Activer la pause" },
            { "Preferences", u"Préférences"_qs },
            { "Go to Date", "Aller à la date" },
            { "Next Month", "Mois suivant" },
            { "ArrowAlternateUp", "must not be looked up" },
            { "Time offset", u"Décalage"_qs },
        };
        // A key missing from the map gives an empty string, which the lookups must treat as not
        // found. The function keeps a pointer to this fixture.
        QXMessagesObject::setStringTableForTesting([this](const QString& key) { return table.value(key); });
    }
    // Takes the hook away before the fixture and its map are destroyed.
    void TearDown() override { QXMessagesObject::setStringTableForTesting({}); }

    QMap<QString, QString> table;
};

// A title is the pattern for "%@:" filled with the looked-up word, so the French no-break space
// before the colon comes from the table and not from the code.
TEST_F(QXMessagesObjectStringTable, LookupsComposeTheTableTexts)
{
    EXPECT_EQ(QXMessagesObject::QXLocalizeString("Ok"), "D'accord");
    EXPECT_EQ(QXMessagesObject::QXLocalizeStringNotCapitalized("Ok"), "D'accord");
    // A key that is not found is shown as it is, never as an empty text.
    EXPECT_EQ(QXMessagesObject::QXLocalizeString("Not in the table"), "Not in the table");
    EXPECT_EQ(QXMessagesObject::QXLocalizeTitledString("Time offset"), u"Décalage"_qs + nbsp + ":");
    EXPECT_EQ(QXMessagesObject::QXLocalizeTitledStringAll("Time offset"), u"Décalage"_qs + nbsp + ":");
    // The two lookups fall back separately: the word is missing and stays "Absent", while the
    // pattern is still the French one.
    EXPECT_EQ(QXMessagesObject::QXLocalizeTitledString("Absent"), "Absent" + nbsp + ":");
    EXPECT_EQ(QXMessagesObject::QXLocalizeMoreString("Preferences"), u"Préférences…"_qs);
    EXPECT_EQ(QXMessagesObject::messageOK(), "D'accord");
}

TEST_F(QXMessagesObjectStringTable, NameTables)
{
    // The calls run while the array is being filled, inside the test body, so the French table is
    // already in place.
    struct Case {
        const char* name;
        QString got;
        QString expected;
    };
    // Numbers outside a list give "Unknown", but only the colour and gear lists look that word up;
    // shortcut 17 keeps the English word although the table has a French one. Gear 4 names what a
    // click will do, so the "on" state gives the text for turning off. Entries that open a panel
    // get the ellipsis pattern, and "Show Events" and "Toggle Calendar" are in English because the
    // test table lacks them.
    const Case cases[] = {
        { "colour 2", QXMessagesObject::windowColorName(2), "Bleu marguerite" },
        { "colour 7 is Unknown looked up", QXMessagesObject::windowColorName(7), "Inconnu" },
        { "colour -1", QXMessagesObject::windowColorName(-1), "Inconnu" },
        { "shortcut 0", QXMessagesObject::shortcutsKeyString(0), "Mois suivant" },
        { "shortcut 10 as is", QXMessagesObject::shortcutsKeyString(10), "ArrowAlternateUp" },
        { "shortcut 15 as is", QXMessagesObject::shortcutsKeyString(15), "ArrowAlternateShiftDown" },
        { "shortcut 16", QXMessagesObject::shortcutsKeyString(16), "Show Events" },
        { "shortcut 17 Unknown as is", QXMessagesObject::shortcutsKeyString(17), "Unknown" },
        { "gear 4 on", QXMessagesObject::gearMenumacOSIsOn(4, true), u"Désactiver la pause"_qs },
        { "gear 4 off", QXMessagesObject::gearMenumacOSIsOn(4, false), "Activer la pause" },
        { "gear 5 opens a panel", QXMessagesObject::gearMenumacOSIsOn(5, false), u"Préférences…"_qs },
        { "gear 10 opens a panel", QXMessagesObject::gearMenumacOSIsOn(10, true), u"Aller à la date…"_qs },
        { "gear 12", QXMessagesObject::gearMenumacOSIsOn(12, false), "Toggle Calendar" },
        { "gear 13 Unknown", QXMessagesObject::gearMenumacOSIsOn(13, false), "Inconnu" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(QXMessagesObjectCatalogue, EnglishCatalogueShipsKeyedByItsText)
{
    // Reads the catalogue directly, without the lookup functions, so a missing resource can be
    // told from a fault in the lookup.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/zonavia_en.qm")));
    // The first argument is the translation context; an entry filed under another context would
    // not be found.
    EXPECT_EQ(english.translate("QXMessagesObject", "Daisy Blue"), "Daisy Blue");
    EXPECT_EQ(english.translate("QXMessagesObject", "%@:"), "%@:");

    // Through the compiled table an English key is its English text, and a missing key answers itself.
    const QLocale previous;
    // The expected texts below are English, so the result must not depend on the locale of the
    // machine running the test.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(QXMessagesObject::calendarPermissionDeniedTitle(), "Permission denied");
    EXPECT_EQ(QXMessagesObject::QXLocalizeTitledString("Date"), "Date:");
    EXPECT_EQ(QXMessagesObject::QXLocalizeMoreString("Go to Date"), "Go to Date...");
    EXPECT_EQ(QXMessagesObject::QXLocalizeString("A key nobody wrote"), "A key nobody wrote");
    // Restores the process-wide locale for later tests. The checks above do not end the test when
    // they fail, so this line is reached.
    QLocale::setDefault(previous);
}

TEST(QXMessagesObjectAccessibility, AnnouncesOnTheMainQueueWithHighPriority)
{
    QStringList spoken;
    QList<int> priorities;
    // The sink stores text and priority in the locals above and is removed at the end, before they
    // go out of scope.
    platform::AccessibilityAnnouncer::setSink([&](const QString& text, int priority) {
        spoken << text;
        priorities << priority;
    });
    // An empty message must not be announced at all; the exact list compared below would show it
    // as an extra entry.
    QXMessagesObject::qxAccessibilityMessage(QString());
    QXMessagesObject::qxAccessibilityMessage("Showing Meeting Planner");
    EXPECT_TRUE(spoken.isEmpty()) << "the announcement is queued, never spoken inline";
    EXPECT_TRUE(zvtest::waitUntil([&] { return !spoken.isEmpty(); }));
    // Handles what is still queued after the first announcement, so that a second one would be
    // noticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(spoken, QStringList { "Showing Meeting Planner" });
    EXPECT_EQ(priorities, QList<int> { 90 });
    platform::AccessibilityAnnouncer::setSink({});
}

} // namespace
