#pragma once

#include <QObject>
#include <optional>

namespace platform {

// Tells when the desktop's appearance changes: the portal's colour scheme (a setting-changed
// signal on the session bus) or the application palette. A switch between light and dark is
// announced once as themeChanged; a palette change that keeps the appearance (an accent or
// highlight colour) as colorsChanged. Main thread only.
class AppearanceWatcher : public QObject {
    Q_OBJECT
public:
    static AppearanceWatcher& sharedInstance();

    // Re-reads the appearance and announces what changed since the last reading.
    void check();

signals:
    void themeChanged();
    void colorsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppearanceWatcher();
    std::optional<bool> m_wasDark;
};

} // namespace platform
