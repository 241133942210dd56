#pragma once

#include "platform/core/Date.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The vocabulary of the date and time tokens from which the user builds copy formats: the twelve
// identifiers, the label of each and the sample text under which the token field shows it.
// Class operations only; main thread (the samples use the shared formatters).
class ZVTokenIdentifiersObject {
public:
    static constexpr const char* tokenCityName = "token.time.cityname";
    static constexpr const char* tokenDayOfMonth = "token.date.dayofmonth";
    static constexpr const char* tokenDayOfTheWeek = "token.date.dayoftheweek";
    static constexpr const char* tokenMonth = "token.date.month";
    static constexpr const char* tokenYear = "token.date.year";
    static constexpr const char* tokenCalendarWeek = "token.date.calendarweek";
    static constexpr const char* tokenHour = "token.time.hour";
    static constexpr const char* tokenMinute = "token.time.minute";
    static constexpr const char* tokenAMPM = "token.time.ampm";
    static constexpr const char* tokenTimeZone = "token.time.timezone";
    static constexpr const char* tokenQuarter = "token.date.quarter";
    static constexpr const char* tokenEpoch = "token.time.epoch";
    // The city whose localized name is the sample of the city-name token.
    static constexpr const char* sampleCityRef = "2988507";

    ZVTokenIdentifiersObject() = delete;

    // The twelve identifiers, in the order the palette shows them.
    static const QStringList& tokensList();
    static const QStringList& validKeys() { return tokensList(); }
    static bool isKeyValidated(const QString& text);

    // Identifier to sample text, computed afresh at each call.
    static QVariantMap validTokenDictionary();
    // Identifier to localized label.
    static QVariantMap validLabelTokenDictionary();
    // The sample text of an identifier; null for any other text.
    static QString displaynameForIdentifier(const QString& identifier);
    // The first identifier whose sample text equals the text; "" when none.
    static QString keyIdentifierForDisplayname(const QString& text);
    // The samples of the identifiers in the array, and every other element as it stands.
    static QString stringifyTokenArray(const QVariantList& tokens);
    // The sample date: 22 March 2018 at 04:30 in the shared current calendar.
    static platform::Date fakeDate();
};
