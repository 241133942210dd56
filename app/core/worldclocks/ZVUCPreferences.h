#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// Reads and writes the user's world clocks in the settings store ("worldClocks", clock id to
// record, and "com.korvane.combinedwindow.worldclocksordering", the ids in display order), adds a
// clock from a city-database entry, removes one, and builds the default working hours. Class
// operations only; the two keys are the only copy. Main thread.
class ZVUCPreferences {
public:
    ZVUCPreferences() = delete;

    // Adds a clock from {clock id: city entry} with the settings of a new clock.
    static void unitClockAddNewCityWithDico(const QVariantMap& cityEntry);
    // Stores {clock id: record} unless that id is a clock already; then appends it to the order
    // and posts "ZVWorldClocksListDidUpdate".
    static void updatePreferencesWithNewCity(const QVariantMap& clock);
    // Removes the clock and every occurrence of its id in the order, then posts the same notice;
    // an unknown id changes nothing.
    static void removeCityWithIdentifier(const QString& identifier);

    static QVariantMap getDicoOfClocksUnit();
    static void saveDicoOfClocksUnit(const QVariantMap& clocks);
    static QVariantList getClocksUnitOrder();
    static void saveClocksUnitOrder(const QVariantList& order);

    // A copy of the given table, or the default table for none.
    static QVariantMap defaultBusinessHours(const std::optional<QVariantMap>& workingHours);
    // Sets every half-hour key below 24.0 to its default status: 2 before 9:00, 0 until 17:00,
    // 1 until 20:00, 2 after; other keys keep their value.
    static QVariantMap buildDefaultWorkingHours(QVariantMap workingHours);
};
