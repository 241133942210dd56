#pragma once

#include <QObject>
#include <optional>

namespace platform {

// The desktop portal's colour-scheme answer, kept between readings: the appearance is read on
// every minute's redraw of the menu bar, and asking the bus each time would block the interface
// for a round trip or two. The kept answer is dropped when the portal announces a new colour
// scheme (colorSchemeChanged follows), or when the portal starts or ends on the bus. Main thread
// only.
class PortalColorScheme : public QObject {
    Q_OBJECT
public:
    static PortalColorScheme& sharedInstance();

    // The portal's answer: nullopt when no portal answers or it states no preference.
    std::optional<bool> prefersDark();

public slots:
    // Drops the kept answer; the next reading asks the bus again.
    void forget() { m_known = false; }

signals:
    // The portal announced a new colour scheme; the kept answer is already dropped.
    void colorSchemeChanged();

private slots:
    void portalSettingChanged(const QString& group, const QString& key);

private:
    PortalColorScheme();
    bool m_known = false;
    std::optional<bool> m_prefersDark;
};

} // namespace platform
