#include "platform/core/KeyedArchive.h"

#include <cstddef>
#include <cstdint>

// Decodes arbitrary bytes as a keyed archive; what decodes must encode, decode again, and encode
// to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto value = platform::KeyedArchive::decode(bytes)) {
        const QByteArray again = platform::KeyedArchive::encode(*value);
        if (again.isEmpty())
            __builtin_trap();
        const auto decoded = platform::KeyedArchive::decode(again);
        if (!decoded || platform::KeyedArchive::encode(*decoded) != again)
            __builtin_trap();
    }
    return 0;
}
