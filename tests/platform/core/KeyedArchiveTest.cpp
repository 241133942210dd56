/*
 * Checks the keyed archive format in both directions. Values are encoded and decoded again in both
 * property list formats, and archives written by hand as XML feed the decoder forms and faults
 * that the encoder would not give. The hand-made ones are put together from small helpers for
 * references, class entries and the outer frame. In them objects refer to each other by position,
 * so their order in the text is part of the data.
 */
#include "platform/core/KeyedArchive.h"

#include <QDateTime>
#include <QPoint>
#include <gtest/gtest.h>
#include <limits>

using platform::AttributedString;
using platform::KeyedArchive;
using platform::PropertyList;

namespace {

// The XML form of a reference to another object: a dictionary with the single key CF$UID, whose
// number is an index into "$objects". UID 0 is the "$null" entry.
QString uid(int n)
{
    return QStringLiteral("<dict><key>CF$UID</key><integer>%1</integer></dict>").arg(n);
}

// The class description that an object's "$class" refers to. The one argument fills both %1
// markers, so the class name also leads its own list of classes.
QString classEntry(const QString& name)
{
    return QStringLiteral(
        "<dict><key>$classname</key><string>%1</string>"
        "<key>$classes</key><array><string>%1</string><string>NSObject</string></array></dict>")
        .arg(name);
}

// A hand-made archive: `objects` follows "$null" in "$objects", so the first of them is UID 1.
QByteArray archive(const QString& objects, int root = 1,
    const QString& archiver = QStringLiteral("NSKeyedArchiver"), int version = 100000)
{
    // The references and objects are put in last and by one arg() call, which does not search
    // inserted text for further markers. With separate calls, a "%4" or similar inside an earlier
    // argument would be replaced as well.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                          "<key>$archiver</key><string>%1</string>"
                          "<key>$version</key><integer>%2</integer>"
                          "<key>$top</key><dict><key>root</key>%3</dict>"
                          "<key>$objects</key><array><string>$null</string>%4</array>"
                          "</dict></plist>")
        .arg(archiver)
        .arg(version)
        .arg(uid(root), objects)
        .toUtf8();
}

// An attributed string whose runs cover it without a gap, counted in UTF-16 units: "Time " is 0 to
// 4, the globe 5 and 6, " zones" 7 to 12 and " here" 13 to 17, 18 units in all. The globe's run
// has no attributes but still has to be listed.
AttributedString styled()
{
    const QVariantMap bold { { QStringLiteral("weight"), qlonglong(700) } };
    const QVariantMap link { { QStringLiteral("link"), QStringLiteral("https://example.org") },
        { QStringLiteral("raw"), QByteArray("\x01\x02", 2) } };
    AttributedString text;
    text.string = QStringLiteral("Time 🌍 zones here"); // the globe takes two UTF-16 units
    text.runs = { { 0, 5, bold }, { 5, 2, {} }, { 7, 6, link }, { 13, 5, bold } };
    return text;
}

// Holds the kinds of value an archive can carry, with their awkward cases: the largest signed
// number, bytes including NUL, empty containers and an empty attributed string. The text "$null"
// must come back as a string and not be taken for the archive's own null entry, and "Zürich"
// appears twice, at two depths.
QVariantMap sample()
{
    AttributedString plain;
    plain.string = QStringLiteral("plain");
    plain.runs = { { 0, 5, { { QStringLiteral("size"), 12.5 } } } };
    return QVariantMap {
        { QStringLiteral("City"), QStringLiteral("Zürich") },
        { QStringLiteral("lat"), 47.37 },
        { QStringLiteral("count"), qlonglong(-12) },
        { QStringLiteral("big"), std::numeric_limits<qlonglong>::max() },
        { QStringLiteral("flag"), true },
        { QStringLiteral("blob"), QByteArray("\x00\xff", 2) },
        { QStringLiteral("null text"), QStringLiteral("$null") },
        { QStringLiteral("list"),
            QVariantList { QStringLiteral("Zürich"), QVariantList {}, QVariantMap {}, false } },
        { QStringLiteral("styled"), QVariant::fromValue(styled()) },
        { QStringLiteral("plain"), QVariant::fromValue(plain) },
        { QStringLiteral("empty"), QVariant::fromValue(AttributedString {}) },
    };
}

// Runs the round trip and the refusals once for XML and once for binary, as the two writers may
// differ in what they can hold.
class KeyedArchiveFormatTest : public ::testing::TestWithParam<PropertyList::Format> { };

