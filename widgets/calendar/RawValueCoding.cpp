/*
 * Converts an enumeration's integer to a one-entry map and back. Both directions take the map key
 * from Key, so the written and the expected name cannot drift apart. Decoding sets either the
 * value or the error, not both.
 */
#include "widgets/calendar/RawValueCoding.h"

#include <cmath>

namespace calendarwidget {

std::optional<Key> Key::fromString(const QString& string)
{
    if (string == QLatin1String("rawValue"))
        return Key();
    return std::nullopt;
}

std::optional<Key> Key::fromInt(int)
{
    return std::nullopt;
}

QVariantMap RawValueCoding::encode(int number)
{
    return { { Key::rawValue().stringValue(), number } };
}

Decoded<int> RawValueCoding::decodeNumber(const QVariant& container)
{
    // toMap() yields an empty map for a variant of another type, so such a container ends as
    // keyNotFound, not typeMismatch.
    const QVariantMap map = container.toMap();
    const auto found = map.constFind(Key::rawValue().stringValue());
    if (found == map.constEnd())
        return { std::nullopt, CodingError::keyNotFound };
    const QVariant& value = *found;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        // Checked in 64 bits before narrowing, so 2147483648 is refused instead of wrapping.
        if (!ok || number < INT_MIN || number > INT_MAX)
            return { std::nullopt, CodingError::typeMismatch };
        return { int(number), std::nullopt };
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // A whole number read from a property list or JSON may arrive as a double.
        const double number = value.toDouble();
        // 3.0 passes as 3 and 3.5 fails the trunc test. The range test must precede the cast,
        // which is undefined for doubles beyond int.
        if (!std::isfinite(number) || number != std::trunc(number) || number < INT_MIN || number > INT_MAX)
            return { std::nullopt, CodingError::typeMismatch };
        return { int(number), std::nullopt };
    }
    // Strings and booleans end here even where QVariant could convert them, such as "3".
    default:
        return { std::nullopt, CodingError::typeMismatch };
    }
}

} // namespace calendarwidget
