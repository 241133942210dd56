/*
 * Fills the four hooks of ZVEventActions with working services: the shared QXEventKit for a day's
 * events, ZVLinkOpener for links, OpenCalendarClient for showing a day, and the caller's presenter
 * for messages. install sets the hooks and uninstall replaces them with empty functions.
 */
#include "app/shell/window/ZVEventServices.h"

#include "app/calendar/QXEventKit.h"
#include "app/calendar/ZVEventActions.h"
#include "app/entrypoints/ZVLinkOpener.h"
#include "services/opencalendar/OpenCalendarClient.h"

#include <QPointer>
#include <QUrl>

void ZVEventServices::install(QObject* context, std::function<void(const QString&)> presenter)
{
    ZVEventActions::setEventsForDay([](platform::Date day) {
        QXEventKit* kit = QXEventKit::sharedInstance();
        // A planned time far from the fetched window brings its events in (nothing happens
        // while the window covers the day).
        kit->reloadEventsForCenteredDate(day);
        QVariantList list;
        for (const EventRecord& event : kit->eventsForDay(day))
            list.append(event);
        return list;
    });
    ZVEventActions::setLinkOpener(&ZVEventServices::openEventLink);
    // This hook can outlive context, so it holds a guarded pointer; once context is destroyed no
    // request is made and reply is not called.
    ZVEventActions::setCalendarOpener([guard = QPointer<QObject>(context)](platform::Date day, auto reply) {
        if (guard)
            OpenCalendarClient::openCalendarAtDateWithReply(
                QXEventKit::dayForCalendarApplication(day), guard, std::move(reply));
    });
    ZVEventActions::setMessagePresenter(std::move(presenter));
}

void ZVEventServices::uninstall()
{
    ZVEventActions::setEventsForDay({});
    ZVEventActions::setLinkOpener({});
    ZVEventActions::setCalendarOpener({});
    ZVEventActions::setMessagePresenter({});
}

bool ZVEventServices::openEventLink(const QString& link)
{
    // StrictMode refuses malformed text that the default tolerant mode would try to repair, so
    // such a link returns false before ZVLinkOpener sees it.
    const QUrl url(link, QUrl::StrictMode);
    return url.isValid() && ZVLinkOpener::openURL(url);
}
