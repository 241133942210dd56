/*
 * Pins down how property lists are written, read and refused in the XML and binary forms. Most
 * tests send a value through serialize and parse and compare the result; others feed hand-made
 * bytes to parse to reach input the writer would not produce. Failure has a fixed shape
 * throughout: serialize gives empty bytes, parse and readFile give no value, and normalized gives
 * an invalid QVariant. The date tests at the end rely on a fixture that builds a binary file
 * around a chosen number of seconds since 2001.
 */
#include "platform/core/PropertyList.h"

#include "tests/support/NestedBinaryPlist.h"

#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

using platform::PropertyList;

namespace {

// Integers are qlonglong and the date is UTC in whole seconds, because that is what both formats
// give back; with an int or a fraction of a second a plain comparison would be less strict or fail
// in XML. The byte array states its length of 10, since its first byte is NUL and would otherwise
// end it. Empty text, lists and maps are included because they must survive as themselves.
QVariantMap sampleValues()
{
    return QVariantMap {
        { QStringLiteral("integer"), qlonglong(42) },
        { QStringLiteral("negative"), qlonglong(-7) },
        { QStringLiteral("largest"), std::numeric_limits<qlonglong>::max() },
        { QStringLiteral("smallest"), std::numeric_limits<qlonglong>::min() },
        { QStringLiteral("real"), 2.5 },
        { QStringLiteral("true"), true },
        { QStringLiteral("false"), false },
        { QStringLiteral("text"), QStringLiteral("Zürich — 東京 <&>") },
        { QStringLiteral("empty text"), QString() },
        { QStringLiteral("data"), QByteArray("\x00\x01\xff binary", 10) },
        { QStringLiteral("date"), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), QTimeZone::utc()) },
        { QStringLiteral("list"), QVariantList { qlonglong(1), QStringLiteral("two"), QVariantList {} } },
        { QStringLiteral("nested"), QVariantMap { { QStringLiteral("inner"), QVariantMap {} } } },
    };
}

// Carries only the format, so each TEST_P below runs once for XML and once for binary.
class PropertyListFormatTest : public ::testing::TestWithParam<PropertyList::Format> { };

TEST_P(PropertyListFormatTest, RoundTripsEveryValueKind)
{
    const QVariantMap values = sampleValues();
    const QByteArray bytes = PropertyList::serialize(values, GetParam());
    // Empty bytes are how serialize reports a refusal, so this separates a failed write from a
    // failed read.
    ASSERT_FALSE(bytes.isEmpty());
    const auto back = PropertyList::parse(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toMap(), values);
    // Every integer comes back as qlonglong and every date in UTC, whatever was written.
    EXPECT_EQ(back->toMap().value(QStringLiteral("integer")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(back->toMap().value(QStringLiteral("date")).toDateTime().timeSpec(), Qt::UTC);
}

TEST_P(PropertyListFormatTest, AcceptsEveryIntegerTypeOnWriting)
{
    // 4000000000 is above the 32-bit signed limit of 2147483647, so passing it through an int
    // would turn it into -294967296. The qulonglong is 1 << 62, which still fits qlonglong; the
    // largest qulonglong does not and is refused in the next test.
    const QVariantList written { QVariant(int(-3)), QVariant(uint(4000000000u)),
        QVariant::fromValue(short(-5)), QVariant::fromValue(quint8(200)),
        QVariant::fromValue(qulonglong(1) << 62), QVariant::fromValue(long(-9)) };
    const auto back = PropertyList::parse(PropertyList::serialize(written, GetParam()));
    ASSERT_TRUE(back.has_value());
    const QVariantList expected { qlonglong(-3), qlonglong(4000000000LL), qlonglong(-5), qlonglong(200),
        qlonglong(1) << 62, qlonglong(-9) };
    // The sizes must match before the loop, because at() requires a valid index.
    ASSERT_EQ(back->toList().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // QVariant compares numbers across types, so an int 200 would equal a qlonglong 200. Only
        // the type check catches an integer that came back in another type.
        EXPECT_EQ(back->toList().at(i).typeId(), QMetaType::LongLong) << i;
        EXPECT_EQ(back->toList().at(i), expected.at(i)) << i;
    }
}

TEST_P(PropertyListFormatTest, RefusesValuesWithoutPropertyListForm)
{
    // One bad value anywhere refuses the whole tree: the QPoint inside the list and the invalid
    // QVariant two maps down must both give empty bytes, not a list or map with a gap.
    const QVariant refused[] = {
        QVariant(QPoint(1, 2)),
        QVariantList { qlonglong(1), QVariant::fromValue(QPoint(1, 2)) },
        QVariantMap { { QStringLiteral("deep"), QVariantMap { { QStringLiteral("x"), QVariant() } } } },
        QVariant::fromValue(std::numeric_limits<qulonglong>::max()),
        QVariant(QDateTime()),
        // Before what the library's 32-bit seconds since 2001 can hold.
        QVariant(QDateTime(QDate(1800, 1, 1), QTime(0, 0), QTimeZone::utc())),
    };
    for (const QVariant& value : refused)
        EXPECT_TRUE(PropertyList::serialize(value, GetParam()).isEmpty()) << value.typeName();
}

// The lambda names the runs Xml and Binary instead of 0 and 1. Test names may hold only letters,
// digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Formats, PropertyListFormatTest,
    ::testing::Values(PropertyList::Format::Xml, PropertyList::Format::Binary),
    [](const auto& info) { return info.param == PropertyList::Format::Xml ? "Xml" : "Binary"; });

TEST(PropertyListTest, BinaryKeepsDatesToTheMillisecond)
{
    // The trailing 123 milliseconds are the point of the value. Only the binary form is tried,
    // because XML dates have whole seconds.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1700000000123, QTimeZone::utc());
    const auto back = PropertyList::parse(PropertyList::serialize(date, PropertyList::Format::Binary));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toDateTime(), date);
}

