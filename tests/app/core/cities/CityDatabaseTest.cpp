// The generated city databases of the bundle, read through the program's own readers.
#include "app/core/cities/ZVCitiesObject.h"
#include "app/core/cities/ZVCityDataFile.h"
#include "app/core/cities/ZVCitySearch.h"
#include "app/core/cities/ZVLocalizedCities.h"
#include "app/core/time/ZVMars.h"
#include "platform/core/Bundle.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "platform/time/TimeZone.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The bundle's resources as they stand in the source tree, so the test reads the committed files.
class CityDatabaseTest : public ::testing::Test {
protected:
    // The database is read once for the whole suite because it is large; the tests share it and
    // must not change it. The bundle root has to be set before the load, which looks for its file
    // there.
    static void SetUpTestSuite()
    {
        s_root = new QTemporaryDir;
        const QString resources = zvtest::sourcePath(QStringLiteral("resources"));
        // Only the parent is created: share/zonavia itself must not exist yet, or the link could
        // not be made.
        QDir(s_root->path()).mkpath(QStringLiteral("share"));
        // The link target is made absolute, since a relative one would be resolved from the
        // temporary folder and not from where the test runs.
        QFile::link(QDir(resources).canonicalPath(), s_root->path() + QStringLiteral("/share/zonavia"));
        platform::Bundle::setRootForTesting(s_root->path());
        s_database = new ZVCitiesObject(&noNames());
        ASSERT_TRUE(s_database->loadTimeZoneDatabase())
            << "timezones.dat unreadable in " << resources.toStdString();
    }
    static void TearDownTestSuite()
    {
        // The reverse of the setup: the database goes first, then the bundle root is replaced, and
        // only then is the folder it named removed.
        delete s_database;
        platform::Bundle::setRootForTesting(QString());
        delete s_root;
    }
    // Names for a tag with no translations, so rows show each entry's own "City". The object is a
    // function static because the database keeps being used with its address; a local in the setup
    // would be gone by then.
    static const ZVLocalizedCities& noNames()
    {
        static ZVLocalizedCities names { QStringLiteral("xx") };
        return names;
    }
    // Relies on the load in the suite setup: the optional is dereferenced without a check.
    static const QVariantMap& database() { return *s_database->timezoneDatabase(); }

    static inline QTemporaryDir* s_root = nullptr;
    static inline ZVCitiesObject* s_database = nullptr;
};

TEST_F(CityDatabaseTest, EveryEntryIsAPlaceAClockCanShow)
{
    // A lower bound, so that a database generated from partial input does not pass merely because
    // its few entries are sound.
    ASSERT_GT(database().size(), 20000);
    const QVariantMap& marsZones = ZVMars::sharedInstance().marsTimeZone();
    int onMars = 0;
    for (auto it = database().cbegin(); it != database().cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariantMap entry = it.value().toMap();
        // A value that is not a map converts to an empty one and is caught here.
        ASSERT_FALSE(entry.isEmpty());
        EXPECT_FALSE(entry.value("City").toString().isEmpty());
        const QString zone = entry.value("TimeZone").toString();
        // Mars places are looked up in the Mars table, since their zone names are not ones the
        // platform's time zones are asked for.
        if (entry.value("isOnMars").toBool()) {
            ++onMars;
            EXPECT_TRUE(marsZones.contains(zone)) << zone.toStdString();
        } else {
            EXPECT_TRUE(platform::TimeZone::named(zone).has_value()) << zone.toStdString();
        }
        // Coordinates are stored as text, so the conversion flags are needed: text that is not a
        // number would otherwise read as 0 and pass the range check.
        bool latOk = false, longOk = false;
        const double lat = entry.value("lat").toString().toDouble(&latOk);
        const double lon = entry.value("long").toString().toDouble(&longOk);
        // Longitudes may be signed or run from 0 to 360, hence the uneven limits.
        EXPECT_TRUE(latOk && longOk && lat >= -90 && lat <= 90 && lon >= -180 && lon <= 360);
        const QString country = entry.value("CountryCode").toString();
        // A place without a country has an empty code; otherwise it is two capital letters.
        EXPECT_TRUE(country.isEmpty() || (country.size() == 2 && country == country.toUpper()));
        if (entry.contains("ref")) {
            // The type is checked as well as the value. The number and the entry's key must be the
            // same city, because names are looked up by number while rows and records go by key.
            EXPECT_EQ(entry.value("ref").typeId(), QMetaType::LongLong);
            EXPECT_EQ(it.key(), QString::number(entry.value("ref").toLongLong()));
        }
    }
    // The lookup above shows that each Mars place has a known zone; the equal counts also catch
    // zones added without a place, or places without a zone.
    EXPECT_EQ(onMars, marsZones.size());
}

