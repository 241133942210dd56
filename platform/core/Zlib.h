#pragma once

#include <QByteArray>
#include <optional>

namespace platform {

// zlib streams (zlib format: header, deflate data, Adler-32 check), as the bundled data files
// are stored.
class Zlib {
public:
    // The inflated content of one complete zlib stream. Empty input gives empty output; a
    // damaged, truncated or non-zlib input gives nothing. Bytes after the end of the stream are
    // ignored.
    static std::optional<QByteArray> zlibInflate(const QByteArray& data);

    // The program itself never compresses; this exists for the data generators and the tests.
    static QByteArray deflate(const QByteArray& data, int level = 9);
};

} // namespace platform
