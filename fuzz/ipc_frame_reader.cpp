// Bytes from a peer of a local service: cut into frames in chunks of varying size, each message
// checked as the services check requests. Nothing may crash, hang or grow without bound.
#include "platform/ipc/Frame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks how the stream is split, as a socket would deliver it.
    const size_t chunk = size_t(data[0] % 64) + 1;
    ++data;
    --size;
    platform::FrameReader reader(64 * 1024);
    for (size_t offset = 0; offset < size; offset += chunk) {
        const size_t length = offset + chunk > size ? size - offset : chunk;
        reader.append(QByteArray(reinterpret_cast<const char*>(data + offset), qsizetype(length)));
        for (;;) {
            QVariantMap message;
            const platform::FrameReader::Status status = reader.next(&message);
            if (status == platform::FrameReader::Status::NeedMore)
                break;
            if (status == platform::FrameReader::Status::Oversized)
                return 0; // the service hangs up here
            if (status != platform::FrameReader::Status::Message)
                continue;
            (void)platform::FrameArgs::string(message.value(QStringLiteral("op")));
            const QVariantList args = message.value(QStringLiteral("args")).toList();
            for (const QVariant& arg : args) {
                (void)platform::FrameArgs::number(arg);
                (void)platform::FrameArgs::stringList(arg);
            }
            // What was read must be writable again.
            (void)platform::Frame::encode(message, 64 * 1024);
        }
    }
    return 0;
}
