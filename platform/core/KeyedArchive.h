#pragma once

#include "platform/core/PropertyList.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace platform {

// A string with attribute runs. The runs cover the whole string in order, without gaps or
// overlap; locations and lengths count UTF-16 code units, as QString does. Attribute values are
// keyed-archive values (see KeyedArchive).
struct AttributedString {
    struct Run {
        qsizetype location = 0;
        qsizetype length = 0;
        QVariantMap attributes;
        bool operator==(const Run&) const = default;
    };
    QString string;
    QList<Run> runs;
    bool operator==(const AttributedString&) const = default;
};

// Keyed archives: the property-list form with "$archiver" "NSKeyedArchiver", "$version" 100000,
// "$top" {"root": UID} and "$objects" ("$null" first), objects referring to each other by UID.
//
// Only these values are read and written, so an archive can never make the program build an
// object of its choosing:
//   QVariantMap       NSDictionary / NSMutableDictionary (NS.keys, NS.objects; string keys)
//   QVariantList      NSArray / NSMutableArray (NS.objects)
//   QString           a plain string, or NSString / NSMutableString (NS.string)
//   qlonglong, double, bool   numbers
//   QByteArray        plain data, or NSData / NSMutableData (NS.data)
//   AttributedString  NSAttributedString / NSMutableAttributedString (NSString, NSAttributes,
//                     NSAttributeInfo)
// Any other class, a reference outside "$objects", a cycle, nesting deeper than maxDepth or an
// archive that would expand to more than maxExpandedValues values makes the whole decode fail.
class KeyedArchive {
public:
    static constexpr int maxDepth = 128;
    static constexpr qint64 maxExpandedValues = 10'000'000;

    // The root object of an archive given as property-list bytes (XML or binary); nothing when
    // the bytes are not such an archive or hold anything outside the list above.
    static std::optional<QVariant> decode(const QByteArray& bytes);
    // The archive of a value; empty when the value (or anything inside it) is not in the list
    // above, or an attributed string's runs do not cover its string.
    static QByteArray encode(
        const QVariant& value, PropertyList::Format format = PropertyList::Format::Binary);
};

} // namespace platform

Q_DECLARE_METATYPE(platform::AttributedString)
