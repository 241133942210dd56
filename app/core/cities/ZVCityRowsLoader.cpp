#include "app/core/cities/ZVCityRowsLoader.h"

#include "platform/core/Dispatch.h"

#include <QPointer>

void ZVCityRowsLoader::load(QObject* receiver, std::function<void(Rows)> done, const ZVLocalizedCities* names)
{
    // The guard is made here, on the receiver's thread, and only tested there: a worker thread
    // must not look at an object the main thread may be destroying.
    QPointer<QObject> guard(receiver);
    platform::Dispatch::background([guard, done = std::move(done), names]() mutable {
        Rows rows = ZVCityRows::load(names);
        platform::Dispatch::mainQueue([guard, done = std::move(done), rows = std::move(rows)] {
            if (guard)
                done(rows);
        });
    });
}
