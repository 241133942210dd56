#pragma once

#include "platform/core/Date.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

// Where the video-call actions read today's events and their meeting links. The program's least
// form has no events; the calendar services install the real one.
class ZVVideoCallEventSource {
public:
    virtual ~ZVVideoCallEventSource() = default;
    // The events of the day starting at `dayStart` ("title", "startDate", "endDate", ...).
    virtual QVariantList eventsForDay(platform::Date dayStart) = 0;
    // The event's meeting link: {"service", "servicelink"}; empty when it has none.
    virtual QVariantMap meetingLink(const QVariantMap& event) = 0;
    // What finds the links of one request's events, called on a worker thread: made on the main
    // thread, it must not reach the settings or models when called. By default meetingLink().
    virtual std::function<QVariantMap(const QVariantMap&)> meetingLinkFinder();
};

// Carries out the two video-call intents: tells when the next call of today starts, or joins the
// call in progress (its link goes through the link allow-list). Main thread only; the meeting
// links are looked for on a worker thread (a user's patterns may take a while), and the answer
// comes back to the main thread.
class ZVmacOSShortcutsEvents : public QObject {
    Q_OBJECT
public:
    static ZVmacOSShortcutsEvents& sharedInstance();
    void setEventSource(std::unique_ptr<ZVVideoCallEventSource> source);

    void showNextVideoCall();
    void joinCurrentVideoCall();

signals:
    // An action has done what it does, after its links were found (tests wait for it).
    void videoCallActionDone();

private:
    using LinksFound = std::function<void(const QVariantList& events, const QList<QVariantMap>& links)>;
    ZVmacOSShortcutsEvents();
    QVariantList events();
    // Finds the links of `events` on a worker thread, then runs `done` on the main thread.
    void withMeetingLinks(const QVariantList& events, LinksFound done);
    std::shared_ptr<ZVVideoCallEventSource> m_source;
};