TEST_P(KeyedArchiveFormatTest, RoundTripsEveryValueKind)
{
    const QByteArray bytes = KeyedArchive::encode(sample(), GetParam());
    ASSERT_FALSE(bytes.isEmpty());
    const auto back = KeyedArchive::decode(bytes);
    ASSERT_TRUE(back.has_value());
    const QVariantMap map = back->toMap();
    EXPECT_EQ(map, sample());
    EXPECT_EQ(map.value(QStringLiteral("styled")).value<AttributedString>(), styled());
    // QVariant compares numbers across types, so the map comparison above would also pass if the
    // count came back as a double or an int. The type is therefore checked by itself.
    EXPECT_EQ(map.value(QStringLiteral("count")).typeId(), QMetaType::LongLong);
}

// Encoding must fail with empty bytes instead of writing something that decode() would refuse or
// read back differently.
TEST_P(KeyedArchiveFormatTest, RefusesToEncodeWhatItCannotDecode)
{
    AttributedString gap = styled();
    // Without the globe's run, units 5 and 6 belong to no run.
    gap.runs.removeAt(1);
    AttributedString overlong = styled();
    // The last run now covers 13 to 18, one past the end of the 18 units.
    overlong.runs.last().length += 1;
    AttributedString foreignAttribute = styled();
    foreignAttribute.runs[0].attributes.insert(QStringLiteral("colour"), QPoint(1, 2));
    // Besides the spoiled strings, these are types with no place in the archive, at the top or
    // nested, an invalid value in a map, a number above the signed 64-bit maximum and text with a
    // NUL inside.
    const QVariant refused[] = {
        QVariant(QDateTime::currentDateTimeUtc()),
        QVariantList { QPoint(1, 1) },
        QVariantMap { { QStringLiteral("nothing"), QVariant() } },
        QVariant::fromValue(std::numeric_limits<qulonglong>::max()),
        QVariant::fromValue(gap),
        QVariant::fromValue(overlong),
        QVariant::fromValue(foreignAttribute),
        QVariant(QString(QStringLiteral("cut") + QChar(0) + QStringLiteral("here"))),
    };
    for (const QVariant& value : refused)
        EXPECT_TRUE(KeyedArchive::encode(value, GetParam()).isEmpty()) << value.typeName();
}

INSTANTIATE_TEST_SUITE_P(Formats, KeyedArchiveFormatTest,
    ::testing::Values(PropertyList::Format::Xml, PropertyList::Format::Binary),
    [](const auto& info) { return info.param == PropertyList::Format::Xml ? "Xml" : "Binary"; });

TEST(KeyedArchiveTest, WritesTheKeyedArchiverLayout)
{
    const QString xml = QString::fromUtf8(KeyedArchive::encode(
        QVariantMap { { QStringLiteral("k"), qlonglong(1) } }, PropertyList::Format::Xml));
    // Looks for the parts anywhere in the text, so neither their order nor their nesting is fixed
    // here; the hand-made archives below pin the structure.
    for (const char* part : { "<key>$archiver</key>", "<string>NSKeyedArchiver</string>",
             "<integer>100000</integer>", "<key>$top</key>", "<key>root</key>", "<key>CF$UID</key>",
             "<string>$null</string>", "<key>$classname</key>", "<string>NSDictionary</string>",
             "<key>NS.keys</key>", "<key>NS.objects</key>" })
        EXPECT_TRUE(xml.contains(QLatin1String(part))) << part;
}

