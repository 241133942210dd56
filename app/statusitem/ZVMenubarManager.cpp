#include "app/statusitem/ZVMenubarManager.h"

#include "app/statusitem/ZVIMoonPhase.h"
#include "app/statusitem/ZVSIAnalogClock.h"
#include "app/statusitem/ZVSICalendar.h"
#include "app/statusitem/ZVSIDigitalClock.h"
#include "app/statusitem/ZVSITakeaBreak.h"
#include "app/statusitem/ZVSIWeather.h"
#include "app/statusitem/ZVSIWeeks.h"

std::unique_ptr<ZVSICommonItem> ZVMenubarManager::instanceViewForIdentifier(const QString& identifier)
{
    if (identifier == QLatin1String(digitalClockIdentifier))
        return std::make_unique<ZVSIDigitalClock>();
    if (identifier == QLatin1String(analogClockIdentifier))
        return std::make_unique<ZVSIAnalogClock>();
    if (identifier == QLatin1String(calendarIdentifier))
        return std::make_unique<ZVSICalendar>();
    if (identifier == QLatin1String(weeksIdentifier))
        return std::make_unique<ZVSIWeeks>();
    if (identifier == QLatin1String(moonPhaseIdentifier))
        return std::make_unique<ZVIMoonPhase>();
    if (identifier == QLatin1String(takeABreakIdentifier))
        return std::make_unique<ZVSITakeaBreak>();
    if (identifier == QLatin1String(weatherIdentifier))
        return std::make_unique<ZVSIWeather>();
    if (identifier == QLatin1String(commonIdentifier))
        return std::make_unique<ZVSICommonItem>();
    return nullptr;
}

QStringList ZVMenubarManager::knownIdentifiers()
{
    QStringList list;
    for (const char* id :
        { digitalClockIdentifier, analogClockIdentifier, calendarIdentifier, weeksIdentifier,
            moonPhaseIdentifier, takeABreakIdentifier, weatherIdentifier, commonIdentifier })
        list << QString::fromLatin1(id);
    return list;
}
