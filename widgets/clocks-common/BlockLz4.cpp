/*
 * Packs bytes into marked blocks and unpacks them again. Every block opens with a four-byte mark
 * and its decoded length, little-endian; "bv41" adds the encoded length and LZ4 data, "bv4-" holds
 * the bytes as they are. "bv4$" ends the stream, and decompress gives none if the data stops
 * before it.
 */
#include "widgets/clocks-common/BlockLz4.h"

#include <QtEndian>
#include <lz4.h>

namespace clockwidgets {

namespace {

constexpr int blockSize = 64 * 1024;

void appendUInt32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray BlockLz4::compress(const QByteArray& data)
{
    QByteArray out;
    // Sized for the worst case of a full block, so one buffer serves all of them.
    QByteArray buffer(LZ4_compressBound(blockSize), Qt::Uninitialized);
    for (qsizetype offset = 0; offset < data.size(); offset += blockSize) {
        const int length = int(std::min<qsizetype>(blockSize, data.size() - offset));
        const int encoded
            = LZ4_compress_default(data.constData() + offset, buffer.data(), length, int(buffer.size()));
        // LZ4 returns 0 on failure. A block that would not shrink is stored raw too, which limits
        // its overhead to 8 bytes.
        if (encoded <= 0 || encoded >= length) {
            out.append("bv4-", 4);
            appendUInt32(out, quint32(length));
            out.append(data.constData() + offset, length);
            continue;
        }
        out.append("bv41", 4);
        appendUInt32(out, quint32(length));
        appendUInt32(out, quint32(encoded));
        out.append(buffer.constData(), encoded);
    }
    // Empty input produces just this mark, which decodes to an empty array.
    out.append("bv4$", 4);
    return out;
}

std::optional<QByteArray> BlockLz4::decompress(const QByteArray& stream, qint64 maximumOutput)
{
    QByteArray out;
    qsizetype position = 0;
    auto readUInt32 = [&](quint32& value) {
        if (stream.size() - position < 4)
            return false;
        value = qFromLittleEndian<quint32>(stream.constData() + position);
        position += 4;
        return true;
    };
    while (true) {
        if (stream.size() - position < 4)
            return std::nullopt;
        const QByteArray mark = stream.mid(position, 4);
        position += 4;
        if (mark == "bv4$")
            return out;
        quint32 decodedSize = 0;
        // The limit covers the total output and is tested before growing it: with a maximum of
        // 100000 and 65536 bytes written, a block of 40000 is refused.
        if (!readUInt32(decodedSize) || qint64(decodedSize) > maximumOutput - out.size()
            || decodedSize > INT_MAX)
            return std::nullopt;
        if (mark == "bv4-") {
            if (stream.size() - position < qsizetype(decodedSize))
                return std::nullopt;
            out.append(stream.constData() + position, decodedSize);
            position += decodedSize;
            continue;
        }
        if (mark != "bv41")
            return std::nullopt;
        quint32 encodedSize = 0;
        if (!readUInt32(encodedSize) || encodedSize > INT_MAX
            || stream.size() - position < qsizetype(encodedSize))
            return std::nullopt;
        const qsizetype start = out.size();
        out.resize(start + decodedSize);
        const int written = LZ4_decompress_safe(
            stream.constData() + position, out.data() + start, int(encodedSize), int(decodedSize));
        // Malformed data gives a negative result and short data a smaller one; accepting either
        // would leave unwritten bytes in the output.
        if (written != int(decodedSize))
            return std::nullopt;
        position += encodedSize;
    }
}

} // namespace clockwidgets
