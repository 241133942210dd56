// The event views: up next and on now beside a meeting, with a plain link and with nothing to
// show, their places in the large window, and a day's list that holds a meeting row.
#include "app/calendar/QXEventKitListView.h"
#include "app/calendar/ZVCalendarWhatsCurrentEventComplication.h"
#include "app/calendar/ZVCalendarWhatsNextEventComplication.h"
#include "app/calendar/ZVEventActions.h"
#include "app/core/calendaraccess/QXEventAccessStandIn.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/shell/window/ZVEventPanel.h"
#include "app/shell/window/ZVLargeLayout.h"
#include "platform/core/Clock.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <memory>

namespace {

// Seconds since the epoch on 3 March 2027, counted in UTC so that the machine's own zone does not
// shift the events. at(0) is 1804032000 and at(9, 30) is 34200 more.
double at(int hour, int minute = 0)
{
    return static_cast<double>(
        QDateTime(QDate(2027, 3, 3), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch());
}

// Builds an event as the map the views read. A missing text is the word "(null)" and not an empty
// or absent value, so the keys are present in each record. The notes and the source have no
// parameter and stay missing.
QVariantMap record(const char* title, double start, double end, QVariantList color,
    const char* location = "(null)", const char* url = "(null)", bool allDay = false)
{
    return { { "title", title }, { "startDate", start }, { "endDate", end }, { "allDay", allDay },
        { "url", url }, { "location", location }, { "notes", "(null)" }, { "sourceDescription", "(null)" },
        { "color", color } };
}

// The day behind most pictures. It holds an all-day record, a meeting with its address in the
// location, a long title, an event with its link in the url, and one that runs on for three days.
// The items at the end pick their times to fall on or between these, so moving an event changes
// what they show.
QVariantList dayOfEvents()
{
    const QVariantList blue { 0.6, 0.75, 0.95, 1.0 }, green { 0.35, 0.7, 0.7, 1.0 },
        orange { 0.08, 0.8, 0.95, 1.0 };
    return { record("Company holiday planning", at(0), at(0) + 86400, green, "(null)", "(null)", true),
        record("Design review", at(9, 30), at(10, 15), blue, "https://meet.google.com/abc-defg-hij"),
        record("Lunch with Camille at the new place by the river", at(12), at(13), orange),
        record("Quarterly figures", at(15), at(16), blue, "(null)", "https://example.org/figures"),
        record("Trip to Lisbon", at(18), at(18) + 3 * 86400, green) };
}

// The views read their day's events from here, with events switched on and calendar access
// granted, for as long as the guard lives: without access they would keep showing nothing.
struct EventsOfTheDay {
    explicit EventsOfTheDay(QVariantList events)
    {
        if (RBPrefCalendarModel* calendar = QXPreferencesModel::sharedInstance().calendarModel())
            calendar->setShowCalendarEvents(1);
        QXEventAccess::setSharedInstance(&access);
        access.checkIfStoreAuthorized();
        ZVEventActions::setEventsForDay([events](platform::Date) { return events; });
    }
    // The body of a destructor runs before the members are destroyed, so the shared pointer is
    // cleared while access still exists and is never left pointing at a dead object.
    ~EventsOfTheDay()
    {
        ZVEventActions::setEventsForDay({});
        QXEventAccess::setSharedInstance(nullptr);
    }
    // Owned by the guard and installed by address. Two guards must not overlap: the first to end
    // would clear the shared instance for the other.
    QXEventAccessStandIn access;
};

QImage complication(
    ZVCalendarEventComplication::Kind kind, double date, QVariantList events, const SnapshotContext& context)
{
    // Declared first and so destroyed last: the view and the backdrop can still reach the events
    // and the access until they are gone.
    EventsOfTheDay day(std::move(events));
    SnapshotBackdrop backdrop(QSizeF(350, 32));
    // The two views are different classes, so one branch is cast to their common base to give the
    // conditional expression a single type.
    ZVCalendarEventComplication* view = kind == ZVCalendarEventComplication::Kind::UpNext
        ? static_cast<ZVCalendarEventComplication*>(new ZVCalendarWhatsNextEventComplication())
        : new ZVCalendarWhatsCurrentEventComplication();
    backdrop.addSubview(view);
    view->setDate(date);
    QCoreApplication::processEvents();
    view->forceUpdateComplication();
    // The preferred height is read after the forced update, when the content is known, and the
    // view is centred on it: a height of 24 starts at 4.
    view->setLayoutGeometry(QRectF(0, (32 - view->preferredHeight()) / 2, 350, view->preferredHeight()));
    QCoreApplication::processEvents();
    QImage image = snapshotOfView(backdrop, context);
    view->removeCustomControl();
    return image;
}

// Both event places as the large window shows them: on now above up next, each on its plate, as
// wide as the large layout makes them and as far apart.
QImage largePlaces(const SnapshotContext& context)
{
    EventsOfTheDay day(dayOfEvents());
    const double width = zvlargelayout::kEventPanelWidth;
    SnapshotBackdrop backdrop(QSizeF(width + 20, 80));
    // The locals are destroyed in reverse order: panels, then host, then backdrop. Each panel is
    // thus deleted by its unique_ptr and has left its parent before the parent goes, so nothing is
    // deleted twice.
    QWidget host(&backdrop);
    host.setGeometry(0, 0, static_cast<int>(width) + 20, 80);
    double top = 8;
    std::vector<std::unique_ptr<ZVEventPanel>> panels;
    for (auto kind :
        { ZVMainWindowContainer::Kind::CurrentEvent, ZVMainWindowContainer::Kind::UpNextEvent }) {
        auto panel = std::make_unique<ZVEventPanel>(kind, true, &host);
        panel->initCustomControl();
        // At 9:50 the design review, 9:30 to 10:15, is under way and the lunch at 12:00 is the
        // next to start, so both places have something to show.
        panel->eventView()->setDate(at(9, 50));
        QCoreApplication::processEvents();
        panel->eventView()->forceUpdateComplication();
        // Asked for after the update, because the content may change the height. It also moves the
        // next panel, which starts one gap below this one.
        const int h = panel->sizeHint().height();
        panel->setGeometry(10, static_cast<int>(top), static_cast<int>(width), h);
        panel->show();
        top += h + zvlargelayout::kEventPanelGap;
        panels.push_back(std::move(panel));
    }
    QCoreApplication::processEvents();
    QImage image = snapshotOfView(backdrop, context);
    // The controls are removed while the guard still provides events and access.
    for (auto& panel : panels)
        panel->removeCustomControl();
    return image;
}

QImage dayList(const SnapshotContext& context)
{
    // Noon is rounded to its day. The result is an optional that is read without a test, so it
    // must hold a value for this date.
    const platform::Date day = *QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date(at(12)));
    // Seen at half past nine: the list keeps its top, as it does for any day but today.
    platform::FakeClock clock(platform::Date(at(9, 40)));
    platform::Clock::setCurrent(&clock);
    // This picture needs no guard: the events are handed to the list directly, before
    // initCustomControl. Its size is then read to make a backdrop that fits.
    QXEventKitListView list;
    list.setDate(day);
    list.setEvents(dayOfEvents());
    list.initCustomControl();
    SnapshotBackdrop backdrop(list.layoutGeometry().size());
    backdrop.addSubview(&list);
    list.setLayoutGeometry(QRectF(QPointF(0, 0), list.layoutGeometry().size()));
    QCoreApplication::processEvents();
    QImage image = snapshotOfView(backdrop, context);
    // The list is a local that the backdrop must not keep: the backdrop was declared later and is
    // destroyed first. The clock is reset for the same reason, as it points at another local of
    // this function.
    list.removeFromSuperview();
    platform::Clock::setCurrent(nullptr);
    return image;
}

using Kind = ZVCalendarEventComplication::Kind;
// At 9:20 the next event is the design review at 9:30, whose location holds a meeting address.
const SnapshotItem upNextMeeting("events", "up-next-meeting",
    [](const SnapshotContext& c) { return complication(Kind::UpNext, at(9, 20), dayOfEvents(), c); });
// At 14:00 the lunch is over and the figures at 15:00 come next, with an ordinary link in the url.
const SnapshotItem upNextLink("events", "up-next-plain-link",
    [](const SnapshotContext& c) { return complication(Kind::UpNext, at(14), dayOfEvents(), c); });
// An empty list, so there is nothing to announce at whatever time is given.
const SnapshotItem upNextNothing("events", "up-next-none",
    [](const SnapshotContext& c) { return complication(Kind::UpNext, at(9), {}, c); });
// 9:45 lies inside the design review, 9:30 to 10:15.
const SnapshotItem nowMeeting("events", "now-meeting",
    [](const SnapshotContext& c) { return complication(Kind::Now, at(9, 45), dayOfEvents(), c); });
// At 20:00 the meetings of the day are over. The all-day record still covers the time, and so does
// the trip that began at 18:00.
const SnapshotItem nowFallback("events", "now-all-day-fallback",
    [](const SnapshotContext& c) { return complication(Kind::Now, at(20), dayOfEvents(), c); });
// These last two functions take just the context, so they are registered directly, without a
// lambda.
const SnapshotItem places("events", "large-layout-places", largePlaces);
const SnapshotItem list("events", "day-list-with-meeting", dayList);

} // namespace
