// The calendar panels on Monday 14 December 2026, the planned day Thursday 17th: the compact month
// (week numbers shown) and its collapsed week, and the large layout's week; days with events carry
// a dot and the weekend is the shown clock's days off. The go-to-date panel in every window colour
// and at the largest text size.
#include "app/calendar/KVCalendarCellView.h"
#include "app/calendar/KVCalendarView.h"
#include "app/calendar/QXCalendarContainerView.h"
#include "app/calendar/QXGoToDate.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"
#include "platform/core/TimerSource.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

namespace {

// Both panels run on this one fixed instant, 10:05 UTC, so their pictures come out the same on
// whatever day the tool runs.
platform::Date today()
{
    return platform::Date::fromQDateTime(QDateTime(QDate(2026, 12, 14), QTime(10, 5), Qt::UTC));
}

void useClockWithDaysOff()
{
    // The flag goes into this copy of the Paris record before the record is handed over. The panel
    // then has a clock whose days off it can mark.
    QVariantMap paris = snapshotCityRecord("Paris", "Europe/Paris", "FR", 48.85, 2.35);
    paris.insert(QStringLiteral("ShowDaysOff"), true);
    snapshotUseClocks({ { QStringLiteral("paris"), paris } });
}

// Events on a few days of the month shown.
void useEventDays()
{
    // The cell class holds this provider statically, so it outlasts the panel until calendarPanel
    // clears it. The day start is read as a UTC date: 1797206400 is 14 December 2026, which is in
    // the list. The month test keeps dots off the neighbouring months' cells, such as 9 January.
    KVCalendarCellView::setEventDaysProvider([](double dayStart) {
        const QDate date = QDateTime::fromSecsSinceEpoch(qint64(dayStart), Qt::UTC).date();
        return date.month() == 12 && QList<int> { 2, 9, 14, 17, 18, 23, 31 }.contains(date.day());
    });
}

QImage calendarPanel(bool large, bool collapsed, bool weekNumbers, const SnapshotContext& context)
{
    // Installed before the QXTimer below is created and, being declared earlier, removed after it
    // is destroyed. The timer therefore sees the fake time for its whole life.
    platform::ScopedFakeTimers fake(today());
    useClockWithDaysOff();
    useEventDays();
    RBPrefCalendarModel* settings = QXPreferencesModel::sharedInstance().calendarModel();
    settings->setCalendarStartWeekOn(2);
    settings->setShowCalendarWeek(weekNumbers ? 1 : 0);
    settings->setCalendarCompactCollapsingState(collapsed ? 1 : 0);
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    menus->setIsCalendarPanelVisible(true);
    QXTimer timer;
    // Turns on a planned date beside the current one. The value 3 counted from Monday 14th gives
    // Thursday 17th.
    timer.setIsWindowDateActive(true);
    timer.setDoubleDateValue(3);
    timer.forceUpdateTimers();
    // A first size to lay the panel out in. The backdrop keeps it, while the container's height is
    // replaced below once it is known.
    const QSizeF size(large ? 520 : 300, large ? 110 : 270);
    SnapshotBackdrop backdrop(size);
    QXCalendarContainerView* container = nullptr;
    if (large)
        container = new QXCalendarLargeContainerView(&backdrop);
    else
        container = new QXCalendarCompactContainerView(&backdrop);
    container->setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    container->setTimeSource(&timer);
    container->setGeometry(QRect(QPoint(0, 0), size.toSize()));
    container->initCustomControl();
    container->show();
    // Work queued by show() can queue more work in turn, so the event loop runs several times
    // before the container's height is read.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    // The width stays and the height becomes the container's own, cut to whole points. One more
    // pass of the event loop lets the resize take effect before the picture.
    container->setGeometry(QRect(QPoint(0, 0), QSize(int(size.width()), int(container->containerHeight()))));
    QCoreApplication::processEvents();
    QImage image = snapshotOfView(backdrop, context);
    // The picture is already taken, so the panel can go. The provider and the calendar settings
    // are shared with the other items of the program, and leaving them would put this panel's
    // dots, week numbers or collapsed state into later pictures.
    container->removeCustomControl();
    KVCalendarCellView::setEventDaysProvider({});
    settings->setShowCalendarWeek(0);
    settings->setCalendarCompactCollapsingState(0);
    settings->setCalendarStartWeekOn(0);
    return image;
}

QImage goToDatePanel(const SnapshotContext& context)
{
    platform::ScopedFakeTimers fake(today());
    SnapshotBackdrop backdrop(QSizeF(300, 150));
    auto* panel = new QXGoToDate(&backdrop);
    panel->setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // As the compact window's container places it: 215 points wide, more where a large text size
    // needs it.
    panel->setGeometry(40, 10, 215, QXGoToDate::kPanelHeight);
    panel->initCustomControl();
    // Measured after initCustomControl, when the content exists. A minimum of 260 gives a panel
    // from 40 to 300 on a backdrop 345 wide; at 215 the backdrop keeps its first width of 300. The
    // margins, 40 and 45, thus stay the same at each text size.
    const int width = std::max(215, panel->minimumContentWidth());
    backdrop.setFrame(QRectF(0, 0, width + 85, 150));
    panel->setGeometry(40, 10, width, QXGoToDate::kPanelHeight);
    panel->show();
    QCoreApplication::processEvents();
    return snapshotOfView(backdrop, context);
}

// Constructing the object registers the picture, so these constants are needed although nothing
// reads them. The lambda fixes the large, collapsed and week-number choices and receives the
// context when the picture is drawn.
const SnapshotItem month("calendar/panels", QStringLiteral("compact-month"),
    [](const SnapshotContext& c) { return calendarPanel(false, false, false, c); });
const SnapshotItem monthWeeks("calendar/panels", QStringLiteral("compact-month-weeknumbers"),
    [](const SnapshotContext& c) { return calendarPanel(false, false, true, c); });
const SnapshotItem week("calendar/panels", QStringLiteral("compact-week"),
    [](const SnapshotContext& c) { return calendarPanel(false, true, false, c); });
const SnapshotItem largeWeek("calendar/panels", QStringLiteral("large-week"),
    [](const SnapshotContext& c) { return calendarPanel(true, false, false, c); });
// A plain function call cannot stand at namespace scope, so the constructor of this one object
// makes it during static initialisation.
const struct EveryLook {
    EveryLook() { snapshotAddInEveryLook("calendar/panels", QStringLiteral("go-to-date"), goToDatePanel); }
} everyLook;

} // namespace
