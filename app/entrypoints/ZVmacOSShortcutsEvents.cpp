/*
 * Reacts to two notices: one announces the next video call in a notification, the other opens the
 * link of the call going on now. Both pick candidates from today's events by time, then let
 * withMeetingLinks search them for links on a pool thread and finish back on the application's
 * thread. The events come from a replaceable source.
 */
#include "app/entrypoints/ZVmacOSShortcutsEvents.h"

#include "app/core/seams/ZVSeams.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/entrypoints/ZVLinkOpener.h"

#include "platform/core/NotificationCenter.h"
#include "platform/time/DateFormatter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace {

// Stands in while no real source is set, so m_source is never null and its users need no check.
class NoEvents final : public ZVVideoCallEventSource {
public:
    QVariantList eventsForDay(platform::Date) override { return {}; }
    QVariantMap meetingLink(const QVariantMap&) override { return {}; }
};

// Shared by the notifications of both actions.
constexpr const char* videoCallNotificationIdentifier = "com.korvane.zonavia.videocall";

} // namespace

ZVmacOSShortcutsEvents& ZVmacOSShortcutsEvents::sharedInstance()
{
    static ZVmacOSShortcutsEvents* instance = new ZVmacOSShortcutsEvents; // lives until the process ends
    return *instance;
}

// The notices are heard only after the first sharedInstance call, which ZVEntryPoints::install
// makes at start-up. Capturing this is sound because the instance is never deleted.
ZVmacOSShortcutsEvents::ZVmacOSShortcutsEvents()
    : m_source(std::make_unique<NoEvents>())
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(ZVNotices::showQXWhenMyNextVideoCall),
        [this](const platform::Notification&) { showNextVideoCall(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::showQXJoinMyCurrentVideoCall),
        [this](const platform::Notification&) { joinCurrentVideoCall(); });
}

void ZVmacOSShortcutsEvents::setEventSource(std::unique_ptr<ZVVideoCallEventSource> source)
{
    m_source = source ? std::move(source) : std::make_unique<NoEvents>();
}

QVariantList ZVmacOSShortcutsEvents::events()
{
    const auto today = QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date::now());
    return today ? m_source->eventsForDay(*today) : QVariantList();
}

std::function<QVariantMap(const QVariantMap&)> ZVVideoCallEventSource::meetingLinkFinder()
{
    // The function holds a bare this, so whoever keeps it must keep the source alive too.
    // withMeetingLinks runs it on a pool thread, so meetingLink must tolerate being called there.
    return [this](const QVariantMap& event) { return meetingLink(event); };
}

// The callback gets two lists of equal length: links.at(i) belongs to events.at(i) and is an empty
// map when nothing was found. Callers rely on that pairing.
void ZVmacOSShortcutsEvents::withMeetingLinks(const QVariantList& events, LinksFound done)
{
    // The source is kept alive with its finder, even if another one is installed meanwhile.
    std::shared_ptr<ZVVideoCallEventSource> source = m_source;
    auto finder = source->meetingLinkFinder();
    QPointer<ZVmacOSShortcutsEvents> self(this);
    QThreadPool::globalInstance()->start(
        [self, source, events, finder = std::move(finder), done = std::move(done)] {
            QList<QVariantMap> links;
            links.reserve(events.size());
            for (const QVariant& event : events)
                links.append(finder(event.toMap()));
            // Queued to the application object, so the callback, the notifications and the signal
            // run on its thread and not in the pool. The signal follows even when the callback had
            // nothing to show.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, events, links, done] {
                    if (!self)
                        return;
                    done(events, links);
                    emit self->videoCallActionDone();
                },
                Qt::QueuedConnection);
        });
}

void ZVmacOSShortcutsEvents::showNextVideoCall()
{
    const double now = platform::Date::now().timeIntervalSince1970();
    constexpr float horizon = 172800.0f;
    QVariantList upcoming;
    for (const QVariant& item : events()) {
        // Subtract in double first and narrow afterwards: near 1.7 billion seconds a float moves
        // in steps of 128, which would blur the start times.
        const float distance
            = float(item.toMap().value(QStringLiteral("startDate")).toDouble() - now);
        // Keeps starts from this moment up to 172800 seconds, two days, ahead. A call already
        // under way has a negative distance and drops out, as does an event without a start date,
        // which reads as 0.
        if (distance >= 0 && horizon >= distance)
            upcoming.append(item);
    }
    withMeetingLinks(upcoming, [now](const QVariantList& found, const QList<QVariantMap>& links) {
        float bestDistance = horizon;
        QVariantMap best;
        QVariantMap bestLink;
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (links.at(i).isEmpty())
                continue;
            const QVariantMap event = found.at(i).toMap();
            const float distance = float(event.value(QStringLiteral("startDate")).toDouble() - now);
            // On equal distances the later entry wins: with 3600, 900 and 900 the third is taken.
            // The comparison also lets an event exactly at the horizon replace the starting value.
            if (bestDistance >= distance) {
                best = event;
                bestLink = links.at(i);
                bestDistance = distance;
            }
        }
        if (best.isEmpty())
            return;
        platform::DateFormatter formatter;
        formatter.setDateStyle(platform::DateFormatter::Style::Short);
        formatter.setTimeStyle(platform::DateFormatter::Style::Short);
        const QString when
            = formatter.stringFromDate(platform::Date(best.value(QStringLiteral("startDate")).toDouble()));
        ZVSeams::userNotifier().deliver(QString::fromLatin1(videoCallNotificationIdentifier),
            best.value(QStringLiteral("title")).toString(),
            QStringLiteral("(%1) - %2").arg(when, bestLink.value(QStringLiteral("service")).toString()));
    });
}

void ZVmacOSShortcutsEvents::joinCurrentVideoCall()
{
    const double now = platform::Date::now().timeIntervalSince1970();
    QVariantList current;
    for (const QVariant& item : events()) {
        const QVariantMap event = item.toMap();
        const double start = event.value(QStringLiteral("startDate")).toDouble();
        const double end = event.value(QStringLiteral("endDate")).toDouble();
        // Both ends are exclusive: at exactly 11:00 a call from 10:00 to 11:00 no longer counts as
        // current.
        if (start < now && now < end)
            current.append(item);
    }
    withMeetingLinks(current, [](const QVariantList&, const QList<QVariantMap>& links) {
        // The first event with a link decides, in the order the source gave them; overlapping
        // calls are not compared.
        for (const QVariantMap& link : links) {
            if (link.isEmpty())
                continue;
            const QString text = link.value(QStringLiteral("servicelink")).toString();
            if (text.isEmpty())
                break;
            const QUrl url(text, QUrl::StrictMode);
            if (url.isValid() && !url.scheme().isEmpty())
                ZVLinkOpener::openURL(url);
            return;
        }
        // Reached when no current event has a link, or when the first link found carries no
        // address text.
        ZVSeams::userNotifier().deliver(QString::fromLatin1(videoCallNotificationIdentifier),
            QXDateTimeFormatter::sharedInstance().noEventsTranslated(), QString());
    });
}
