/*
 * Turns stored integers into status values and localized texts, with both ways going through the
 * same range check.
 */
#include "app/core/worldclocks/LedStatus.h"

#include "app/core/texts/QXMessagesObject.h"

LedStatus::Value LedStatus::fromInteger(qint64 value)
{
    switch (value) {
    case BusinessHours:
    case OutsideBusinessHours:
    case DoNotDisturb:
        return static_cast<Value>(value);
    // Catches 3 as well as values outside the enum, such as -1 or 7, so a cast never yields an
    // undeclared status.
    default:
        return Unknown;
    }
}

QString LedStatus::description(qint64 value)
{
    // Converting first lets the switch cover the four enum values alone.
    switch (fromInteger(value)) {
    case BusinessHours:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("Business Hours"));
    case OutsideBusinessHours:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("Outside Business Hours"));
    case DoNotDisturb:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("Do Not Disturb"));
    case Unknown:
        break;
    }
    return QXMessagesObject::QXLocalizeString(QStringLiteral("Unknown"));
}