TEST(PropertyListTest, ReadsHandWrittenXml)
{
    // Written by hand so that the reader is tested apart from the writer: a mistake shared by both
    // would cancel out in a round trip. Line breaks between elements must not become values.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\"><dict>\n"
                           "<key>a</key><integer>-12</integer>\n"
                           "<key>b</key><array><true/><real>0.5</real><string>x</string></array>\n"
                           "<key>c</key><data>AAEC</data>\n"
                           "<key>d</key><date>2020-01-02T03:04:05Z</date>\n"
                           "</dict></plist>\n";
    const auto value = PropertyList::parse(xml);
    ASSERT_TRUE(value.has_value());
    const QVariantMap expected {
        { QStringLiteral("a"), qlonglong(-12) },
        { QStringLiteral("b"), QVariantList { true, 0.5, QStringLiteral("x") } },
        { QStringLiteral("c"), QByteArray("\x00\x01\x02", 3) },
        { QStringLiteral("d"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone::utc()) },
    };
    EXPECT_EQ(value->toMap(), expected);
}

TEST(PropertyListTest, RejectsWhatIsNotAPropertyList)
{
    const QByteArray binary = PropertyList::serialize(sampleValues(), PropertyList::Format::Binary);
    const QByteArray xml = PropertyList::serialize(sampleValues(), PropertyList::Format::Xml);
    // Covers empty input, plain text, a binary header with nothing after it, and files cut short.
    // Dropping a single byte matters because a binary property list is read from the trailer at
    // its very end. The last input leaves its dict unclosed and its key without a value.
    const QByteArray inputs[] = {
        QByteArray(),
        QByteArray("not a property list"),
        QByteArray("bplist00"),
        binary.left(binary.size() / 2),
        binary.left(binary.size() - 1),
        xml.left(xml.size() / 2),
        QByteArray("<plist><dict><key>a</key></plist>"),
    };
    for (const QByteArray& bytes : inputs)
        EXPECT_FALSE(PropertyList::parse(bytes).has_value()) << bytes.left(40).toStdString();
}

