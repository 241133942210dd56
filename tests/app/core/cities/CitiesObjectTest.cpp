// Reading the city data files: row text and order, language choice, damaged files.
#include "app/core/cities/ZVCitiesObject.h"
#include "app/core/cities/ZVCitySearch.h"
#include "app/core/cities/ZVLocalizedCities.h"
#include "platform/core/Bundle.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Zlib.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a file in the order the reader must undo: the value is first encoded as a keyed archive,
// then compressed.
QByteArray dataFile(const QVariant& root)
{
    return platform::Zlib::deflate(platform::KeyedArchive::encode(root));
}

// A bundle of its own: a temporary share/zonavia folder the test fills with data files.
class CitiesObjectTest : public ::testing::Test {
protected:
    // The folder must exist before a test writes to it, since opening a QFile does not create
    // missing parents.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("share/zonavia"));
        platform::Bundle::setRootForTesting(m_root.path());
    }
    // The bundle root is state shared by the whole process. It is replaced here while the
    // temporary folder still exists, so no later test is left with a root that has been deleted.
    void TearDown() override { platform::Bundle::setRootForTesting(QString()); }

    // The path is relative to the temporary root, not to the resource folder, so a test can also
    // place a file outside share/zonavia. A failed assertion returns from this helper only; the
    // calling test goes on.
    void writeFile(const QString& relativePath, const QByteArray& bytes)
    {
        QFile file(m_root.path() + QLatin1Char('/') + relativePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void writeResource(const QString& name, const QByteArray& bytes)
    {
        writeFile(QStringLiteral("share/zonavia/") + name + QStringLiteral(".dat"), bytes);
    }

    // The "ref" key is left out entirely when no number is given, which makes an entry that cannot
    // be translated.
    static QVariantMap entry(const QString& city, const QString& country, const QVariant& ref = {})
    {
        QVariantMap e { { "City", city }, { "CountryCode", country }, { "TimeZone", "Europe/Paris" } };
        if (ref.isValid())
            e.insert("ref", ref);
        return e;
    }
    static QStringList texts(const QVariantList& rows)
    {
        QStringList result;
        for (const QVariant& row : rows)
            result.append(row.toMap().value("translated_key").toString());
        return result;
    }

    QTemporaryDir m_root;
    // Country names in the rows come from the locale, so it is fixed for the life of each test;
    // the expected texts are English.
    platform::ScopedLocaleAndTimeZone m_locale { QStringLiteral("en_US") };
};

TEST_F(CitiesObjectTest, RowsAreCityAndCountrySortedByCharacterValue)
{
    // Names are keyed by the city number written as text. The value under "4" is a map, to show
    // that a wrong type counts as no translation.
    writeResource("fr", dataFile(QVariantMap { { "2", "Lyon-sur-Rhône" }, { "4", QVariantMap {} } }));
    writeResource("timezones",
        dataFile(QVariantMap {
            { "a", entry("zurich", "CH") }, { "b", entry("Zurich", "CH") },
            { "c", entry("Lyon", "FR", 2) }, // localized by its number
            { "d", entry("Cannes", "FR", 3) }, // number without a name: its own "City"
            { "e", entry("Olympus Mons (Mars)", "") }, // no country: the city alone
            { "f", entry("Nowhere", "QQ") }, // no display name: the code itself
            { "g", entry("Toulouse", "FR", 4) }, // a name that is not text is no name
            { "h", QStringLiteral("not an entry") }, // damaged entry: left out
            { "i", entry(QStringLiteral("E\u0301vian"), "FR") }, // decomposed ...
            { "j", entry(QStringLiteral("\u00C9vian"), "FR") }, // ... and composed forms sort as one
        }));
    // There is no file for fr-CH, so the names come from fr. Only city names follow this tag: the
    // countries are still in English, as the locale asks.
    const ZVLocalizedCities names { QStringLiteral("fr-CH") };
    ZVCitiesObject cities(&names);
    const std::optional<QVariantList> rows = cities.sourceForTableView();
    ASSERT_TRUE(rows.has_value());
    // Capitals sort before small letters, so "Zurich" (Z is 0x5A) precedes "zurich" (z is 0x7A).
    // Both spellings of Évian compare as E plus a mark, which puts them between Cannes and Lyon
    // instead of after Z.
    EXPECT_EQ(texts(*rows),
        (QStringList { "Cannes - France", QStringLiteral("E\u0301vian - France"),
            QStringLiteral("\u00C9vian - France"), "Lyon-sur-Rhône - France", "Nowhere - QQ",
            "Olympus Mons (Mars)", "Toulouse - France", "Zurich - Switzerland", "zurich - Switzerland" }));
    // Each row carries the key of its database entry, so a chosen row leads back to the record
    // even when the shown name is a translation.
    EXPECT_EQ(rows->at(3).toMap().value("original_key").toString(), "c");
    // Ten entries were written; "h" is text, not a map, and is dropped.
    EXPECT_EQ(cities.timezoneDatabase()->size(), 9); // the entries that can become clocks

    // Clearing drops the loaded data but leaves the object usable: the next load reads the file
    // again.
    cities.clearObject();
    EXPECT_FALSE(cities.timezoneDatabase().has_value());
    EXPECT_TRUE(cities.loadTimeZoneDatabase());
}

TEST_F(CitiesObjectTest, DamagedDatabaseGivesNoRows)
{
    const QByteArray archive
        = platform::KeyedArchive::encode(QVariantMap { { "1", entry("Paris", "FR", 1) } });
    // The intact file from which the truncated and altered cases are cut.
    const QByteArray good = platform::Zlib::deflate(archive);
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes; // nothing: no file at all
    };
    // The cases fail at successive layers: the file, the compression, the archive, then the type
    // of its root. A zlib stream ends with its checksum, so changing the last byte leaves the
    // compressed data itself intact and only the final check can notice.
    const Case cases[] = {
        { "missing", std::nullopt },
        { "empty", QByteArray() },
        { "not zlib", QByteArray("this is not a zlib stream") },
        { "truncated", good.left(good.size() / 2) },
        { "bad checksum", good.left(good.size() - 1) + char(good.back() ^ 0x55) },
        { "plain archive", archive },
        { "zlib of a non-archive", platform::Zlib::deflate("<plist><string>x</string></plist>") },
        { "root is an array", dataFile(QVariantList { entry("Paris", "FR") }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the file of the previous case, so that a case without bytes really finds
        // none.
        QFile::remove(m_root.path() + "/share/zonavia/timezones.dat");
        if (c.bytes)
            writeResource("timezones", *c.bytes);
        const ZVLocalizedCities names { QStringLiteral("en") };
        // A new object for each case, so that nothing loaded earlier can answer for a damaged
        // file.
        ZVCitiesObject cities(&names);
        EXPECT_FALSE(cities.loadTimeZoneDatabase());
        // Asking for rows after the failed load must fail as well, and must not leave a half-read
        // database behind.
        EXPECT_FALSE(cities.sourceForTableView().has_value());
        EXPECT_FALSE(cities.timezoneDatabase().has_value());
    }
    // A damaged names file only loses the translations.
    writeResource("fr", good.left(10));
    EXPECT_FALSE(ZVLocalizedCities::cityForLanguage("fr").has_value());
    // An empty name tells the caller to fall back on the entry's own "City".
    EXPECT_EQ(ZVLocalizedCities(QStringLiteral("fr")).cityForRef(1), QString());
}

TEST_F(CitiesObjectTest, LanguageTagChoosesFullTagThenBaseLanguage)
{
    writeResource("fr", dataFile(QVariantMap { { "1", "Paris (fr)" } }));
    writeResource("pt_BR", dataFile(QVariantMap { { "1", "Paris (pt_BR)" } }));
    // A well-formed names file outside the resource folder. If a tag could reach it, it would load
    // and the case would fail, so a refusal cannot be put down to a damaged file.
    writeFile("share/secret.dat", dataFile(QVariantMap { { "1", "outside the bundle" } }));
    struct Case {
        QString tag;
        QString language;
    };
    // Hyphen and underscore are equal as separators. The region is dropped only when the base
    // language has a file: fr-CA becomes fr, but pt-PT finds nothing because only pt_BR exists,
    // and one region never stands in for another.
    const Case cases[] = {
        { "fr", "fr" }, { "fr-CA", "fr" }, { "fr_CA", "fr" }, { "pt_BR", "pt_BR" }, { "pt-PT", "" },
        { "de-DE", "" }, { "", "" }, { "../secret", "" }, { "fr/../../secret", "" }, { "fr.dat", "" },
        { "fr-CA-x-aaaaaaaaaaaaaaa", "" }, // longer than any language tag we accept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        EXPECT_EQ(ZVLocalizedCities::languageForTag(c.tag), c.language);
        const ZVLocalizedCities names(c.tag);
        // The object must agree with the static choice: a database is present exactly when a
        // language was found.
        EXPECT_EQ(names.localCityDatabase().has_value(), !c.language.isEmpty());
        EXPECT_EQ(names.cityForRef(1).isEmpty(), c.language.isEmpty());
    }
    // This function takes a language directly, without going through languageForTag, so it has to
    // refuse such names itself.
    EXPECT_FALSE(ZVLocalizedCities::cityForLanguage("../secret").has_value());
    EXPECT_FALSE(ZVLocalizedCities::cityForLanguage(QString()).has_value());
}

TEST_F(CitiesObjectTest, CityNumberMayArriveAsAnyNumberOrDecimalText)
{
    // The key is text, so whatever type the number arrives in must be turned into exactly these
    // digits. A double printed with six significant digits would read 2.98851e+06 and miss it.
    writeResource("fr", dataFile(QVariantMap { { "2988507", "Paris" } }));
    const ZVLocalizedCities names { QStringLiteral("fr") };
    EXPECT_EQ(names.cityForRef(qlonglong(2988507)), "Paris");
    EXPECT_EQ(names.cityForRef(2988507.0), "Paris");
    EXPECT_EQ(names.cityForRef(QStringLiteral("2988507")), "Paris");
    EXPECT_EQ(names.cityForRef(2988508), QString());
    // A missing number or a value of another type is answered with an empty name, like an unknown
    // city.
    EXPECT_EQ(names.cityForRef(QVariant()), QString());
    EXPECT_EQ(names.cityForRef(QVariantMap {}), QString());
}

TEST(CitySearchTest, MatchesIgnoringCaseAndDiacritics)
{
    struct Case {
        const char* text;
        const char* typed;
        bool found;
    };
    // Both the row text and the typed text are folded, so accents may stand on either side. Ł and
    // ø have no Unicode decomposition, so stripping marks alone would not find them. The match is
    // a plain substring: "kolkota" shows that misspellings are not forgiven, and an empty text
    // matches every row.
    const Case cases[] = {
        { "São Paulo - Brazil", "sao p", true },
        { "Łódź - Poland", "LODZ", true },
        { "Zürich - Switzerland", "zur", true },
        { "Tromsø - Norway", "tromso", true },
        { "Köln - Germany", "KÖLN", true },
        { "Reykjavik - Iceland", "reykjavík", true },
        { "東京 - 日本", "東京", true },
        { "Paris - Italy", "é", false },
        { "Kolkata - India", "kolkota", false },
        { "Kolkata - India", "", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZVCitySearch::containsIgnoringCaseAndDiacritics(
                      QString::fromUtf8(c.text), QString::fromUtf8(c.typed)),
            c.found)
            << c.text << " / " << c.typed;

    // The quick path folds like the rules for every accented letter and mark it knows, also
    // next to other letters and with a mark after a plain letter.
    for (char16_t c = 0x80; c < 0x600; ++c) {
        // Puts the character both in the middle and at the end, around an e with a separate
        // accent. For é the text is "Abé", then e plus mark, "Z" and "é" again.
        const QString text = QStringLiteral("Ab") + QChar(c) + QStringLiteral("e\u0301Z") + QChar(c);
        ASSERT_EQ(ZVCitySearch::foldedText(text), ZVCitySearch::foldedTextByRules(text)) << int(c);
    }

    const QVariantList rows { QVariantMap { { "translated_key", "Évry - France" } },
        QVariantMap { { "translated_key", "Paris - France" } },
        QVariantMap { { "translated_key", "Everett - United States" } } };
    const ZVCitySearch search(rows);
    // The results are positions in the given rows: "EV" folds to "ev", which is found in Évry at 0
    // and Everett at 2.
    EXPECT_EQ(search.indexesMatching("EV"), (QList<qsizetype> { 0, 2 }));
    EXPECT_EQ(search.rowsMatching(QString()), rows);
    EXPECT_TRUE(search.rowsMatching("Berlin").isEmpty());
}

} // namespace
