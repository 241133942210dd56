#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QTimer;

// The update check: reads a feed whose address is a setting ("SUFeedURL" in the standard
// domain). There is none by default, and then a check reports "no update source" and sends
// nothing; nor is anything sent to an address that is not https ("insecure source"). A check that
// gets no answer fails after a while. The automatic-check flag ("SUEnableAutomaticChecks") is what
// the settings check box shows; while it is on, a check that schedules itself runs at the interval
// ("SUScheduledCheckInterval", seconds) from the last check ("SULastCheckTime"). Main thread only.
class YQSUpdateCheck : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
            setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
public:
    static constexpr const char* feedURLKey = "SUFeedURL";
    static constexpr const char* automaticChecksKey = "SUEnableAutomaticChecks";
    static constexpr const char* checkIntervalKey = "SUScheduledCheckInterval";
    static constexpr const char* lastCheckTimeKey = "SULastCheckTime";
    static constexpr int defaultCheckIntervalSeconds = 24 * 60 * 60;
    static constexpr int checkTimeoutMs = 30 * 1000;

    explicit YQSUpdateCheck(QObject* parent = nullptr);

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool enabled);

    // Starts a check; its outcome arrives through checkFinished with one of these texts:
    // "no update source", "insecure source", "up to date", "update available", "check failed".
    void checkForUpdates();
    // From now on this check runs by itself while the automatic-check flag is on, whenever the
    // interval since the last check has passed (at once when it has already).
    void scheduleAutomaticChecks();

signals:
    void automaticallyChecksForUpdatesChanged();
    void checkFinished(const QString& outcome);

private:
    qint64 checkIntervalSeconds() const;
    qint64 secondsUntilDue() const;
    void armSchedule();

    QNetworkAccessManager* m_network = nullptr; // child, made on the first real check
    QTimer* m_schedule = nullptr; // child, while checks are scheduled
    bool m_isChecking = false;
};
