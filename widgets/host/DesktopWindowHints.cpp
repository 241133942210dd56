/*
 * Tells an X11 window manager how to treat a widget's window, by the same four states and desktop
 * number given twice: written as properties before the window is shown, and sent as client
 * messages to the root window afterwards. Both steps look up atoms by name on Qt's own connection
 * and do nothing when there is none.
 */
#include "widgets/host/DesktopWindowHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace widgethost {

namespace {

xcb_connection_t* connection()
{
    // Null without an application object or on a platform other than X11; both callers then return
    // early.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

const char* const states[] = { "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_BELOW" };

constexpr uint32_t allDesktops = 0xFFFFFFFF;

} // namespace

void DesktopWindowHints::applyBeforeShow(QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // winId creates the native window if there is none yet, so the properties can be set before
    // the first show.
    const auto id = xcb_window_t(window->winId());
    xcb_atom_t list[4];
    for (int i = 0; i < 4; ++i)
        list[i] = atom(c, states[i]);
    // The whole list is replaced, so states set on this window earlier are dropped.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 4, list);
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(c);
}

void DesktopWindowHints::applyAfterShow(QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto send = [&](xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = type;
        event.data.data32[0] = d0;
        event.data.data32[1] = d1;
        event.data.data32[2] = d2;
        event.data.data32[3] = 1; // from a normal application
        xcb_send_event(c, 0, screen->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event));
    };
    const xcb_atom_t wmState = atom(c, "_NET_WM_STATE");
    constexpr uint32_t add = 1;
    // One message carries two states at most, so the four take two messages.
    send(wmState, add, atom(c, states[0]), atom(c, states[1]));
    send(wmState, add, atom(c, states[2]), atom(c, states[3]));
    send(atom(c, "_NET_WM_DESKTOP"), allDesktops, 0, 0);
    xcb_flush(c);
}

} // namespace widgethost
