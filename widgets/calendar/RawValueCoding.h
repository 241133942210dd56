#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace calendarwidget {

// Why decoding a value failed: a number that names no case, or what the decoder itself reports
// (no value under the key, or a value that is not an integer).
enum class CodingError { unknownValue, keyNotFound, typeMismatch };

// The coding key of the widget's enumerations: only "rawValue", which has no integer form.
class Key {
public:
    static Key rawValue() { return Key(); }
    static std::optional<Key> fromString(const QString& string);
    static std::optional<Key> fromInt(int value);
    QString stringValue() const { return QStringLiteral("rawValue"); }
    std::optional<int> intValue() const { return std::nullopt; }
    bool operator==(const Key&) const = default;

private:
    Key() = default;
};

// A decoded value or the reason there is none.
template <typename T> struct Decoded {
    std::optional<T> value;
    std::optional<CodingError> error;
};

// The keyed container {"rawValue": number} of an enumeration.
class RawValueCoding {
public:
    static QVariantMap encode(int number);
    // The integer under "rawValue"; keyNotFound or typeMismatch when there is none.
    static Decoded<int> decodeNumber(const QVariant& container);
};

} // namespace calendarwidget
