// The zone rule lives apart from the complication texts so that a widget that needs only the
// zones (the mini clocks) links none of the texts and phrases.
#include "widgets/clocks-common/CitiesDBModel.h"
#include "widgets/clocks-common/ZVComplicationsModel.h"

#include <QStringList>

namespace clockwidgets {

namespace {
// The widest offsets any zone uses are ±14 hours; ±18 is what a fixed zone may hold.
constexpr int maximumHours = 18;
} // namespace

platform::TimeZone ZVComplicationsModel::timeZoneForName(const QString& name)
{
    if (name.size() >= 3 && name.startsWith(QLatin1String("GMT"))) {
        const QStringList parts = name.split(QLatin1Char(':'));
        if (parts.size() >= 2) {
            bool ok = false;
            const int hours = parts.at(1).toInt(&ok, 10);
            if (!ok || hours < -maximumHours || hours > maximumHours)
                return platform::TimeZone::system();
            return platform::TimeZone::fixedOffset(hours * 3600);
        }
    }
    return platform::TimeZone::named(name).value_or(platform::TimeZone::system());
}

platform::TimeZone ZVComplicationsModel::timeZoneForCityKey(const std::optional<QString>& cityKey)
{
    if (cityKey) {
        if (const auto name = CitiesDBModel::shared().timeZoneNameForKey(*cityKey))
            return timeZoneForName(*name);
    }
    return platform::TimeZone::system();
}

} // namespace clockwidgets
