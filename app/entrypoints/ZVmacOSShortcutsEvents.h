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
};

// Carries out the two video-call intents: tells when the next call of today starts, or joins the
// call in progress (its link goes through the link allow-list). Main thread only.
class ZVmacOSShortcutsEvents : public QObject {
    Q_OBJECT
public:
    static ZVmacOSShortcutsEvents& sharedInstance();
    void setEventSource(std::unique_ptr<ZVVideoCallEventSource> source);

    void showNextVideoCall();
    void joinCurrentVideoCall();

private:
    ZVmacOSShortcutsEvents();
    QVariantList events();
    std::unique_ptr<ZVVideoCallEventSource> m_source;
};
