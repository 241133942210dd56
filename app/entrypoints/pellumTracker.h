#pragma once

#include "platform/core/TimerSource.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// Reports once in 24 hours that the program is in use: one event with the bundle identifier and
// the short version, and nothing else. It sends only when the build names an endpoint and a site
// id (none by default) and the user turned the report on ("sendUsageReport" in the standard
// domain, off when absent). Checks once an hour; nothing is sent at launch. Main thread only.
class pellumTracker : public QObject {
    Q_OBJECT
public:
    static constexpr const char* lastUsedDateKey = "lastUsedDate";
    static constexpr const char* enabledKey = "sendUsageReport";
    static constexpr double timerInterval = 3600;

    // The event's four fields: category, action, name, value.
    using Sender = std::function<void(const QVariantMap& event)>;

    // With no sender, the build's endpoint is used when one is configured; without one the
    // tracker never sends.
    explicit pellumTracker(Sender sender = {}, QObject* parent = nullptr);

    static bool hasConfiguredEndpoint();
    void dailyCount();
    std::optional<QDateTime> recordedDate() const { return m_recordedDate; }

private:
    void appLaunched();
    Sender m_sender;
    std::optional<QDateTime> m_recordedDate;
    std::unique_ptr<platform::Timer> m_timer;
};
