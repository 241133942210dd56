#include "platform/core/KeyedArchive.h"

#include <cstddef>
#include <cstdint>

// Decodes arbitrary bytes as a keyed archive; what decodes must encode and decode again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto value = platform::KeyedArchive::decode(bytes)) {
        const QByteArray again = platform::KeyedArchive::encode(*value);
        if (again.isEmpty() || !platform::KeyedArchive::decode(again))
            __builtin_trap();
    }
    return 0;
}
