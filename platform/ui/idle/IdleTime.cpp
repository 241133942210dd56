/*
 * Finds the idle time by trying sources in order: the testing override, the X11 screen saver, then
 * the GNOME monitor. Each system helper returns true only after writing seconds, so a false moves
 * on to the next. The X11 connection and the note that the monitor is missing are kept for the
 * life of the process.
 */
#include "platform/ui/idle/IdleTime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace platform {

namespace {
IdleTime::Source& testingSource()
{
    static IdleTime::Source source;
    return source;
}

// One connection for the process: asking every second must not open a socket every second.
struct ScreenSaverConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    bool available = false;

    ScreenSaverConnection()
    {
        // Each early return leaves available false, which is what callers test. A connection that
        // failed is still non-null and still has to be disconnected, so the destructor looks at
        // the pointer instead.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        if (!connection || xcb_connection_has_error(connection))
            return;
        const xcb_query_extension_reply_t* extension
            = xcb_get_extension_data(connection, &xcb_screensaver_id);
        if (!extension || !extension->present)
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // Steps to the display's default screen: screenNumber 1 takes one step. rem reaches 0 when
        // the list ends first.
        for (int i = 0; it.rem && i < screenNumber; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        root = it.data->root;
        available = true;
    }
    ~ScreenSaverConnection()
    {
        if (connection)
            xcb_disconnect(connection);
    }
};

bool screenSaverIdle(double& seconds)
{
    // Built on the first call; a failed set-up is not tried again.
    static ScreenSaverConnection x11;
    if (!x11.available)
        return false;
    xcb_screensaver_query_info_reply_t* reply = xcb_screensaver_query_info_reply(
        x11.connection, xcb_screensaver_query_info(x11.connection, x11.root), nullptr);
    if (!reply)
        return false;
    // Milliseconds to seconds: 1500 becomes 1.5. The reply is allocated by xcb and must be
    // released with free.
    seconds = reply->ms_since_user_input / 1000.0;
    std::free(reply);
    return true;
}

bool gnomeIdle(double& seconds)
{
    // Without the monitor on the bus there is no use asking again every second.
    static bool missing = false;
    if (missing)
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
        QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), QStringLiteral("org.gnome.Mutter.IdleMonitor"),
        QStringLiteral("GetIdletime"));
    // A missing monitor answers at once; a hung one must not hold the tick up.
    const QDBusReply<quint64> reply = bus.call(call, QDBus::Block, 200);
    if (!reply.isValid()) {
        // Only an unknown service is remembered. After a time-out or another error the next call
        // asks again.
        missing = reply.error().type() == QDBusError::ServiceUnknown;
        return false;
    }
    seconds = reply.value() / 1000.0;
    return true;
}
} // namespace

double IdleTime::secondsSinceLastInput()
{
    // A testing source wins outright, and its result is returned unchanged.
    if (testingSource())
        return testingSource()();
    double seconds = 0;
    if (screenSaverIdle(seconds) || gnomeIdle(seconds))
        return seconds;
    return 0;
}

void IdleTime::setSourceForTesting(Source source)
{
    testingSource() = std::move(source);
}

} // namespace platform
