/*
 * Ties each corner identifier to a class name and a factory in one static table. The name lookup
 * lets the placer compare the wanted kind with the view already in a slot, and the factory builds
 * a new view when they differ. An identifier without an entry gives a null name and a null view.
 */
#include "app/clockfaces/placer/ZVComplicationManager.h"

#include "app/clockfaces/corner/ZVCornerComplications.h"
#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/clockfaces/sunrise/ZVComplicationSunset.h"

#include <functional>

namespace {

struct Entry {
    const char* identifier;
    // Must equal the name that classNameForView reads from the object made by create. If the two
    // differed, the placer would take the view for another kind and rebuild it on each first pass.
    const char* className;
    std::function<platform::View*()> create;
};

// The view of each complication of zvComplicationKinds that draws something, by its identifier.
const std::vector<Entry>& table()
{
    // Built on the first call and kept, so both lookups search the same entries.
    static const std::vector<Entry> entries = {
        { "com.complication.country", "ZVComplicationCountry", [] { return new ZVComplicationCountry; } },
        { "com.complication.timeoffset", "ZVComplicationTimeOffset",
            [] { return new ZVComplicationTimeOffset; } },
        { "com.complication.timezoneoffset", "ZVComplicationTimeZoneOffset",
            [] { return new ZVComplicationTimeZoneOffset; } },
        { "com.complication.todayyesterday", "ZVComplicationTodayYesterday",
            [] { return new ZVComplicationTodayYesterday; } },
        { "com.complication.businesshours", "ZVComplicationLed", [] { return new ZVComplicationLed; } },
        { "com.complication.sunrise", "ZVComplicationSunset", [] { return new ZVComplicationSunset; } },
        { "com.complication.mondaytuesday", "ZVComplicationMondayTuesday",
            [] { return new ZVComplicationMondayTuesday; } },
        { "com.complication.timeampm", "QXComplicationAMPM", [] { return new QXComplicationAMPM; } },
        { "com.complication.twentyfour", "QXComplication24Hours", [] { return new QXComplication24Hours; } },
        { "com.complication.date", "QXComplicationDate", [] { return new QXComplicationDate; } },
    };
    return entries;
}

} // namespace

QString ZVComplicationManager::classNameForIdentifier(const QString& identifier)
{
    for (const Entry& entry : table())
        if (identifier == QLatin1String(entry.identifier))
            return QString::fromLatin1(entry.className);
    return QString();
}

platform::View* ZVComplicationManager::instanceViewForIdentifier(const QString& identifier)
{
    for (const Entry& entry : table())
        if (identifier == QLatin1String(entry.identifier))
            return entry.create();
    return nullptr;
}

// Asks the meta-object for the run-time class; a view class needs Q_OBJECT to report its own name
// here instead of its base's.
QString ZVComplicationManager::classNameForView(const platform::View* view)
{
    return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
}
