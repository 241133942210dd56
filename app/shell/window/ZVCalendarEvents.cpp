#include "app/shell/window/ZVCalendarEvents.h"

#include "app/calendar/ExtraVideo.h"
#include "app/calendar/KVCalendarCellView.h"
#include "app/calendar/KVCalendarView.h"
#include "app/calendar/QXEventKit.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/entrypoints/ZVmacOSShortcutsEvents.h"

#include <QPointer>

namespace {

QPointer<QXEventKit>& installedKit()
{
    static QPointer<QXEventKit> kit;
    return kit;
}

// The installed kit while the user lets the program read the calendars, else null.
QXEventKit* readableKit()
{
    QXEventKit* kit = installedKit();
    return kit && kit->isAuthorizedCalendars() == QXEventAccess::fullAccess ? kit : nullptr;
}

QVariantList eventsOfDay(QXEventKit& kit, platform::Date dayStart)
{
    QVariantList events;
    for (const EventRecord& event : kit.eventsForDay(dayStart))
        events.append(event);
    return events;
}

class KitEvents final : public ZVVideoCallEventSource {
public:
    QVariantList eventsForDay(platform::Date dayStart) override
    {
        QXEventKit* kit = readableKit();
        if (!kit)
            return {};
        // Keeps the window around the day asked for; nothing happens while it covers it.
        kit->reloadEventsForCenteredDate(dayStart);
        return eventsOfDay(*kit, dayStart);
    }
    QVariantMap meetingLink(const QVariantMap& event) override
    {
        return ExtraVideo::meetingLinkForEvent(event).value_or(QVariantMap());
    }
    // One detector for the request: the user's lists are read here, on the main thread, and its
    // patterns share one budget over all the events.
    std::function<QVariantMap(const QVariantMap&)> meetingLinkFinder() override
    {
        auto detector = std::make_shared<MeetingLinkDetector>();
        return [detector](const QVariantMap& event) {
            return detector->findForEvent(event).value_or(QVariantMap());
        };
    }
};

} // namespace

void ZVCalendarEvents::install(QXEventKit* kit)
{
    if (!kit)
        kit = QXEventKit::sharedInstance();
    installedKit() = kit;
    QXEventAccess::setSharedInstance(kit);
    ZVmacOSShortcutsEvents::sharedInstance().setEventSource(std::make_unique<KitEvents>());
    // The calendar's dots and its pop-up of a day read the same events; the day it selects
    // moves the fetched window.
    KVCalendarCellView::setEventDaysProvider(
        [](double dayStart) { return hasEventsAtDay(platform::Date(dayStart)); });
    KVCalendarView::setEventsProvider([](double dayStart) {
        QXEventKit* kit = readableKit();
        return kit ? eventsOfDay(*kit, platform::Date(dayStart)) : QVariantList();
    });
    KVCalendarView::setCentredDateListener([](platform::Date day) {
        if (QXEventKit* kit = installedKit())
            kit->reloadEventsForCenteredDate(day);
    });
    kit->reloadEventsForCenteredDate(
        QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date::now()));
}

bool ZVCalendarEvents::hasEventsAtDay(platform::Date dayStart)
{
    QXEventKit* kit = readableKit();
    return kit && !kit->eventsForDay(dayStart).isEmpty();
}
