#pragma once

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <plist/plist.h>
#include <vector>

namespace platform {

// Shared helpers of the libplist readers and writers.

struct PlistDeleter {
    void operator()(plist_t node) const
    {
        if (node)
            plist_free(node);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// The text of a string node; nothing for another kind of node, or when a NUL stands inside:
// the library's strings end at a NUL, so such a text could not be written back whole.
inline std::optional<QString> plistString(plist_t node)
{
    uint64_t length = 0;
    const char* value = plist_get_string_ptr(node, &length);
    if (!value || std::memchr(value, 0, size_t(length)))
        return std::nullopt;
    return QString::fromUtf8(value, qsizetype(length));
}

inline QByteArray plistData(plist_t node)
{
    char* value = nullptr;
    uint64_t length = 0;
    plist_get_data_val(node, &value, &length);
    QByteArray data(value ? value : "", value ? qsizetype(length) : 0);
    std::free(value);
    return data;
}

// The items of an array node. The library finds an item by index by walking the array, so every
// loop over a large array goes through this list instead.
inline std::vector<plist_t> plistArrayItems(plist_t array)
{
    std::vector<plist_t> items;
    plist_array_iter it = nullptr;
    plist_array_new_iter(array, &it);
    if (!it)
        return items;
    for (plist_t item = nullptr;;) {
        plist_array_next_item(array, it, &item);
        if (!item)
            break;
        items.push_back(item);
    }
    std::free(it);
    return items;
}

} // namespace platform
