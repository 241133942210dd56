#pragma once

#include <QDBusMessage>
#include <QObject>
#include <optional>

namespace platform {

// The desktop portal's colour-scheme answer, kept between readings: the appearance is read on
// every minute's redraw of the menu bar, and asking the bus each time would block the interface
// for a round trip or two. Only the first reading waits for the portal. A new colour scheme that
// the portal announces is taken from its announcement (colorSchemeChanged follows), and only from
// the portal itself; when the portal starts or ends on the bus it is asked again without waiting,
// one question at a time, and the answer, when it differs, is told the same way. Main thread only.
class PortalColorScheme : public QObject {
    Q_OBJECT
public:
    static PortalColorScheme& sharedInstance();

    // The portal's answer: nullopt when no portal answers or it states no preference.
    std::optional<bool> prefersDark();

    // A colour scheme as the portal states it (0 no preference, 1 dark, 2 light), from a reply or
    // an announcement: nullopt for no preference or a value that is none of these.
    static std::optional<bool> prefersDarkFromValue(QVariant value);
    // The same from the portal's reply to Read; nullopt for an error or an empty reply.
    static std::optional<bool> prefersDarkFromReply(const QDBusMessage& reply);

public slots:
    // Drops the kept answer; the portal is asked again, without waiting for it.
    void forget();

signals:
    // The portal's colour scheme changed; the kept answer is already the new one.
    void colorSchemeChanged();

private slots:
    // SettingChanged(namespace, key, value) from the portal.
    void portalSettingChanged(const QDBusMessage& message);

private:
    PortalColorScheme();
    void ask();
    void setPrefersDark(std::optional<bool> value);

    bool m_known = false;
    bool m_asked = false; // the first reading was taken
    bool m_asking = false; // a question is on its way
    bool m_askAgain = false; // forgotten while it was
    std::optional<bool> m_prefersDark;
};

} // namespace platform
