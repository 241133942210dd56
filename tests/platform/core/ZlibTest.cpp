/*
 * Checks that inflating gives back what was deflated, and that it answers with an empty optional
 * for input that is damaged, cut short or in another format. Empty input and bytes after the end
 * of a stream are the two exceptions that still count as success.
 */
#include "platform/core/Zlib.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using platform::Zlib;

namespace {

// Numbers mixed with a repeated word compress well without being uniform, and the fixed seed keeps
// the bytes the same in every run. The last piece may overshoot, hence the cut to the exact size.
QByteArray sampleText(int size)
{
    QByteArray text;
    QRandomGenerator random(7);
    while (text.size() < size)
        text += QByteArray::number(random.bounded(1000)) + (random.bounded(3) ? " city " : "\n");
    return text.left(size);
}

TEST(ZlibTest, InflatesCompleteStreamsOfAnySize)
{
    // Highly compressible data makes the output outgrow its first buffer many times over.
    for (const QByteArray& original :
        { QByteArray("x"), sampleText(100), sampleText(200000), QByteArray(1 << 20, 'a') }) {
        const QByteArray stream = Zlib::deflate(original);
        ASSERT_FALSE(stream.isEmpty());
        const auto inflated = Zlib::zlibInflate(stream);
        ASSERT_TRUE(inflated.has_value()) << original.size();
        EXPECT_EQ(*inflated, original);
    }
}

TEST(ZlibTest, EmptyInGivesEmptyOut)
{
    const auto inflated = Zlib::zlibInflate(QByteArray());
    ASSERT_TRUE(inflated.has_value());
    EXPECT_TRUE(inflated->isEmpty());
    // A stream of nothing is not the same as no stream.
    EXPECT_EQ(Zlib::zlibInflate(Zlib::deflate(QByteArray())), QByteArray());
}

TEST(ZlibTest, GivesNothingForDamagedTruncatedOrForeignInput)
{
    const QByteArray stream = Zlib::deflate(sampleText(5000));
    QByteArray flippedBody = stream;
    // XOR with a nonzero value is certain to change the byte, whatever it was.
    flippedBody[stream.size() / 2] = char(flippedBody[stream.size() / 2] ^ 0x55);
    QByteArray badChecksum = stream;
    // The stream's last byte belongs to its checksum, so the data inflate whole and only the final
    // comparison can fail.
    badChecksum[stream.size() - 1] = char(badChecksum[stream.size() - 1] ^ 1);
    QByteArray rawDeflate = stream.mid(2); // no zlib header
    const QByteArray inputs[] = {
        stream.left(stream.size() - 1), // checksum cut short
        stream.left(stream.size() / 2), stream.left(2), flippedBody, badChecksum, rawDeflate,
        QByteArray("plain text, not compressed"),
        QByteArray::fromHex("1f8b0800000000000003"), // a gzip header
    };
    for (const QByteArray& input : inputs)
        EXPECT_FALSE(Zlib::zlibInflate(input).has_value()) << input.left(16).toHex().toStdString();
}

TEST(ZlibTest, IgnoresBytesAfterTheEndOfTheStream)
{
    const QByteArray original = sampleText(300);
    EXPECT_EQ(Zlib::zlibInflate(Zlib::deflate(original) + "trailing"), original);
}

} // namespace
