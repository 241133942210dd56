#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

namespace platform {

// A binary property list ("bplist00") codec for the frames of the local services, written for
// speed and for bytes from an untrusted peer. Values follow PropertyList's mapping: qlonglong,
// double, bool, QString, QByteArray, QDateTime (UTC), QVariantList and QVariantMap; the output is
// readable by any property-list reader and PropertyList's binary output is readable here.
class BinaryPlist {
public:
    // Empty when a value (or anything inside it) has no property-list form.
    static QByteArray encode(const QVariant& value);
    // Nothing for anything that is not a well-formed binary property list: bad offsets or
    // references, cycles, nesting deeper than kMaximumDepth, non-string keys, invalid UTF-16.
    static std::optional<QVariant> decode(const QByteArray& bytes);

    static constexpr int kMaximumDepth = 64;
};

} // namespace platform
