/*
 * Takes a clock's record and time object from the model together; only a null identifier gets the
 * fixed Paris record, an empty one is searched for.
 */
#include "app/clockfaces/base/ZVShownClock.h"

#include "app/core/worldclocks/ZVWorldClocksModel.h"

ZVShownClock ZVShownClock::forIdentifier(const QString& identifier)
{
    const ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    return ZVShownClock { identifier,
        identifier.isNull() ? std::optional<QVariantMap>(ZVWorldClocksModel::unitClockParisModel())
                            : model.recordForBundleIdentifier(identifier),
        model.timeZoneObjectForBundleIdentifier(identifier) };
}
