#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;

// The update check: reads a feed whose address is a setting ("SUFeedURL" in the standard
// domain). There is none by default, and then a check reports "no update source" and sends
// nothing. The automatic-check flag ("SUEnableAutomaticChecks") is what the settings check box
// shows. Main thread only.
class YQSUpdateCheck : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
            setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
public:
    static constexpr const char* feedURLKey = "SUFeedURL";
    static constexpr const char* automaticChecksKey = "SUEnableAutomaticChecks";

    explicit YQSUpdateCheck(QObject* parent = nullptr);

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool enabled);

    // Starts a check; its outcome arrives through checkFinished with one of these texts:
    // "no update source", "up to date", "update available", "check failed".
    void checkForUpdates();

signals:
    void automaticallyChecksForUpdatesChanged();
    void checkFinished(const QString& outcome);

private:
    QNetworkAccessManager* m_network = nullptr; // child, made on the first real check
};