// The numbers passed to uid() are the positions in the list below, so inserting or removing an
// object means renumbering the references to those after it. The two arrays of the first
// dictionary run in parallel: "name" belongs to object 7, "blob" to 9, "n" to 11 and "rich" to 12.
TEST(KeyedArchiveTest, ReadsTheMutableAndWrappedForms)
{
    // 1 dictionary, 2 its class, 3-6 keys, 7 mutable string, 8 its class, 9 mutable data, 10 its class,
    // 11 number, 12 attributed string, 13 its class, 14 text, 15 attribute table, 16 array class,
    // 17-18 attribute sets, 19 dictionary class, 20 run info, 21 key "w".
    const QString objects
        = QStringLiteral("<dict><key>$class</key>%1<key>NS.keys</key><array>%2%3%4%5</array>"
                         "<key>NS.objects</key><array>%6%7%8%9</array></dict>")
              .arg(uid(2), uid(3), uid(4), uid(5), uid(6), uid(7), uid(9), uid(11), uid(12))
        + classEntry(QStringLiteral("NSMutableDictionary"))
        + QStringLiteral("<string>name</string><string>blob</string>"
                         "<string>n</string><string>rich</string>")
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.string</key><string>Oslo</string></dict>")
              .arg(uid(8))
        + classEntry(QStringLiteral("NSMutableString"))
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.data</key><data>AQID</data></dict>").arg(uid(10))
        + classEntry(QStringLiteral("NSMutableData")) + QStringLiteral("<real>1.5</real>")
        + QStringLiteral("<dict><key>$class</key>%1<key>NSString</key>%2<key>NSAttributes</key>%3"
                         "<key>NSAttributeInfo</key>%4</dict>")
              .arg(uid(13), uid(14), uid(15), uid(20))
        + classEntry(QStringLiteral("NSMutableAttributedString")) + QStringLiteral("<string>abcdef</string>")
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%2%3</array></dict>")
              .arg(uid(16), uid(17), uid(18))
        + classEntry(QStringLiteral("NSArray"))
        + QStringLiteral(
            "<dict><key>$class</key>%1<key>NS.keys</key><array/><key>NS.objects</key><array/></dict>")
              .arg(uid(19))
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.keys</key><array>%2</array><key>NS.objects</key>"
                         "<array>%3</array></dict>")
              .arg(uid(19), uid(21), uid(11))
        + classEntry(QStringLiteral("NSDictionary"))
        + QStringLiteral("<data>AgAEAQ==</data>") // runs: 2 units of set 0, 4 units of set 1
        + QStringLiteral("<string>w</string>");
    const auto value = KeyedArchive::decode(archive(objects));
    ASSERT_TRUE(value.has_value());
    const QVariantMap map = value->toMap();
    EXPECT_EQ(map.value(QStringLiteral("name")), QStringLiteral("Oslo"));
    EXPECT_EQ(map.value(QStringLiteral("blob")), QByteArray("\x01\x02\x03"));
    // Object 11 is referred to twice, here and as the value of "w" in the second attribute set, so
    // a shared object must decode in both places.
    EXPECT_EQ(map.value(QStringLiteral("n")), 1.5);
    AttributedString expected;
    expected.string = QStringLiteral("abcdef");
    // Run starts are not stored but add up from the lengths: the first run takes 2 units from 0,
    // the next takes 4 from 2, and together they cover the 6 units of the text.
    expected.runs = { { 0, 2, {} }, { 2, 4, { { QStringLiteral("w"), 1.5 } } } };
    EXPECT_EQ(map.value(QStringLiteral("rich")).value<AttributedString>(), expected);
}