TEST_F(CityDatabaseTest, WellKnownCitiesKeepTheirZoneAndOffset)
{
    struct Case {
        const char* id;
        const char* city;
        const char* country;
        const char* zone;
        int julyOffsetMinutes;
    };
    // Offsets are in minutes for mid-July, so northern zones with summer time show it: Paris has
    // 120, not 60. Kathmandu (345 is 5 h 45 min) and Waitangi (765 is 12 h 45 min) catch any
    // rounding to whole or half hours.
    const Case cases[] = {
        { "2988507", "Paris", "FR", "Europe/Paris", 120 }, { "1850147", "Tokyo", "JP", "Asia/Tokyo", 540 },
        { "5128581", "New York City", "US", "America/New_York", -240 },
        { "1275004", "Kolkata", "IN", "Asia/Kolkata", 330 },
        { "1283240", "Kathmandu", "NP", "Asia/Kathmandu", 345 },
        { "4032804", "Waitangi", "NZ", "Pacific/Chatham", 765 },
        // Zones newer than ICU's copy of the rules name their own zone, not a look-alike.
        { "4013708", "Ciudad Juárez", "MX", "America/Ciudad_Juarez", -360 },
        { "3894426", "Coyhaique", "CL", "America/Coyhaique", -180 }, // UTC-3 all year since 2025
    };
    const platform::Date july15 { 1752580800 }; // 2025-07-15 12:00 UTC
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QVariantMap entry = database().value(c.id).toMap();
        EXPECT_EQ(entry.value("City").toString(), c.city);
        EXPECT_EQ(entry.value("CountryCode").toString(), c.country);
        EXPECT_EQ(entry.value("ref").toLongLong(), QByteArray(c.id).toLongLong());
        const auto zone = platform::TimeZone::named(entry.value("TimeZone").toString());
        ASSERT_TRUE(zone.has_value());
        // The zone must keep the name it was asked for; a substitute with the same July offset
        // would pass the next check.
        EXPECT_EQ(zone->identifier(), c.zone);
        // The zone answers in seconds: 345 minutes must come back as 20700.
        EXPECT_EQ(zone->secondsFromGMT(july15), c.julyOffsetMinutes * 60);
    }
    // The fallback clock's record is the database's Paris.
    const QVariantMap paris = database().value("2988507").toMap();
    // Compared as text, so a lost or added digit fails even where the numbers would be almost
    // equal.
    EXPECT_EQ(paris.value("lat").toString(), "48.85341");
    EXPECT_EQ(paris.value("long").toString(), "2.3488");
}

TEST_F(CityDatabaseTest, NamesFilesTranslateByCityNumber)
{
    struct Case {
        const char* language;
        qlonglong ref;
        const char* name;
    };
    const Case cases[] = {
        { "ja", 1850147, "東京" }, { "fr", 2643743, "Londres" }, { "de", 2761369, "Wien" },
        { "ru", 524901, "Москва" }, { "fr", 2988507, "" }, // no translation: the entry's own "City" is shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.ref));
        const ZVLocalizedCities names { QString::fromLatin1(c.language) };
        // Needed for the French Paris case: its empty name must mean that the file has no such
        // entry, not that the file was not read.
        ASSERT_TRUE(names.localCityDatabase().has_value());
        EXPECT_EQ(names.cityForRef(c.ref), QString::fromUtf8(c.name));
    }
    for (const char* language :
        { "fr", "es", "de", "it", "pt", "ru", "ko", "ja", "zh", "he", "ar", "th", "hi" })
        EXPECT_TRUE(ZVLocalizedCities::cityForLanguage(language).has_value()) << language;
}

