#include "platform/core/Zlib.h"

#include <limits>
#include <zlib.h>

namespace platform {

std::optional<QByteArray> Zlib::zlibInflate(const QByteArray& data)
{
    if (data.isEmpty())
        return QByteArray();
    if (data.size() > std::numeric_limits<uInt>::max() / 4)
        return std::nullopt;

    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;

    // Start at four times the input and double whenever the buffer fills: large streams (the city
    // database's megabytes) are then copied a few times at most, and untouched spare room costs
    // no memory pages.
    QByteArray output(data.size() * 4, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());

    int status = Z_OK;
    qsizetype produced = 0;
    for (;;) {
        if (produced == output.size()) {
            if (output.size() > std::numeric_limits<qsizetype>::max() / 4) {
                status = Z_MEM_ERROR;
                break;
            }
            output.resize(output.size() * 2);
        }
        const qsizetype room = qMin<qsizetype>(output.size() - produced, std::numeric_limits<uInt>::max());
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_SYNC_FLUSH);
        produced += room - static_cast<qsizetype>(stream.avail_out);
        if (status == Z_STREAM_END)
            break;
        // Z_BUF_ERROR with input left means the output was full; without input it is a truncation.
        if (status == Z_OK || (status == Z_BUF_ERROR && stream.avail_out == 0))
            continue;
        break;
    }
    const bool ended = inflateEnd(&stream) == Z_OK;
    if (status != Z_STREAM_END || !ended)
        return std::nullopt;
    output.truncate(produced);
    return output;
}

QByteArray Zlib::deflate(const QByteArray& data, int level)
{
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    QByteArray output(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(output.data()), &length,
            reinterpret_cast<const Bytef*>(data.constData()), static_cast<uLong>(data.size()), level)
        != Z_OK)
        return {};
    output.truncate(static_cast<qsizetype>(length));
    return output;
}

} // namespace platform
