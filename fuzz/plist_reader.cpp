#include "platform/core/PropertyList.h"

#include <cstddef>
#include <cstdint>

// Parses arbitrary bytes as a property list and writes whatever was read back out in both forms.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto value = platform::PropertyList::parse(bytes)) {
        const QByteArray xml = platform::PropertyList::serialize(*value, platform::PropertyList::Format::Xml);
        const QByteArray binary
            = platform::PropertyList::serialize(*value, platform::PropertyList::Format::Binary);
        (void)platform::PropertyList::parse(xml);
        (void)platform::PropertyList::parse(binary);
    }
    return 0;
}