TEST_F(CityDatabaseTest, RowsListEveryEntrySortedAndFindable)
{
    // Row texts follow the locale of the moment the database is read.
    platform::ScopedLocaleAndTimeZone locale(QStringLiteral("en_US"));
    // A separate object, because the shared one was loaded before this locale was set.
    ZVCitiesObject cities(&noNames());
    const std::optional<QVariantList> rows = cities.sourceForTableView();
    ASSERT_TRUE(rows.has_value());
    // Every entry must become a row; one that is not usable would be left out and make the list
    // shorter.
    EXPECT_EQ(rows->size(), database().size());
    for (qsizetype i = 1; i < rows->size(); ++i) {
        // Compares the decomposed forms, as the sort does: "São" counts as "Sa" plus a mark and
        // stays among the other names in Sa. Equal neighbours are allowed.
        const QString a = rows->at(i - 1)
                              .toMap()
                              .value("translated_key")
                              .toString()
                              .normalized(QString::NormalizationForm_D);
        const QString b
            = rows->at(i).toMap().value("translated_key").toString().normalized(QString::NormalizationForm_D);
        ASSERT_LE(QString::compare(a, b, Qt::CaseSensitive), 0) << i;
    }
    const ZVCitySearch search(*rows);
    const QVariantList found = search.rowsMatching(QStringLiteral("sao paulo - BRAZ"));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.first().toMap().value("translated_key").toString(), QStringLiteral("São Paulo - Brazil"));
    const QVariantList paris = search.rowsMatching(QStringLiteral("Paris - France"));
    // The search finds the text anywhere in a row, so a single result also means that no second
    // entry shows the same name.
    ASSERT_EQ(paris.size(), 1);
    EXPECT_EQ(paris.first().toMap().value("original_key").toString(), "2988507");

    // The rows' own filter agrees with the search over the dictionary rows, and each row's folded
    // text is the one the search makes.
    const std::shared_ptr<const ZVCityRows>& cityRows = cities.cityRows();
    ASSERT_TRUE(cityRows);
    // The folded text is stored with each row; if it differed from what the search computes, the
    // two filters would find different rows.
    for (size_t i = 0; i < cityRows->rows().size(); ++i)
        ASSERT_EQ(cityRows->rows()[i].foldedKey, ZVCitySearch::foldedText(cityRows->rows()[i].text)) << i;
    for (const char* typed : { "zurich", "s", "東京", "łódź" }) {
        const QList<qsizetype> expected = search.indexesMatching(QString::fromUtf8(typed));
        const std::vector<int> got = cityRows->filter(QString::fromUtf8(typed));
        // Compares ordered lists, so both ways must agree on the ranking and not only on which
        // rows match.
        EXPECT_EQ(QList<qsizetype>(got.begin(), got.end()), expected) << typed;
    }
    QStringList zurich;
    for (int i : cityRows->filter("zurich"))
        zurich.append(cityRows->rows().at(size_t(i)).text);
    EXPECT_TRUE(zurich.contains(QStringLiteral("Zürich - Switzerland"))) << zurich.join(", ").toStdString();
    // The city being spelled out comes before the names that only contain it.
    const std::vector<int> tokyo = cityRows->filter("Tokyo");
    // With a single match the order would prove nothing, and with none front() would have no
    // element.
    ASSERT_GE(tokyo.size(), 2u);
    EXPECT_EQ(cityRows->rows().at(size_t(tokyo.front())).text, QStringLiteral("Tokyo - Japan"));
    EXPECT_EQ(cityRows->recordForIdentifier("2988507"), database().value("2988507").toMap());
}

TEST_F(CityDatabaseTest, ReadingInPlaceGivesWhatTheWholeArchiveDecoderGives)
{
    // Decodes the whole file in one go as a second route to the same data, so a value misread by
    // the in-place reader shows up as a difference.
    const std::optional<QVariantMap> decoded
        = ZVCityDataFile::dictionaryForResource(QStringLiteral("timezones"));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(database() == *decoded);
}

TEST_F(CityDatabaseTest, RowsUseTheLanguageOfTheNamesAndTheLocale)
{
    // Both settings are needed for a Japanese row: the names file gives 東京 and the locale gives
    // 日本. With only one of them the row would mix two languages.
    platform::ScopedLocaleAndTimeZone locale(QStringLiteral("ja_JP"));
    const ZVLocalizedCities japanese { QStringLiteral("ja-JP") };
    ZVCitiesObject cities(&japanese);
    const std::optional<QVariantList> rows = cities.sourceForTableView();
    ASSERT_TRUE(rows.has_value());
    const QVariantList tokyo = ZVCitySearch(*rows).rowsMatching(QStringLiteral("東京"));
    ASSERT_FALSE(tokyo.isEmpty());
    EXPECT_EQ(tokyo.first().toMap().value("translated_key").toString(), QStringLiteral("東京 - 日本"));
    // The key does not depend on the language: it is the Tokyo entry that other tests reach by
    // this number.
    EXPECT_EQ(tokyo.first().toMap().value("original_key").toString(), "1850147");
}

} // namespace
