#pragma once

#include "app/core/cities/ZVCityRows.h"

#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

class ZVLocalizedCities;

// The time-zone city database (bundle resource "timezones.dat": clock id to city entry), loaded on
// demand by the add-city list and turned into its sorted rows. The list itself works with
// ZVCityRows (through ZVCityRowsLoader); the dictionary forms below remain for the callers that
// want them.
class ZVCitiesObject {
public:
    static constexpr auto kOriginalKey = "original_key";
    static constexpr auto kTranslatedKey = "translated_key";

    // Names come from `names`, or from ZVLocalizedCities::sharedObject() when none is given.
    explicit ZVCitiesObject(const ZVLocalizedCities* names = nullptr);

    // Reads the database and makes its rows unless that is done already; answers whether it is.
    bool loadTimeZoneDatabase();
    // The rows of the loaded database; null until loaded or when it cannot be.
    const std::shared_ptr<const ZVCityRows>& cityRows() const { return m_rows; }
    // The add-city rows ("original_key": clock id, "translated_key": "City - Country"), sorted by
    // character value of their text; nothing when the database cannot be loaded. Safe to call on
    // a background thread while nothing else uses this object.
    std::optional<QVariantList> sourceForTableView();
    // The loaded database as one dictionary of clock id to entry (made on first call, slow);
    // nothing until loaded.
    const std::optional<QVariantMap>& timezoneDatabase() const;
    // Drops the loaded database, so it does not stay in memory while the list is closed.
    void clearObject();

private:
    const ZVLocalizedCities* m_names;
    std::shared_ptr<const ZVCityRows> m_rows;
    mutable std::optional<QVariantMap> m_timezoneDatabase;
    bool m_loadTried = false;
};
