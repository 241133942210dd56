// The meeting planner: the compact slider with its planned-time panel, and the large layout's
// rows of business-hours strips under the range knob over five cities (more than fit, so they
// scroll), where the hours that all five share show as one column without red; and a row being
// carried to a new place.
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/planner/QXMeetingPlannerCompactContainerView.h"
#include "app/planner/QXMeetingPlannerLargeContainerView.h"
#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "app/planner/QXSliderRangesController.h"
#include "platform/core/Clock.h"
#include "platform/core/TimerSource.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

namespace {

void useFiveOffices()
{
    auto office = [](const char* name, const char* zone) {
        QVariantMap record = snapshotCityRecord(name, zone);
        record.insert("WorkingHours", ZVUCPreferences::defaultBusinessHours(std::nullopt));
        return record;
    };
    snapshotUseClocks(
        {
            { "london", office("London", "Europe/London") },
            { "paris", office("Paris", "Europe/Paris") },
            { "newyork", office("New York", "America/New_York") },
            { "saopaulo", office("São Paulo", "America/Sao_Paulo") },
            { "dubai", office("Dubai", "Asia/Dubai") },
        },
        { "dubai", "paris", "london", "saopaulo", "newyork" });
}

void settle()
{
    // The planned-time panel takes its text on a later turn of the event loop.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

enum class Form { CompactLive, CompactPlanned, LargePlanned, LargeRange, LargeCarrying };

QImage planner(Form form, const SnapshotContext& context)
{
    // Monday 14 December 2026, 12:00 UTC; the planner moves it 2 hours 15 minutes on.
    const platform::ScopedFakeTimers fake(
        platform::Date(QDateTime(QDate(2026, 12, 14), QTime(12, 0, 0), Qt::UTC).toSecsSinceEpoch()));
    useFiveOffices();
    QXTimer timer;
    timer.setIsWindowDateActive(true);
    const bool large = form == Form::LargePlanned || form == Form::LargeRange || form == Form::LargeCarrying;
    SnapshotBackdrop backdrop(QSizeF(large ? 640 : 320, large ? 180 : 56)); // five rows in the large one
    if (form != Form::CompactLive)
        timer.setDoubleTimeValue(9.4);
    if (large) {
        auto* view = new QXMeetingPlannerLargeContainerView(&timer, &backdrop);
        view->setLayoutGeometry(QRectF(0, 0, backdrop.width(), backdrop.height()));
        view->initCustomControl();
        if (form == Form::LargeRange)
            timer.setDoubleRealTimeScrubRightValue(90);
        settle();
        view->setLayoutGeometry(QRectF(0, 0, backdrop.width(), backdrop.height()));
        // Paris half way down to London's place: the knob and the overlays step aside.
        if (QXSliderRangesController* rows = view->rangesController(); rows && form == Form::LargeCarrying) {
            rows->beginRowDrag("paris");
            rows->moveRowDrag(rows->rowFor("paris")->rowHeight() * 0.6);
            waitFor(QXSliderRangeMeetingPlannerKnob::dragFadeDuration * 1000 + 50);
        }
    } else {
        // The compact planner shows only while its menu command has it on.
        if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel()) {
            menus->setIsAddCityPanelVisible(false);
            menus->setIsMeetingPlannerSliderVisible(true);
        }
        auto* view = new QXMeetingPlannerCompactContainerView(&timer, &backdrop);
        view->setLayoutGeometry(QRectF(0, 0, backdrop.width(), backdrop.height()));
        view->initCustomControl();
        settle();
        view->setLayoutGeometry(QRectF(0, 0, backdrop.width(), backdrop.height()));
    }
    settle();
    timer.forceUpdateTimers();
    settle();
    return snapshotOfView(backdrop, context);
}

const SnapshotItem compactLive(
    "planner", "compact-live", [](const SnapshotContext& c) { return planner(Form::CompactLive, c); });
const SnapshotItem compactPlanned(
    "planner", "compact-planned", [](const SnapshotContext& c) { return planner(Form::CompactPlanned, c); });
const SnapshotItem largePlanned(
    "planner", "large-planned", [](const SnapshotContext& c) { return planner(Form::LargePlanned, c); });
const SnapshotItem largeCarrying(
    "planner", "large-carrying", [](const SnapshotContext& c) { return planner(Form::LargeCarrying, c); });
const SnapshotItem largeRange(
    "planner", "large-range", [](const SnapshotContext& c) { return planner(Form::LargeRange, c); });

} // namespace
