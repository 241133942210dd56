#include "platform/core/Zip.h"

#include <cstddef>
#include <cstdint>

// Reads the settings entry from arbitrary bytes taken as a zip archive.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::Zip::Error error = platform::Zip::Error::None;
    const auto entry
        = platform::Zip::readEntryFromData(bytes, QStringLiteral("com.korvane.zonavia.plist"), &error);
    if (entry.has_value() != (error == platform::Zip::Error::None)
        || (entry && entry->size() > platform::Zip::maxEntrySize))
        __builtin_trap();
    return 0;
}
