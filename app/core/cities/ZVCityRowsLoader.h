#pragma once

#include "app/core/cities/ZVCityRows.h"

#include <QObject>
#include <functional>
#include <memory>

class ZVLocalizedCities;

// Builds the add-city rows off the main thread. The rows are read, sorted and folded on a thread of
// the shared pool; the finished, immutable result is handed to the receiver on the main thread,
// and only while the receiver still exists: a list closed during the load gets nothing and never
// sees a half-built result.
class ZVCityRowsLoader {
public:
    using Rows = std::shared_ptr<const ZVCityRows>;

    // Call on the main thread. `done` runs later on the main thread with the rows, or with nullptr
    // when the database cannot be read; it does not run when `receiver` is destroyed first.
    // `names` (the shared object when null) is read by the worker until the rows are made, so it
    // must outlive the load even when the receiver does not.
    static void load(
        QObject* receiver, std::function<void(Rows)> done, const ZVLocalizedCities* names = nullptr);
};
