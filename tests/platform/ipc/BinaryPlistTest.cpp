/*
 * Checks that property lists survive encoding and decoding, and that damaged or too deeply nested
 * ones are refused. One test sends a value with many types through BinaryPlist and through
 * PropertyList in both directions, so an error shared by our encoder and decoder would still show.
 * The other starts from small valid files, changes single bytes at known places, and adds nested
 * arrays built by hand. A refusal shows as no value from decode and as empty bytes from encode.
 */
#include "platform/ipc/BinaryPlist.h"
#include "platform/core/PropertyList.h"

#include <QDateTime>
#include <QPointF>
#include <QtEndian>
#include <gtest/gtest.h>

using platform::BinaryPlist;
using platform::PropertyList;

namespace {

QVariant sample()
{
    QVariantList many;
    for (int i = 0; i < 300; ++i) // more than 255 objects: two-byte references
        many.append(QVariantMap {
            { QStringLiteral("title"), QStringLiteral("Event %1").arg(i % 7) }, { QStringLiteral("n"), i } });
    return QVariantMap {
        { QStringLiteral("reply"), many },
        { QStringLiteral("text"), QStringLiteral("Zürich – 東京 😀") },
        { QStringLiteral("empty"), QString() },
        { QStringLiteral("numbers"), QVariantList { qlonglong(-5), qlonglong(1) << 40, 0.25, -1e300 } },
        { QStringLiteral("flags"), QVariantList { true, false } },
        { QStringLiteral("data"), QByteArray("\x00\x01\xff", 3) },
        { QStringLiteral("date"), QDateTime(QDate(2024, 3, 5), QTime(12, 30), Qt::UTC) },
        { QStringLiteral("long"), QString(40, QLatin1Char('x')) },
    };
}

// Arrays inside arrays, `depth` levels, written by hand (our encoder refuses to write it).
QByteArray deeplyNested(int depth)
{
    // Objects are written from the inside out: object 0 is an empty array, and each later one is
    // an array whose one reference names the object before it.
    QByteArray bytes("bplist00");
    QByteArray offsets;
    for (int i = 0; i < depth; ++i) {
        // Taken before the object is appended, so it is where the object starts. One byte is
        // enough up to depth 125; at 100 the last object starts at 205.
        offsets.append(char(bytes.size()));
        if (i == 0) {
            bytes.append(char(0xA0));
        } else {
            bytes.append(char(0xA1));
            bytes.append(char(i - 1));
        }
    }
    const int tableOffset = int(bytes.size());
    bytes.append(offsets);
    // The numbers in the trailer are big-endian. Bytes 6 and 7 give the sizes of offsets and
    // references, then come the object count, the top object (the outermost array, written last)
    // and the start of the offset table.
    QByteArray trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    qToBigEndian<quint64>(quint64(depth), trailer.data() + 8);
    qToBigEndian<quint64>(quint64(depth - 1), trailer.data() + 16);
    qToBigEndian<quint64>(quint64(tableOffset), trailer.data() + 24);
    return bytes + trailer;
}

} // namespace

TEST(BinaryPlist, RoundTripsAndSpeaksTheCommonFormat)
{
    const QVariant value = sample();
    const QByteArray ours = BinaryPlist::encode(value);
    ASSERT_TRUE(ours.startsWith("bplist00"));
    EXPECT_EQ(BinaryPlist::decode(ours), value);
    // Any property-list reader reads ours, and we read theirs.
    EXPECT_EQ(PropertyList::parse(ours), value);
    EXPECT_EQ(BinaryPlist::decode(PropertyList::serialize(value, PropertyList::Format::Binary)), value);
    // A point has no property-list form, so the encoder gives nothing.
    EXPECT_TRUE(BinaryPlist::encode(QVariant::fromValue(QPointF(1, 2))).isEmpty());
}

TEST(BinaryPlist, RefusesDamagedInput)
{
    const QByteArray good
        = BinaryPlist::encode(QVariantMap { { QStringLiteral("a"), QVariantList { 1, 2 } } });
    ASSERT_TRUE(BinaryPlist::decode(good));
    const auto patched = [&](qsizetype at, char byte) {
        QByteArray bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    // The trailer is the last 32 bytes, so trailer + 23 and trailer + 31 are the low bytes of the
    // top object and the table offset.
    const qsizetype trailer = good.size() - 32;
    // An array that holds itself.
    QByteArray cycle = BinaryPlist::encode(QVariantList { QVariantList {} });
    // Objects: [0] inner empty array, [1] outer array with one reference to 0; point it at itself.
    cycle[9 + 1] = 1;
    QVariant nested = QVariantList {};
    for (int i = 0; i < 100; ++i)
        nested = QVariantList { nested };
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "header only", QByteArray("bplist00") },
        { "truncated", good.left(good.size() - 1) },
        { "bad offset size", patched(trailer + 6, 3) },
        { "top object out of range", patched(trailer + 23, 100) },
        { "table offset past the end", patched(trailer + 31, char(0xff)) },
        { "unknown marker", patched(8, char(0x70)) },
        { "cycle", cycle },
        { "too deep", deeplyNested(100) },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(BinaryPlist::decode(c.bytes)) << c.name;
    // Shows that depth, and not the handmade layout, is why 100 levels are refused.
    EXPECT_TRUE(BinaryPlist::decode(deeplyNested(40))); // the same shape, shallow enough
    EXPECT_TRUE(BinaryPlist::encode(nested).isEmpty()); // nor do we write what we would refuse
}
