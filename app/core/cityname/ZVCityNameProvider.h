#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class ZVLocalizedCities;

// The one rule that turns a world-clock record into the name shown for it. The core model needs
// the name before any clock face exists, so it asks here; the city-name complication of the clock
// faces may install its own rule at start-up, and every core caller then follows it.
class ZVCityNameProvider {
public:
    using Rule = std::function<QString(const std::optional<QVariantMap>& record)>;

    // The display name of a record through the installed rule (the default one when none is
    // installed); null for no record or a record without any name.
    static QString cityNameForData(const std::optional<QVariantMap>& record);

    // Replaces the rule; an empty function restores the default one. Main thread, at start-up.
    static void setRule(Rule rule);

    // "CityAlias" when not empty; else the localized name of "ref" in `names` (the process-wide
    // names when none is given); else "City" (null when absent or not text).
    static QString defaultCityNameForData(
        const std::optional<QVariantMap>& record, const ZVLocalizedCities* names = nullptr);
};
