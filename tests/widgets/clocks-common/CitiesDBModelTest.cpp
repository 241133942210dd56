/*
 * Checks how city data is loaded, read and matched to clocks. The database tests write small JSON
 * fixtures, compress them and build a model from the file, then repeat this with files damaged in
 * different ways. The later tests use the built-in database, parse zone names of the GMT:hours
 * form, and check how cities are sorted and how a user's clock is mapped to a database key. Fixed
 * instants and a scoped locale and time zone keep the results independent of the machine.
 */
#include "widgets/clocks-common/CitiesDBModel.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "platform/time/TimeZone.h"
#include "widgets/clocks-common/BlockLz4.h"
#include "widgets/clocks-common/ClockIntentHandler.h"
#include "widgets/clocks-common/ZVComplicationsModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace clockwidgets;

namespace {

// A bare key and value without outer braces, so tests can join records with commas and wrap them
// in one object. The days off are one comma-separated text, which the model splits into "7" and
// "1".
const QByteArray parisRecord
    = R"("Paris, France":{"City":"Paris","CountryCode":"FR","TimeZone":"Europe/Paris","Dynamic":false,"WeeklyDaysOff":"7,1","lat":48.86,"long":2.35})";
// Covers what a valid record may still contain: empty texts, whole numbers as coordinates and an
// additional member, "extra", that must not make the record invalid.
const QByteArray fixedRecord
    = R"("Somewhere, Sea":{"City":"Somewhere","CountryCode":"","TimeZone":"GMT:-3","Dynamic":true,"WeeklyDaysOff":"","lat":0,"long":0,"extra":[1]})";

// The QFile closes and flushes when it leaves scope, so the bytes are on disk before the caller
// builds a model from the returned path.
QString writeFixture(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray compressed(const QByteArray& json)
{
    return BlockLz4::compress(json);
}

} // namespace

TEST(CitiesDBModel, ReadsAValidDatabase)
{
    QTemporaryDir dir;
    const CitiesDBModel model(
        writeFixture(dir, "valid.dat", compressed("{" + parisRecord + "," + fixedRecord + "}")));
    ASSERT_EQ(model.dataBase().size(), 2);
    EXPECT_EQ(model.dataBase().value("Paris, France").lat, 48.86);
    EXPECT_EQ(model.timeZoneNameForKey("Somewhere, Sea"), "GMT:-3");
    EXPECT_EQ(model.weeklyDaysOffForKey("Paris, France"), QStringList({ "7", "1" }));
    // Splitting an empty text leaves one empty string, whereas a key absent from the database, as
    // below, gives an empty list.
    EXPECT_EQ(model.weeklyDaysOffForKey("Somewhere, Sea"), QStringList({ "" }));
    EXPECT_FALSE(model.timeZoneNameForKey("OS Time"));
    EXPECT_TRUE(model.weeklyDaysOffForKey("OS Time").isEmpty());
}

TEST(CitiesDBModel, AnyDamageGivesTheEmptyDatabase)
{
    QTemporaryDir dir;
    // The intact Paris record comes first, so the loop below can show that one bad record empties
    // the whole database instead of being skipped.
    const QByteArray missingLat = "{" + parisRecord
        + R"(,"X, Y":{"City":"X","CountryCode":"Y","TimeZone":"UTC","Dynamic":false,"WeeklyDaysOff":"","long":1}})";
    // The copy is needed because replace() edits in place and parisRecord is const.
    const QByteArray dynamicAsNumber
        = "{" + QByteArray(parisRecord).replace("\"Dynamic\":false", "\"Dynamic\":1") + "}";
    QByteArray damagedBlock = compressed("{" + parisRecord + "," + fixedRecord + "}");
    // The offsets below hold for a compressed block alone: four bytes of magic, four of decoded
    // size and four of encoded size put the first token at byte 12.
    ASSERT_TRUE(damagedBlock.startsWith("bv41"));
    // A high nibble of 15 says that more length bytes follow; 0xFF adds 255 and asks for yet
    // another, so the run is at least 15 + 255 = 270 bytes.
    damagedBlock[12] = char(0xF0); // the first token: a literal run longer than the block
    damagedBlock[13] = char(0xFF);
    QByteArray overCap("bv4-", 4);
    char size[4];
    // The little-endian size field claims one byte more than the maximum while just two bytes of
    // content follow.
    qToLittleEndian<quint32>(quint32(CitiesDBModel::maximumDecodedSize + 1), size);
    overCap.append(size, 4);
    overCap.append("{}");
    QByteArray unterminated = compressed("{" + parisRecord + "}");
    // Cuts off the four-byte end marker and leaves the data block before it whole.
    unterminated.chop(4);

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The names also serve as file names, so they must stay unique within the temporary directory
    // and valid in a path.
    const Case cases[] = {
        { "missing-lat", compressed(missingLat) },
        { "dynamic-as-number", compressed(dynamicAsNumber) },
        { "damaged-block", damagedBlock },
        { "size-over-cap", overCap },
        { "unterminated", unterminated },
        { "not-json", compressed("{\"a\":") },
        { "not-compressed", "{" + parisRecord + "}" },
    };
    for (const auto& c : cases) {
        const CitiesDBModel model(writeFixture(dir, c.name, c.bytes));
        EXPECT_TRUE(model.dataBase().isEmpty()) << c.name;
        EXPECT_FALSE(model.timeZoneNameForKey("Paris, France")) << c.name;
    }
    EXPECT_TRUE(CitiesDBModel(dir.filePath("missing.dat")).dataBase().isEmpty());
}

TEST(CitiesDBModel, TheBuiltDatabaseHoldsTheWorldsCities)
{
    const auto& model = CitiesDBModel::shared();
    EXPECT_GT(model.dataBase().size(), 300);
    EXPECT_EQ(model.timeZoneNameForKey("Paris, France"), "Europe/Paris");
    EXPECT_EQ(model.timeZoneNameForKey("Kolkata, India"), "Asia/Kolkata");
}

TEST(ZVComplicationsModel, TimeZoneForName)
{
    // Auckland is 13 hours east in January, an offset no parsed case below expects, so a fallback
    // to the system zone can't pass for a parsed result.
    const platform::ScopedLocaleAndTimeZone scope("en_US", "Pacific/Auckland");
    const platform::Date january(1768478400); // 2026-01-15 12:00 UTC
    struct Case {
        const char* name;
        int expectedOffset; // seconds east of GMT in January
    };
    const int system = platform::TimeZone::system().secondsFromGMT(january);
    // Whole hours from -18 to 18 are the limits tried here, and 19 falls back to the system zone.
    // In "GMT:5:30" the part after the second colon is dropped, giving 5 * 3600 = 18000. Plain
    // "GMT" has no hours to parse and gives 0, but "GMT:" with nothing after the colon falls back.
    const Case cases[] = {
        { "Europe/Paris", 3600 },
        { "GMT:-3", -3 * 3600 },
        { "GMT:+5", 5 * 3600 },
        { "GMT:5:30", 5 * 3600 },
        { "GMT:18", 18 * 3600 },
        { "GMT:-18", -18 * 3600 },
        { "GMT:19", system }, // beyond what a fixed zone may hold
        { "GMT:99999999999", system },
        { "GMT:abc", system },
        { "GMT:", system },
        { "GMT", 0 },
        { "Nowhere/City", system },
        { "", system },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZVComplicationsModel::timeZoneForName(c.name).secondsFromGMT(january), c.expectedOffset)
            << c.name;
}

TEST(ClockIntentHandler, OptionsAreSortedByCodePoints)
{
    // Uppercase B (U+0042) sorts before lowercase a (U+0061), unlike in a dictionary order.
    EXPECT_TRUE(ClockIntentHandler::codePointLess("B", "a"));
    EXPECT_TRUE(ClockIntentHandler::codePointLess("a", "b"));
    EXPECT_TRUE(ClockIntentHandler::codePointLess("", "a"));
    // U+FF21 (fullwidth A) comes before U+1F600 by code point, though not by UTF-16 units.
    EXPECT_TRUE(
        ClockIntentHandler::codePointLess(QString::fromUtf16(u"\uFF21"), QString::fromUcs4(U"\U0001F600")));
    // Canonically equal texts are equal: é precomposed and e + combining acute.
    EXPECT_FALSE(
        ClockIntentHandler::codePointLess(QString::fromUtf16(u"\u00E9"), QString::fromUtf16(u"e\u0301")));
    // Neither text is less than the other in either direction, which is how a less-than function
    // expresses equality.
    EXPECT_FALSE(
        ClockIntentHandler::codePointLess(QString::fromUtf16(u"e\u0301"), QString::fromUtf16(u"\u00E9")));

    const auto options = ClockIntentHandler::cityOptions();
    ASSERT_FALSE(options.isEmpty());
    // Compares each option with the one before it; equal neighbours pass, a descending pair fails.
    for (qsizetype i = 1; i < options.size(); ++i)
        EXPECT_FALSE(ClockIntentHandler::codePointLess(options[i].identifier, options[i - 1].identifier));
    EXPECT_EQ(options.first().identifier, options.first().displayString);
    const auto defaults = ClockIntentHandler::defaultCities();
    ASSERT_EQ(defaults.size(), 1);
    EXPECT_EQ(defaults.first().identifier, "OS Time");
}

// A user's clock stands in a widget for the city of its own time zone: by name and country where
// several share the zone, never a city of the same name in another zone.
TEST(ClockIntentHandler, AUserClockBecomesTheCityOfItsZone)
{
    auto city = [](const char* name, const char* country, const char* zone) {
        CityInfo info;
        info.City = name;
        info.CountryCode = country;
        info.TimeZone = zone;
        return info;
    };
    // Three cities share Europe/Berlin, and a QHash has no fixed iteration order, so the choice
    // among them must not depend on which is met first.
    const QHash<QString, CityInfo> dataBase {
        { "London, United Kingdom", city("London", "GB", "Europe/London") },
        { "Toronto, Canada", city("Toronto", "CA", "America/Toronto") },
        { "New York, United States", city("New York", "US", "America/New_York") },
        { "Bonn, Germany", city("Bonn", "DE", "Europe/Berlin") },
        { "Berlin, Germany", city("Berlin", "DE", "Europe/Berlin") },
        { "Bern, Switzerland", city("Bern", "CH", "Europe/Berlin") },
    };
    // The zone filters first: London with Toronto's zone gives Toronto, and London with a zone
    // absent from this table gives no key although name and country match. Within a zone the name
    // decides, so Bonn wins over Berlin of the same country; without a name match the country
    // does, so Zurich in CH gives Bern. With neither, the zone still yields a city, here Berlin.
    const struct {
        platform::UserClockPlace place;
        std::optional<QString> key;
    } cases[] = {
        { { "London", "GB", "Europe/London" }, "London, United Kingdom" },
        { { "London", "CA", "America/Toronto" }, "Toronto, Canada" },
        { { "New York City", "US", "America/New_York" }, "New York, United States" },
        { { "Bonn", "DE", "Europe/Berlin" }, "Bonn, Germany" },
        { { "Bern", "", "Europe/Berlin" }, "Bern, Switzerland" },
        { { "Zurich", "CH", "Europe/Berlin" }, "Bern, Switzerland" },
        { { "Paris", "FR", "Europe/Berlin" }, "Berlin, Germany" },
        { { "London", "GB", "Europe/Paris" }, std::nullopt },
        { { "London", "GB", "" }, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockIntentHandler::cityKeyForPlace(dataBase, c.place), c.key) << c.place.city.toStdString();
}