TEST(PropertyListTest, RefusesStringsWithNulInsteadOfAbortingOrCuttingThem)
{
    // UTF-16 key "é\0b" and UTF-16 string "é\0y": the library asserts on reading either back.
    const QByteArray inputs[] = {
        QByteArray::fromHex(
            "62706c6973743030d101026300e9000000621001080b12000000000000010100000000000000030000000000"
            "0000000000000000000014"),
        QByteArray::fromHex(
            "62706c6973743030d1010251616300e900000079080b0d00000000000001010000000000000003000000000000"
            "00000000000000000014"),
    };
    for (const QByteArray& bytes : inputs) {
        // The check is asked directly as well as through parse, since it has to refuse these bytes
        // before the library reads them.
        EXPECT_FALSE(PropertyList::isSafeToParse(bytes));
        EXPECT_FALSE(PropertyList::parse(bytes).has_value());
    }
    // The counterpart to the refusals: the sample text is not ASCII, so a binary file stores it as
    // UTF-16 too. This shows that UTF-16 strings without a NUL still pass.
    EXPECT_TRUE(
        PropertyList::isSafeToParse(PropertyList::serialize(sampleValues(), PropertyList::Format::Binary)));
    // The library keeps C strings, so a NUL is refused both ways rather than cutting the text.
    EXPECT_FALSE(PropertyList::parse("<plist version=\"1.0\"><string>a&#0;b</string></plist>").has_value());
    // The NUL is refused in a map key as well as in a string value. Both are built from QChar(0),
    // which QString keeps as an ordinary character.
    for (auto format : { PropertyList::Format::Xml, PropertyList::Format::Binary }) {
        EXPECT_TRUE(
            PropertyList::serialize(QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), format)
                .isEmpty());
        EXPECT_TRUE(PropertyList::serialize(QVariantMap { { QString(QChar(0)), true } }, format).isEmpty());
    }
}

// The library frees an XML tree recursively: nesting past what the readers accept is refused
// before the library sees it, also where comments, CDATA sections, declarations or quoted text
// hide closing tags from a reader that only counts tags. Nothing deeper may reach the library.
TEST(PropertyListTest, XmlNestingIsRefusedBeforeTheLibraryBuildsIt)
{
    // Builds the opening piece times over, then the inner value, then as many closing array tags.
    // The reserve counts 8 bytes for each closing tag, and its extra 64 cover the plist tags and
    // the default inner value, 36 bytes together.
    const auto repeated = [](const QByteArray& piece, int times, const QByteArray& inner = "<true/>") {
        QByteArray out("<plist version=\"1.0\">");
        out.reserve(qsizetype(times) * (piece.size() + 8) + 64);
        for (int i = 0; i < times; ++i)
            out += piece;
        out += inner;
        for (int i = 0; i < times; ++i)
            out += "</array>";
        return out + "</plist>";
    };
    // The flag read is the expected answer of both isSafeToParse and parse. The limit is fixed
    // from both sides: 513 is read and 514 is not. In the comment and CDATA rows a plain tag
    // counter would go up one and down one for each piece and stay at 0, while the real depth
    // reaches 200000. The rows with hidden opening tags are the reverse: they look deep but are
    // flat, and must be read.
    const struct {
        const char* what;
        QByteArray bytes;
        bool read;
    } cases[] = {
        { "300,000 arrays", zvtest::deeplyNestedXmlPlist(300000), false },
        { "the same after a byte-order mark", "\xEF\xBB\xBF" + zvtest::deeplyNestedXmlPlist(300000), false },
        { "as deep as the readers go", zvtest::deeplyNestedXmlPlist(513), true },
        { "one level deeper", zvtest::deeplyNestedXmlPlist(514), false },
        { "closing tags inside comments", repeated("<array><!--</array>-->", 200000), false },
        { "closing tags inside CDATA", repeated("<array><key><![CDATA[</array>]]></key>", 200000), false },
        { "closing tags in a quoted declaration",
            "<?xml version=\"</array></array>?>\"?>" + zvtest::deeplyNestedXmlPlist(300000), false },
        { "dictionaries",
            [] {
                // Each level needs a key before the nested dict, which the array helper above
                // cannot produce with its closing tags.
                QByteArray out("<plist>");
                for (int i = 0; i < 300000; ++i)
                    out += "<dict><key>k</key>";
                out += "<true/>";
                for (int i = 0; i < 300000; ++i)
                    out += "</dict>";
                return out + "</plist>";
            }(),
            false },
        { "opening tags inside a comment",
            "<plist><!--" + QByteArray("<array>").repeated(300000) + "--><dict/></plist>", true },
        { "opening tags inside a string",
            "<plist><dict><key>k</key><string><![CDATA[" + QByteArray("<array>").repeated(300000)
                + "]]></string></dict></plist>",
            true },
        { "a declaration with an internal subset",
            "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"<array>\">]><plist><dict/></plist>", true },
        { "more than the largest file read",
            PropertyList::serialize(QVariantMap { { QStringLiteral("blob"),
                QByteArray(int(PropertyList::kMaximumSize), 'x') } }),
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // parse takes the bytes with their byte-order mark, while isSafeToParse is given them
        // without it, hence the three bytes cut off here.
        EXPECT_EQ(PropertyList::isSafeToParse(c.bytes.startsWith("\xEF\xBB\xBF") ? c.bytes.mid(3) : c.bytes), c.read);
        EXPECT_EQ(PropertyList::parse(c.bytes).has_value(), c.read);
    }
}

TEST(PropertyListTest, WritesFilesAtomicallyAndKeepsTheOldFileOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.plist"));
    ASSERT_TRUE(PropertyList::writeFileAtomically(path, sampleValues()));
    // A failed read becomes an empty map through value_or, so it shows up as a mismatch with the
    // sample instead of an access to an empty optional.
    ASSERT_EQ(PropertyList::readFile(path).value_or(QVariant()).toMap(), sampleValues());

    // A QPoint has no property list form, so this write must fail and leave the first file's
    // contents in place.
    EXPECT_FALSE(PropertyList::writeFileAtomically(path, QVariant(QPoint(1, 1))));
    EXPECT_EQ(PropertyList::readFile(path).value_or(QVariant()).toMap(), sampleValues());
    // Hidden files are listed too, so a temporary file left behind by either write would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("values.plist") });
    EXPECT_FALSE(PropertyList::readFile(dir.filePath(QStringLiteral("missing.plist"))).has_value());
}

} // namespace