// Each case holds one fault, and decode() must refuse the whole archive rather than return the
// part it could read.
TEST(KeyedArchiveTest, RefusesForeignClassesAndMalformedGraphs)
{
    const QString array = classEntry(QStringLiteral("NSArray"));
    const QString attributed = classEntry(QStringLiteral("NSAttributedString"));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // In the array that holds itself the markers are %1 and %3. arg() with several arguments hands
    // them out by rising marker number, so %3 gets the second one, uid(1), which is the array
    // itself. Without a check for such loops, decoding it would never end.
    const Case cases[] = {
        { "a foreign class",
            archive(
                QStringLiteral("<dict><key>$class</key>%1<key>NS.time</key><real>1</real></dict>").arg(uid(2))
                + classEntry(QStringLiteral("NSDate"))) },
        { "a foreign class inside an array",
            archive(QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%2</array></dict>")
                        .arg(uid(2), uid(3))
                + array
                + QStringLiteral("<dict><key>$class</key>%1<key>NS.relative</key><string>x</string></dict>")
                      .arg(uid(4))
                + classEntry(QStringLiteral("NSURL"))) },
        { "an object without class", archive(QStringLiteral("<dict><key>NS.objects</key><array/></dict>")) },
        { "a class description as a value", archive(array) },
        { "an array holding itself",
            archive(QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%3</array></dict>")
                        .arg(uid(2), uid(1))
                + array) },
        { "a reference past the objects",
            archive(QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%2</array></dict>")
                        .arg(uid(2), uid(99))
                + array) },
        { "a nil element",
            archive(QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%2</array></dict>")
                        .arg(uid(2), uid(0))
                + array) },
        { "a root past the objects", archive(QStringLiteral("<string>x</string>"), 5) },
        { "a number key",
            archive(QStringLiteral("<dict><key>$class</key>%1<key>NS.keys</key><array>%2</array>"
                                   "<key>NS.objects</key><array>%2</array></dict>")
                        .arg(uid(2), uid(3))
                + classEntry(QStringLiteral("NSDictionary")) + QStringLiteral("<integer>1</integer>")) },
        { "keys and objects of different counts",
            archive(QStringLiteral("<dict><key>$class</key>%1<key>NS.keys</key><array>%2</array>"
                                   "<key>NS.objects</key><array/></dict>")
                        .arg(uid(2), uid(3))
                + classEntry(QStringLiteral("NSDictionary")) + QStringLiteral("<string>k</string>")) },
        { "runs past the string",
            archive(QStringLiteral("<dict><key>$class</key>%1<key>NSString</key>%2<key>NSAttributes</key>%3"
                                   "<key>NSAttributeInfo</key>%4</dict>")
                        .arg(uid(2), uid(3), uid(4), uid(7))
                + attributed + QStringLiteral("<string>ab</string>")
                + QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%2</array></dict>")
                      .arg(uid(5), uid(6))
                + array
                + QStringLiteral(
                    "<dict><key>$class</key>%1<key>NS.keys</key><array/><key>NS.objects</key><array/></dict>")
                      .arg(uid(8))
                + QStringLiteral("<data>AwA=</data>") + classEntry(QStringLiteral("NSDictionary"))) },
        { "a run naming a missing attribute set",
            archive(QStringLiteral("<dict><key>$class</key>%1<key>NSString</key>%2<key>NSAttributes</key>%3"
                                   "<key>NSAttributeInfo</key>%4</dict>")
                        .arg(uid(2), uid(3), uid(4), uid(7))
                + attributed + QStringLiteral("<string>ab</string>")
                + QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%2</array></dict>")
                      .arg(uid(5), uid(6))
                + array
                + QStringLiteral(
                    "<dict><key>$class</key>%1<key>NS.keys</key><array/><key>NS.objects</key><array/></dict>")
                      .arg(uid(8))
                + QStringLiteral("<data>AgE=</data>") + classEntry(QStringLiteral("NSDictionary"))) },
        { "another archiver",
            archive(QStringLiteral("<string>x</string>"), 1, QStringLiteral("NSArchiver")) },
        { "another version",
            archive(QStringLiteral("<string>x</string>"), 1, QStringLiteral("NSKeyedArchiver"), 99) },
        { "a plain property list",
            PropertyList::serialize(QVariantMap { { QStringLiteral("a"), qlonglong(1) } }) },
        { "a NUL inside a string", archive(QStringLiteral("<string>a&#0;b</string>")) },
        { "no property list", QByteArray("garbage") },
        { "nothing", QByteArray() },
    };
    // The control case: the same frame with a plain string decodes, so the refusals below come
    // from what each case changes and not from the helper.
    EXPECT_TRUE(KeyedArchive::decode(archive(QStringLiteral("<string>x</string>"))).has_value());
    for (const Case& c : cases)
        EXPECT_FALSE(KeyedArchive::decode(c.bytes).has_value()) << c.what;
}

TEST(KeyedArchiveTest, RefusesDeepNestingAndExponentialSharing)
{
    // Arrays nested one level deeper than allowed, each holding the next.
    const QString array = classEntry(QStringLiteral("NSArray"));
    // Builds `levels` arrays around one leaf, each holding the object before it once or twice. For
    // 2 levels, UID 3 holds the leaf at UID 2, UID 4 holds UID 3, and the root is UID 4.
    auto chain = [&](int levels, bool twice) {
        QString objects = array + QStringLiteral("<string>leaf</string>");
        // UID 1 is the class, 2 the leaf; array n (UID n + 2) holds the object before it.
        for (int n = 1; n <= levels; ++n) {
            // Array n has UID n + 2, so the object before it is n + 1; for n = 1 that is the leaf.
            const QString previous = uid(n + 1);
            objects
                += QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%2%3</array></dict>")
                       .arg(uid(1), previous, twice ? previous : QString());
        }
        // The root is the outermost array, the last object added.
        return archive(objects, levels + 2);
    };
    // The limit is inclusive: exactly maxDepth arrays around the leaf still decode, and one more
    // is refused.
    EXPECT_TRUE(KeyedArchive::decode(chain(KeyedArchive::maxDepth, false)).has_value());
    EXPECT_FALSE(KeyedArchive::decode(chain(KeyedArchive::maxDepth + 1, false)).has_value());
    // Sharing is fine while the unfolded tree stays small; 2^60 leaves are refused.
    EXPECT_TRUE(KeyedArchive::decode(chain(10, true)).has_value());
    // Held twice at each level, 10 levels unfold to 1,024 leaves. 60 levels need just 62 objects
    // after "$null", so the number of objects or the size of the archive cannot serve as the
    // limit; the unfolded values have to be counted while decoding.
    EXPECT_FALSE(KeyedArchive::decode(chain(60, true)).has_value());
}

} // namespace
