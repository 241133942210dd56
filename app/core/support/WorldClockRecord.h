#pragma once

#include "app/core/support/ZVTimeFormatOptions.h"
#include "platform/core/Date.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// One world clock as the settings store keeps it: a dictionary of the keys below, under its clock
// id in "worldClocks". Records come from restored backups and older versions too, so every reader
// here accepts a value of the wrong type and answers the value of an absent key instead.
struct WorldClockRecord {
    // City keys, copied from the city database entry.
    static constexpr const char* cityKey = "City";
    static constexpr const char* countryCodeKey = "CountryCode";
    static constexpr const char* timeZoneKey = "TimeZone";
    static constexpr const char* latitudeKey = "lat";
    static constexpr const char* longitudeKey = "long";
    static constexpr const char* refKey = "ref";
    static constexpr const char* isTimeZoneDynamicKey = "isTimeZoneDynamic";
    static constexpr const char* timeZoneNamesKey = "TimeZoneNames";
    static constexpr const char* isOnMarsKey = "isOnMars";
    static constexpr const char* weeklyDaysOffKey = "Weekly_Days_Off";
    // Per-clock settings.
    static constexpr const char* showInMenuBarKey = "ShowInMenuBar";
    static constexpr const char* showDaysOffKey = "ShowDaysOff";
    static constexpr const char* cityAliasKey = "CityAlias";
    static constexpr const char* customHolidaysKey = "CustomHolidays";
    static constexpr const char* workingHoursKey = "WorkingHours";
    static constexpr const char* timeFormatOverwriteKey = "TimeFormatOverwrite";
    static constexpr const char* customTimeFormatKey = "customTimeFormat";
    static constexpr const char* notesKey = "notes";

    // The integer a value stands for: numbers and booleans as they are, text by its leading
    // integer ("12abc" is 12), anything else 0.
    static qint64 integerValue(const QVariant& value);
    static qint64 integerValue(const QVariantMap& record, const char* key)
    {
        return integerValue(record.value(QString::fromLatin1(key)));
    }
    static bool boolValue(const QVariantMap& record, const char* key)
    {
        return integerValue(record, key) != 0;
    }
    // Text, or null when absent or not text.
    static QString stringValue(const QVariantMap& record, const char* key);
    // A dictionary, or empty when absent or not a dictionary.
    static QVariantMap dictionaryValue(const QVariantMap& record, const char* key);
    // The leading integer of a text, as the days-off and option readers have always read it:
    // blanks skipped, an optional sign, then digits; 0 when there are none.
    static qint64 leadingIntegerValue(const QString& text);

    // The key of a half hour in "WorkingHours": the start of the half hour in hours as "%0.1f",
    // always with "." whatever the locale ("9.0", "9.5", "17.0").
    static QString workingHoursKeyForHours(double hours);
    // The key of a holiday in "CustomHolidays": the start of its day in the shared current calendar
    // as whole seconds since 1970 in signed decimal, so a day before 1970 still has a key.
    static QString holidayKeyForDayStart(platform::Date dayStart);

    // The display-option word in force for a clock: its own word when it carries the override bit,
    // else the global word; a clock on Mars with the Mars choice on adds its local mean solar time
    // bit, or else its local true solar time bit.
    static quint32 clockOptionForRecord(const QVariantMap& record, quint32 globalOption);
};