#include "tests/platform/core/DatePlistFixture.h"

namespace {

// The library keeps dates as 32-bit seconds since 2001 and cuts anything else to some other date.
// Such dates are refused when read: read back they would turn into 1932 (or 2001), and the writer
// could not write them, so the whole file could never be saved again.
TEST(PropertyListDates, DatesOutsideWhatTheWriterKeepsAreRefusedOnRead)
{
    // The accepted range is that of a signed 32-bit integer, so 2147483648 and -2147483649 are the
    // first whole seconds beyond each end. NaN and the infinities need their own cases because
    // they have no integer form at all.
    const double refused[]
        = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), 1e47, 2.04e47, -1e47, 2147483648.0, -2147483649.0 };
    for (const double seconds : refused) {
        const QByteArray file = binaryPlistWithDate(seconds);
        // Guards the fixture: a malformed file would be refused as well, and the test would then
        // pass for the wrong reason.
        ASSERT_EQ(file.size(), 155);
        EXPECT_FALSE(PropertyList::parse(file).has_value()) << seconds;
    }
    // The ends of the range, fractions included, read back as the same instant and write back.
    const struct {
        // The seconds count from 2001 and the expected milliseconds from 1970, and 978307200
        // seconds lie between the two. For example, 725760000 + 978307200 = 1704067200, the start
        // of 2024. The value -0.25 must give 250 ms before 2001, and 2147483647.5 shows that a
        // fraction past the last whole second is still kept.
        double seconds;
        qint64 msecsSince1970;
    } kept[] = {
        { -2147483648.0, (-2147483648LL + 978307200LL) * 1000 },
        { 2147483647.5, (2147483647LL + 978307200LL) * 1000 + 500 },
        { -0.25, 978307200LL * 1000 - 250 },
        { 725760000.0, 1704067200LL * 1000 },
    };
    for (const auto& k : kept) {
        const auto value = PropertyList::parse(binaryPlistWithDate(k.seconds));
        ASSERT_TRUE(value.has_value()) << k.seconds;
        const QDateTime when = value->toMap().value(QStringLiteral("when")).toDateTime();
        EXPECT_EQ(when.toMSecsSinceEpoch(), k.msecsSince1970) << k.seconds;
        // Whatever is accepted on reading must also be writable in both formats, or a file that
        // was read could not be saved.
        for (const auto format : { PropertyList::Format::Binary, PropertyList::Format::Xml })
            EXPECT_FALSE(PropertyList::serialize(*value, format).isEmpty()) << k.seconds;
    }

    const auto xmlWithDate = [](const char* date) {
        return QByteArray("<plist><dict><key>when</key><date>") + date + "</date></dict></plist>";
    };
    // The XML reader keeps the same limits. The last second that fits is 2147483647 after the
    // start of 2001, which is 2069-01-19T03:14:07Z, the date accepted below.
    for (const char* date :
        { "9999-12-31T00:00:00Z", "0001-01-01T00:00:00Z", "2070-01-01T00:00:00Z", "1900-01-01T00:00:00Z" })
        EXPECT_FALSE(PropertyList::parse(xmlWithDate(date)).has_value()) << date;
    const auto inRange = PropertyList::parse(xmlWithDate("2069-01-19T03:14:07Z"));
    ASSERT_TRUE(inRange.has_value());
    EXPECT_EQ(inRange->toMap().value(QStringLiteral("when")).toDateTime(),
        QDateTime(QDate(2069, 1, 19), QTime(3, 14, 7), QTimeZone::utc()));
}

