#include "platform/core/PropertyList.h"

#include <QVariant>
#include <cstddef>
#include <cstdint>

namespace {

using platform::PropertyList;

// Levels of arrays and dictionaries, counted without recursion's help from the value itself
// being bounded: the reader promised that.
int nesting(const QVariant& value)
{
    int deepest = 0;
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : value.toList())
            deepest = std::max(deepest, 1 + nesting(item));
    } else if (value.typeId() == QMetaType::QVariantMap) {
        for (const QVariant& item : value.toMap())
            deepest = std::max(deepest, 1 + nesting(item));
    }
    return deepest;
}

} // namespace

// The settings file in its binary form: every input is read as a binary property list (the
// header is put in front when missing), through the checks that run before the property-list
// library sees the bytes. Whatever is read is a dictionary-or-other value of bounded nesting.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.startsWith("bplist00"))
        bytes.prepend("bplist00");
    const auto value = PropertyList::parse(bytes);
    if (value && nesting(*value) > 512)
        __builtin_trap();
    return 0;
}
