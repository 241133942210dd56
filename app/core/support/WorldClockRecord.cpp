/*
 * Reads values out of loosely typed clock records, builds the keys for working hours and holidays,
 * and works out a clock's display options. The record readers check the stored type before
 * converting, so a mistyped value falls back to 0, null or empty. The option choice goes through
 * the same readers.
 */
#include "app/core/support/WorldClockRecord.h"

#include <cmath>
#include <limits>

qint64 WorldClockRecord::integerValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // Out-of-range and not-a-number values read as 0 rather than as an undefined cast.
        if (!std::isfinite(number) || std::fabs(number) >= 9.0e18)
            return 0;
        // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<qint64>(number);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::QString:
        return leadingIntegerValue(value.toString());
    default:
        return 0;
    }
}

QString WorldClockRecord::stringValue(const QVariantMap& record, const char* key)
{
    const QVariant value = record.value(QString::fromLatin1(key));
    // Without the type check QVariant would turn a stored number 5 into the text "5".
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QVariantMap WorldClockRecord::dictionaryValue(const QVariantMap& record, const char* key)
{
    const QVariant value = record.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

qint64 WorldClockRecord::leadingIntegerValue(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 result = 0;
    // The limit is tested before each digit is added and leaves room for a 9, so the sum can't
    // overflow; magnitudes from 9223372036854775800 up already read as the limit of their sign.
    for (; i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        // Saturate instead of overflowing on an absurdly long run of digits.
        if (result > (std::numeric_limits<qint64>::max() - 9) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        result = result * 10 + (text.at(i).unicode() - '0');
    }
    return negative ? -result : result;
}

QString WorldClockRecord::workingHoursKeyForHours(double hours)
{
    return QString::asprintf("%0.1f", hours);
}

QString WorldClockRecord::holidayKeyForDayStart(platform::Date dayStart)
{
    // Rounding down keeps times before 1970 apart from those after: -0.5 gives "-1", where a bare
    // cast would give "0", the key of 0.5 too.
    return QString::number(static_cast<qint64>(std::floor(dayStart.secondsSince1970)));
}

quint32 WorldClockRecord::clockOptionForRecord(const QVariantMap& record, quint32 globalOption)
{
    const auto own = static_cast<quint32>(integerValue(record, customTimeFormatKey));
    quint32 option = (own & ZVTimeFormatOptions::ClockOverrideActive) ? own : globalOption;
    // The Mars choice has its own override bit, so it can add to the global word even when the
    // clock doesn't override the rest. Mean time wins if both bits are set.
    if (boolValue(record, isOnMarsKey) && (own & ZVTimeFormatOptions::MarsOverrideActive)) {
        if (own & ZVTimeFormatOptions::MarsLocalMeanSolarTime)
            option |= ZVTimeFormatOptions::MarsLocalMeanSolarTime;
        else if (own & ZVTimeFormatOptions::MarsLocalTrueSolarTime)
            option |= ZVTimeFormatOptions::MarsLocalTrueSolarTime;
    }
    return option;
}