TEST(PropertyListDates, XmlKeepsTheSecondOfDatesBefore2001)
{
    // The XML form has whole seconds: a date just before 2001 must not move to the next second.
    const QDateTime before(QDate(2000, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc());
    // The date lies 0.001 s before 2001. Cutting -0.001 toward zero gives 0, which is already
    // 2001; rounding down gives -1, the second 23:59:59 expected here.
    const auto back
        = PropertyList::parse(PropertyList::serialize(QVariantList { before }, PropertyList::Format::Xml));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toList().value(0).toDateTime(),
        QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59), QTimeZone::utc()));
}

TEST(PropertyListDates, NormalizedGivesWhatAReadGivesBack)
{
    // Each value starts in a type or zone that a read does not return, apart from the data and the
    // flag. The date is 07:08:09.010 at one hour east of UTC, so it must come out as 06:08:09.010
    // UTC.
    const QVariantMap written { { QStringLiteral("int"), 3 }, { QStringLiteral("uint"), 7u },
        { QStringLiteral("float"), 1.5f }, { QStringLiteral("strings"), QStringList { "a", "b" } },
        { QStringLiteral("hash"), QVariantHash { { "k", short(2) } } },
        { QStringLiteral("date"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), QTimeZone(3600)) },
        { QStringLiteral("data"), QByteArray("\x01\x02", 2) }, { QStringLiteral("flag"), true } };
    const QVariant normalized = PropertyList::normalized(written);
    // The binary form is the yardstick because it keeps the 10 ms of the date, which XML would
    // drop.
    const auto read = PropertyList::parse(PropertyList::serialize(written, PropertyList::Format::Binary));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(normalized, *read);
    const QVariantMap map = normalized.toMap();
    // The types are checked one by one, since the comparison above would accept an int 3 for a
    // qlonglong 3.
    EXPECT_EQ(map.value(QStringLiteral("int")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value(QStringLiteral("float")).typeId(), QMetaType::Double);
    EXPECT_EQ(map.value(QStringLiteral("strings")).typeId(), QMetaType::QVariantList);
    EXPECT_EQ(map.value(QStringLiteral("hash")).typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(map.value(QStringLiteral("date")).toDateTime().timeSpec(), Qt::UTC);

    // normalized must refuse what serialize refuses, including a NUL in a key and a date after
    // 2069. The invalid QVariant it returns is distinct from an empty map or string.
    for (const QVariant& refused : { QVariant(QPoint(1, 2)), QVariant(QString(QChar(0))),
             QVariant(QDateTime(QDate(2100, 1, 1), QTime(0, 0), QTimeZone::utc())),
             QVariant(QVariantMap { { QString(QChar(0)), 1 } }),
             QVariant::fromValue(std::numeric_limits<qulonglong>::max()) })
        EXPECT_FALSE(PropertyList::normalized(refused).isValid()) << refused.typeName();
}

} // namespace
