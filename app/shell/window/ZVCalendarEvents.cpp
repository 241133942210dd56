#include "app/shell/window/ZVCalendarEvents.h"

#include "app/calendar/ExtraVideo.h"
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

class KitEvents final : public ZVVideoCallEventSource {
public:
    QVariantList eventsForDay(platform::Date dayStart) override
    {
        QXEventKit* kit = installedKit();
        if (!kit || kit->isAuthorizedCalendars() != QXEventAccess::fullAccess)
            return {};
        // Keeps the window around the day asked for; nothing happens while it covers it.
        kit->reloadEventsForCenteredDate(dayStart);
        QVariantList events;
        for (const EventRecord& event : kit->eventsForDay(dayStart))
            events.append(event);
        return events;
    }
    QVariantMap meetingLink(const QVariantMap& event) override
    {
        return ExtraVideo::meetingLinkForEvent(event).value_or(QVariantMap());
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
    kit->reloadEventsForCenteredDate(
        QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date::now()));
}

bool ZVCalendarEvents::hasEventsAtDay(platform::Date dayStart)
{
    QXEventKit* kit = installedKit();
    return kit && kit->isAuthorizedCalendars() == QXEventAccess::fullAccess
        && !kit->eventsForDay(dayStart).isEmpty();
}
