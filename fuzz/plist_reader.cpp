#include "platform/core/PropertyList.h"

#include <QDateTime>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using platform::PropertyList;

// Property-list equality: reals bit for bit (so NaN equals itself), dates to the millisecond, or
// to the second when the form written keeps no fractions (XML).
bool samePlist(const QVariant& a, const QVariant& b, bool wholeSeconds)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y));
    }
    case QMetaType::QDateTime: {
        const qint64 x = a.toDateTime().toMSecsSinceEpoch(), y = b.toDateTime().toMSecsSinceEpoch();
        return wholeSeconds ? std::floor(x / 1000.0) == std::floor(y / 1000.0) : x == y;
    }
    case QMetaType::QVariantList: {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (qsizetype i = 0; i < la.size(); ++i) {
            if (!samePlist(la.at(i), lb.at(i), wholeSeconds))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap ma = a.toMap(), mb = b.toMap();
        if (ma.size() != mb.size())
            return false;
        for (auto it = ma.cbegin(), jt = mb.cbegin(); it != ma.cend(); ++it, ++jt) {
            if (it.key() != jt.key() || !samePlist(it.value(), jt.value(), wholeSeconds))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace

// Parses arbitrary bytes as a property list. Whatever is read must be writable in both forms, and
// each written form must read back to the same value: a value that reads but cannot be written
// back would stop every later save of a settings file holding it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto value = PropertyList::parse(bytes);
    if (!value)
        return 0;
    for (const PropertyList::Format format : { PropertyList::Format::Xml, PropertyList::Format::Binary }) {
        const QByteArray written = PropertyList::serialize(*value, format);
        if (written.isEmpty())
            __builtin_trap();
        const auto again = PropertyList::parse(written);
        if (!again || !samePlist(*value, *again, format == PropertyList::Format::Xml))
            __builtin_trap();
    }
    return 0;
}
