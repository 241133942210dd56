#pragma once

#include <QVariantList>
#include <QVariantMap>
#include <optional>

class ZVLocalizedCities;

// The time-zone city database (bundle resource "timezones.dat": clock id to city entry), loaded on
// demand by the add-city list and turned into its sorted rows.
class ZVCitiesObject {
public:
    static constexpr auto kOriginalKey = "original_key";
    static constexpr auto kTranslatedKey = "translated_key";

    // Names come from `names`, or from ZVLocalizedCities::sharedObject() when none is given.
    explicit ZVCitiesObject(const ZVLocalizedCities* names = nullptr);

    // Reads, inflates and unarchives the database unless it is loaded already; answers whether it is.
    bool loadTimeZoneDatabase();
    // The add-city rows ("original_key": clock id, "translated_key": "City - Country"), sorted by
    // character value of their text; nothing when the database cannot be loaded. Safe to call on
    // a background thread while nothing else uses this object.
    std::optional<QVariantList> sourceForTableView();
    // The loaded database; nothing until loaded.
    const std::optional<QVariantMap>& timezoneDatabase() const { return m_timezoneDatabase; }
    // Drops the loaded database, so it does not stay in memory while the list is closed.
    void clearObject();

private:
    const ZVLocalizedCities* m_names;
    std::optional<QVariantMap> m_timezoneDatabase;
    bool m_loadTried = false;
};
