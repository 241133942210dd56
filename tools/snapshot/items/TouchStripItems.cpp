// The touch strip with each of its bars: main, meeting planner (with a planned time shift),
// calendar and delete city, over five clocks.
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/touchbar/QXAppTouchbarController.h"
#include "platform/core/Clock.h"
#include "platform/ui/touchstrip/TouchStripOption.h"
#include "platform/ui/touchstrip/TouchStripView.h"
#include "platform/ui/touchstrip/TouchStripWindow.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

// Each record starts as the plain city record and gains default working hours. The second list
// repeats the four keys in reverse order, so a city added to the first list needs its key there as
// well.
void ensureClocks()
{
    // Offices with the usual working hours, so the planner's strip shows green, amber and red.
    auto city = [](const char* name, const char* zone) {
        QVariantMap record = snapshotCityRecord(name, zone);
        record.insert("WorkingHours", ZVUCPreferences::defaultBusinessHours(std::nullopt));
        return record;
    };
    snapshotUseClocks(
        {
            { "sanfrancisco", city("San Francisco", "America/Los_Angeles") },
            { "newyork", city("New York", "America/New_York") },
            { "paris", city("Paris", "Europe/Paris") },
            { "tokyo", city("Tokyo", "Asia/Tokyo") },
        },
        { "tokyo", "paris", "newyork", "sanfrancisco" });
}

// The two planner values open the same bar; MeetingPlannerRange also sets the timer's right scrub
// value before it does so.
enum class Bar { Main, MeetingPlanner, MeetingPlannerRange, Calendar, DeleteCity };

// Fixes the clock, the cities and the touch strip option, then builds a controller of its own for
// each picture and moves it to the wanted bar. The menu model is shared between items, which is
// why its flags are set to known values before the controller sees them.
QImage strip(Bar bar, const SnapshotContext& context)
{
    const platform::ScopedFakeClock clock(
        platform::Date(QDateTime(QDate(2026, 12, 14), QTime(15, 30, 0), Qt::UTC).toSecsSinceEpoch()));
    ensureClocks();
    // Forced on before the controller is built and cleared again once the picture has been taken.
    platform::TouchStripOption::setOverrideForTesting(true);
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    if (menus) {
        menus->setIsCalendarPanelVisible(true);
        menus->setIsDeleteCityModeVisible(false);
    }
    // Declared before bars, which receives its address, so that the timer is destroyed after the
    // controller.
    QXTimer timer;
    QXAppTouchbarController bars({ &timer, menus, &ZVWorldClocksModel::sharedInstance() });
    switch (bar) {
    case Bar::Main:
        break;
    case Bar::MeetingPlanner:
        // The time shift is set before the action, so the planner bar opens with it already in
        // place.
        timer.setDoubleTimeValue(12);
        bars.actionShowMeetingPlannerTouchbar();
        break;
    case Bar::MeetingPlannerRange:
        timer.setDoubleTimeValue(12);
        timer.setDoubleRealTimeScrubRightValue(120);
        bars.actionShowMeetingPlannerTouchbar();
        break;
    case Bar::Calendar:
        bars.actionShowCalendarTouchBar();
        break;
    case Bar::DeleteCity:
        // This bar has no action of its own here: the flag in the shared menu model is what asks
        // for it. Without a model nothing changes, and the picture is the same as for Bar::Main.
        if (menus)
            menus->setIsDeleteCityModeVisible(true);
        break;
    }
    // Lets queued changes from the switch arrive before the strip is read.
    QCoreApplication::processEvents();
    // The view is fetched only now, from the responder that is current after the switch.
    const QImage image = snapshotOfView(*bars.theFirstResponder()->stripView(), context);
    // The flag outlives this controller, so it is cleared for whatever uses the model next.
    if (menus)
        menus->setIsDeleteCityModeVisible(false);
    platform::TouchStripOption::setOverrideForTesting(std::nullopt);
    return image;
}

const SnapshotItem mainBar(
    "touchstrip", "main", [](const SnapshotContext& c) { return strip(Bar::Main, c); });
const SnapshotItem plannerBar(
    "touchstrip", "meeting-planner", [](const SnapshotContext& c) { return strip(Bar::MeetingPlanner, c); });
const SnapshotItem plannerRangeBar("touchstrip", "meeting-planner-range",
    [](const SnapshotContext& c) { return strip(Bar::MeetingPlannerRange, c); });
const SnapshotItem calendarBar(
    "touchstrip", "calendar", [](const SnapshotContext& c) { return strip(Bar::Calendar, c); });
const SnapshotItem deleteBar(
    "touchstrip", "delete-city", [](const SnapshotContext& c) { return strip(Bar::DeleteCity, c); });

} // namespace
