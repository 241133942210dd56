#include "platform/core/KeyedArchive.h"

#include <cstddef>
#include <cstdint>

// Decodes arbitrary bytes as a keyed archive; what decodes must encode and decode again to the same
// value. Values are compared through their XML archives: the binary writer may share equal objects
// or not from one run to the next, so its bytes are no measure of equality.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using platform::KeyedArchive;
    using platform::PropertyList;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto value = KeyedArchive::decode(bytes)) {
        const QByteArray again = KeyedArchive::encode(*value);
        if (again.isEmpty())
            __builtin_trap();
        const auto decoded = KeyedArchive::decode(again);
        if (!decoded
            || KeyedArchive::encode(*decoded, PropertyList::Format::Xml)
                != KeyedArchive::encode(*value, PropertyList::Format::Xml))
            __builtin_trap();
    }
    return 0;
}
