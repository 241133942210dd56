/*
 * Keeps one table that ties each module identifier to a function making its view and to a rule for
 * whether the settings choose it. Creating a view, listing the known identifiers and listing the
 * chosen ones all walk this table, so a new module needs one new row, and the order of the rows is
 * the order of both lists.
 */
#include "app/statusitem/ZVMenubarManager.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/statusitem/ZVIMoonPhase.h"
#include "app/statusitem/ZVSIAnalogClock.h"
#include "app/statusitem/ZVSICalendar.h"
#include "app/statusitem/ZVSIDigitalClock.h"
#include "app/statusitem/ZVSITakeaBreak.h"
#include "app/statusitem/ZVSIWeather.h"
#include "app/statusitem/ZVSIWeeks.h"

namespace {

// Gives the makers of all view classes one signature, so they fit the same table column. The view
// is made without a parent and belongs to the caller.
template <class View> std::unique_ptr<ZVSICommonItem> make()
{
    return std::make_unique<View>();
}

bool clockOptionHas(quint32 flag)
{
    return (ZVSICommonItem::clockOption() & flag) != 0;
}

} // namespace

const std::vector<ZVMenubarManager::Module>& ZVMenubarManager::modules()
{
    // Built once, on the first call, and shared afterwards. A row with a null rule leaves the
    // choice to its time format property, as the moon phase does.
    static const std::vector<Module> table = {
        { digitalClockIdentifier, make<ZVSIDigitalClock>,
            [] { return clockOptionHas(RBPrefTimeFormatModel::DigitalClock); } },
        { analogClockIdentifier, make<ZVSIAnalogClock>,
            [] { return clockOptionHas(RBPrefTimeFormatModel::AnalogClock); } },
        { calendarIdentifier, make<ZVSICalendar>,
            [] { return clockOptionHas(RBPrefTimeFormatModel::DateAsIcon); } },
        { weeksIdentifier, make<ZVSIWeeks>,
            [] { return clockOptionHas(RBPrefTimeFormatModel::WeekNumberAsIcon); } },
        { moonPhaseIdentifier, make<ZVIMoonPhase>, nullptr, "Show the &moon phase", "showMoonPhase" },
        { takeABreakIdentifier, make<ZVSITakeaBreak>,
            [] {
                RBPrefTakeABreakModel* model = QXPreferencesModel::sharedInstance().takeABreakModel();
                return model && model->showInMenubar();
            } },
        { weatherIdentifier, make<ZVSIWeather>, nullptr },
        { commonIdentifier, make<ZVSICommonItem>, nullptr },
    };
    return table;
}

std::unique_ptr<ZVSICommonItem> ZVMenubarManager::instanceViewForIdentifier(const QString& identifier)
{
    for (const Module& module : modules())
        if (identifier == QLatin1String(module.identifier))
            return module.makeView();
    // An identifier that matches no row exactly yields null, which callers must check.
    return nullptr;
}

QStringList ZVMenubarManager::knownIdentifiers()
{
    QStringList list;
    for (const Module& module : modules())
        list << QString::fromLatin1(module.identifier);
    return list;
}

QStringList ZVMenubarManager::chosenIdentifiers()
{
    QStringList list;
    RBPrefTimeFormatModel* timeFormat = QXPreferencesModel::sharedInstance().clockModel();
    const auto isChosen = [timeFormat](const Module& module) {
        // A row's own rule decides alone; the property is read only when there is none. A missing
        // property name or settings model counts as not chosen.
        if (module.isChosen)
            return module.isChosen();
        return module.timeFormatProperty && timeFormat
            && timeFormat->property(module.timeFormatProperty).toBool();
    };
    for (const Module& module : modules())
        if (isChosen(module))
            list << QString::fromLatin1(module.identifier);
    // The result is never empty: with nothing chosen, the digital clock stands in.
    if (list.isEmpty())
        list << QString::fromLatin1(digitalClockIdentifier);
    return list;
}
