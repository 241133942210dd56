#include "platform/core/Zlib.h"

#include <cstddef>
#include <cstdint>

// Inflates arbitrary bytes; an empty input must give an empty output, and what inflates must
// deflate and inflate back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto inflated = platform::Zlib::zlibInflate(bytes);
    if (size == 0 && (!inflated || !inflated->isEmpty()))
        __builtin_trap();
    if (inflated && platform::Zlib::zlibInflate(platform::Zlib::deflate(*inflated)) != inflated)
        __builtin_trap();
    return 0;
}
