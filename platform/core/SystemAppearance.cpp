#include "platform/core/SystemAppearance.h"

#include "platform/core/PortalColorScheme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <utility>

namespace platform {

namespace {

std::optional<bool>& overrideValue()
{
    static std::optional<bool> value;
    return value;
}

constexpr const char* portalService = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* portalSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
constexpr const char* colorSchemeKey = "color-scheme";
// The portal answers at once when it runs; a short limit keeps a hung bus from freezing the UI.
constexpr int portalTimeoutMs = 500;

// The portal's Read of the colour scheme, whether waited for or not.
QDBusMessage colorSchemeReadCall()
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
            QString::fromLatin1(portalSettingsInterface), QStringLiteral("Read"));
    call << QString::fromLatin1(appearanceNamespace) << QString::fromLatin1(colorSchemeKey);
    return call;
}

} // namespace

bool SystemAppearance::isDark()
{
    if (overrideValue())
        return *overrideValue();
    if (const std::optional<bool> portal = PortalColorScheme::sharedInstance().prefersDark())
        return *portal;
    return paletteIsDark();
}

std::optional<bool> SystemAppearance::portalPrefersDark()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return std::nullopt;
    // Asking only a running portal avoids waiting for a bus activation that may never finish.
    if (!bus.interface()->isServiceRegistered(QString::fromLatin1(portalService)))
        return std::nullopt;
    return PortalColorScheme::prefersDarkFromReply(bus.call(colorSchemeReadCall(), QDBus::Block, portalTimeoutMs));
}

std::optional<bool> PortalColorScheme::prefersDarkFromReply(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return prefersDarkFromValue(reply.arguments().constFirst());
}

std::optional<bool> PortalColorScheme::prefersDarkFromValue(QVariant value)
{
    // Read answers the value wrapped in one or two variants, depending on the portal's version.
    for (int depth = 0; depth < 3 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    // 1 prefers dark, 2 prefers light, 0 states no preference (the palette then decides).
    if (scheme == 1)
        return true;
    if (scheme == 2)
        return false;
    return std::nullopt;
}

PortalColorScheme& PortalColorScheme::sharedInstance()
{
    static auto* instance = new PortalColorScheme; // lives until the process ends
    return *instance;
}

PortalColorScheme::PortalColorScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Named by the portal's service, the bus hands over only what the portal itself sends.
    bus.connect(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
        QString::fromLatin1(portalSettingsInterface), QStringLiteral("SettingChanged"), this,
        SLOT(portalSettingChanged(QDBusMessage)));
    auto* watcher = new QDBusServiceWatcher(QString::fromLatin1(portalService), bus,
        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &PortalColorScheme::forget);
}

void PortalColorScheme::portalSettingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 3 || arguments.at(0).toString() != QLatin1String(appearanceNamespace)
        || arguments.at(1).toString() != QLatin1String(colorSchemeKey))
        return;
    m_known = true;
    setPrefersDark(prefersDarkFromValue(arguments.at(2)));
}

void PortalColorScheme::setPrefersDark(std::optional<bool> value)
{
    if (value == m_prefersDark)
        return;
    m_prefersDark = value;
    emit colorSchemeChanged();
}

void PortalColorScheme::forget()
{
    m_known = false;
    if (!m_asked)
        return;
    if (m_asking)
        m_askAgain = true; // once the answer on its way is in
    else
        ask();
}

void PortalColorScheme::ask()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_asking || !bus.isConnected() || !bus.interface())
        return;
    if (!bus.interface()->isServiceRegistered(QString::fromLatin1(portalService))) {
        m_known = true;
        setPrefersDark(std::nullopt);
        return;
    }
    m_asking = true;
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(colorSchemeReadCall(), portalTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        pending->deleteLater();
        m_asking = false;
        m_known = true;
        setPrefersDark(prefersDarkFromReply(pending->reply()));
        // Asked to forget again while the answer was on its way: ask once more.
        if (std::exchange(m_askAgain, false)) {
            m_known = false;
            ask();
        }
    });
}

std::optional<bool> PortalColorScheme::prefersDark()
{
    if (!m_asked) {
        // The first reading, at start, waits for the portal's answer.
        m_asked = true;
        m_prefersDark = SystemAppearance::portalPrefersDark();
        m_known = true;
    } else if (!m_known) {
        ask();
    }
    return m_prefersDark;
}

bool SystemAppearance::paletteIsDark()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void SystemAppearance::setOverrideForTesting(std::optional<bool> isDark)
{
    overrideValue() = isDark;
}

} // namespace platform
