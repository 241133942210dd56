#include "platform/core/PropertyList.h"

#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using platform::PropertyList;

// Levels of arrays and dictionaries, walked with a stack of our own: the value may be anything the
// reader let through.
int nesting(const QVariant& top)
{
    int deepest = 0;
    std::vector<std::pair<QVariant, int>> stack { { top, 0 } };
    while (!stack.empty()) {
        auto [value, depth] = std::move(stack.back());
        stack.pop_back();
        deepest = std::max(deepest, depth);
        if (value.typeId() == QMetaType::QVariantList) {
            for (const QVariant& item : value.toList())
                stack.emplace_back(item, depth + 1);
        } else if (value.typeId() == QMetaType::QVariantMap) {
            for (const QVariant& item : value.toMap())
                stack.emplace_back(item, depth + 1);
        }
    }
    return deepest;
}

} // namespace

// The settings file and the calendar consent file in their XML form: every input is read as an
// XML property list (the <plist> element is put around it when it does not start with markup),
// through the nesting and size checks that run before the property-list library sees the bytes.
// What the checks let through must not crash the library, and what is read is nested no deeper
// than the readers accept; the same bytes after a byte-order mark read the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.startsWith("bplist"))
        return 0;
    if (!bytes.startsWith('<'))
        bytes = "<plist version=\"1.0\">" + bytes + "</plist>";
    const auto value = PropertyList::parse(bytes);
    if (value && nesting(*value) > 512)
        __builtin_trap();
    if (value.has_value() != PropertyList::parse("\xEF\xBB\xBF" + bytes).has_value())
        __builtin_trap();
    return 0;
}
