#pragma once

#include <QByteArray>
#include <optional>

namespace clockwidgets {

// The block stream of the platform's LZ4 data compression: blocks "bv41" (decoded size, encoded
// size, both 32-bit little-endian, then an LZ4 block), "bv4-" (size, then the bytes stored) and
// the end mark "bv4$". Every block stands alone.
class BlockLz4 {
public:
    static QByteArray compress(const QByteArray& data);
    // None for any damage: an unknown mark, a size beyond the input or over maximumOutput, a
    // block that does not decode to its declared size, or a missing end mark.
    static std::optional<QByteArray> decompress(const QByteArray& stream, qint64 maximumOutput);
};

} // namespace clockwidgets
