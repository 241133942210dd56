/*
 * Forwards the event views' requests to four callbacks held in one process-wide set. A setter
 * replaces its slot outright, so the last installation wins and an empty function removes it. Each
 * forwarder tests its slot before the call, so a request made before start-up has installed
 * anything gives an empty list, false or no effect.
 */
#include "app/calendar/ZVEventActions.h"

namespace {
struct Installed {
    ZVEventActions::EventsForDay eventsForDay;
    ZVEventActions::LinkOpener linkOpener;
    ZVEventActions::CalendarOpener calendarOpener;
    ZVEventActions::MessagePresenter messagePresenter;
};

Installed& installed()
{
    // Built on the first call, so a setter works however early it runs.
    static Installed shared;
    return shared;
}
} // namespace

void ZVEventActions::setEventsForDay(EventsForDay source)
{
    installed().eventsForDay = std::move(source);
}

void ZVEventActions::setLinkOpener(LinkOpener opener)
{
    installed().linkOpener = std::move(opener);
}

void ZVEventActions::setCalendarOpener(CalendarOpener opener)
{
    installed().calendarOpener = std::move(opener);
}

void ZVEventActions::setMessagePresenter(MessagePresenter presenter)
{
    installed().messagePresenter = std::move(presenter);
}

QVariantList ZVEventActions::eventsForDay(platform::Date day)
{
    return installed().eventsForDay ? installed().eventsForDay(day) : QVariantList();
}

bool ZVEventActions::openLink(const QString& link)
{
    // False covers an empty link, no opener and a refusal alike.
    return !link.isEmpty() && installed().linkOpener && installed().linkOpener(link);
}

void ZVEventActions::openCalendarAtDate(platform::Date day)
{
    if (!installed().calendarOpener)
        return;
    installed().calendarOpener(day, [](const std::optional<QString>& error) {
        // The reply may come from another turn of the loop; the presenter is read then.
        if (error && installed().messagePresenter)
            installed().messagePresenter(*error);
    });
}
