/*
 * Asks the X server about windows, and changes their hints, over a private xcb connection that
 * x11() opens on first use and shares between calls. The functions that need the server begin with
 * x11() and give a neutral answer when it returns null; those that take a widget also require its
 * native window to exist. Questions block until the reply comes, and each reply is freed here.
 * placeOnScreen reads a rectangle in device pixels and hands it to the fromDevicePixels pair,
 * which is plain arithmetic on the screen list and needs no X server.
 */
#include "platform/ui/WindowHints.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Owns the connection and closes it when destroyed. The screen pointer leads into the setup data
// that belongs to the connection, so it must not be used after the disconnect.
struct Connection {
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    int screenNumber = 0;
    ~Connection()
    {
        if (connection)
            xcb_disconnect(connection);
    }
};

// One connection of our own for the hints: the requests are few and none of them waits on Qt's.
Connection* x11()
{
    // The lambda runs once, and its outcome is kept for the rest of the run: a failed connection
    // is not tried again. On a Qt platform other than xcb no connection is opened, since winId()
    // would not be an X window there.
    static std::unique_ptr<Connection> shared = [] {
        auto made = std::make_unique<Connection>();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return made;
        made->connection = xcb_connect(nullptr, &made->screenNumber);
        // xcb_connect returns an object even when it fails, and that object must be released too.
        // The pointer is then cleared so that the destructor does not disconnect a second time.
        if (xcb_connection_has_error(made->connection)) {
            xcb_disconnect(made->connection);
            made->connection = nullptr;
            return made;
        }
        // Screens come as a list, so the default one is reached by stepping: number 0 takes no
        // step, number 1 takes one. If the list ends first, rem is 0, the screen stays null and
        // x11() answers null.
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(made->connection));
        for (int i = 0; it.rem && i < made->screenNumber; ++i)
            xcb_screen_next(&it);
        made->screen = it.rem ? it.data : nullptr;
        return made;
    }();
    return shared->connection && shared->screen ? shared.get() : nullptr;
}

// Waits for one round trip to the server. The 0 (only_if_exists off) makes the server create a
// name it does not know, so XCB_ATOM_NONE comes back here only when there is no reply.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return value;
}

} // namespace

bool WindowHints::isCompositorRunning()
{
    Connection* x = x11();
    if (!x)
        return false;
    // A compositing manager announces itself by owning a selection named after its screen,
    // _NET_WM_CM_S0 for screen 0, so the answer is whether that selection has an owner.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x->screenNumber);
    const xcb_atom_t selection = atom(x->connection, name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        x->connection, xcb_get_selection_owner(x->connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}

void WindowHints::setVisibleOnAllWorkspaces(QWidget* window, bool on)
{
    Connection* x = x11();
    // The attribute is tested before winId() because winId() would itself create the native window
    // as a side effect.
    if (!x || !window || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // An unmapped window is placed by its property when it is next shown; a mapped one is moved
    // by asking the window manager.
    const xcb_atom_t desktop = atom(x->connection, "_NET_WM_DESKTOP");
    const xcb_atom_t state = atom(x->connection, "_NET_WM_STATE");
    const xcb_atom_t sticky = atom(x->connection, "_NET_WM_STATE_STICKY");
    if (on) {
        // In EWMH this desktop number means all desktops; a real desktop is counted from 0.
        const uint32_t all = 0xFFFFFFFF;
        xcb_change_property(x->connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    } else {
        xcb_delete_property(x->connection, id, desktop);
    }
    // The window manager keeps _NET_WM_STATE itself for a mapped window, so the change is
    // requested with a message instead of written to the property.
    if (window->isVisible() && state != XCB_ATOM_NONE && sticky != XCB_ATOM_NONE) {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        message.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
        message.data.data32[1] = sticky;
        message.data.data32[3] = 1; // from a normal application
        // The event names our window but goes to the root, with the two substructure masks,
        // because that is where the window manager listens.
        xcb_send_event(x->connection, 0, x->screen->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message));
    }
    // Nothing after these requests waits for a reply, so without the flush they could stay in
    // xcb's buffer.
    xcb_flush(x->connection);
}

// The property goes out on our connection while Qt maps the window on another, and the server
// keeps no order between two connections. The closing focus query is made only for its reply:
// requests of one connection are handled in order, so once the reply is here the type has been
// set.
void WindowHints::setDock(QWidget* window)
{
    Connection* x = x11();
    if (!x || !window || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const xcb_atom_t type = atom(x->connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = atom(x->connection, "_NET_WM_WINDOW_TYPE_DOCK");
    if (type == XCB_ATOM_NONE || dock == XCB_ATOM_NONE)
        return;
    xcb_change_property(x->connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), type,
        XCB_ATOM_ATOM, 32, 1, &dock);
    // Qt maps the window on its own connection: the type must be in place before that request.
    free(xcb_get_input_focus_reply(x->connection, xcb_get_input_focus(x->connection), nullptr));
}

bool WindowHints::isBelowAManagedWindow(QWidget* window)
{
    Connection* x = x11();
    if (!x || !window || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_query_tree_reply_t* tree
        = xcb_query_tree_reply(x->connection, xcb_query_tree(x->connection, x->screen->root), nullptr);
    if (!tree)
        return false;
    // The root's children come bottom to top: ask about those above ours, all at once.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    // Stays -1 when the window is not a direct child of the root, as when a window manager has put
    // it in a frame. The next loop then starts at count, nothing is asked and the answer is false.
    int ours = -1;
    for (int i = 0; i < count && ours < 0; ++i)
        if (children[i] == id)
            ours = i;
    // All requests are sent before any reply is read, so many windows cost about one round trip.
    // With children A, ours, B, C, ours is 1 and only B and C are asked about.
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    for (int i = ours < 0 ? count : ours + 1; i < count; ++i)
        asked.push_back(xcb_get_window_attributes(x->connection, children[i]));
    // Freed only now because children points into this reply.
    free(tree);
    bool below = false;
    // The loop does not stop at the first hit: each cookie's reply has to be collected and freed.
    // A reply is null if that window has gone in the meantime.
    for (const xcb_get_window_attributes_cookie_t& cookie : asked) {
        xcb_get_window_attributes_reply_t* attributes
            = xcb_get_window_attributes_reply(x->connection, cookie, nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect)
            below = true;
        free(attributes);
    }
    return below;
}

// With a screen at (1920, 0) of 1920x1080 and ratio 2, the device area is 3840x2160 from the same
// corner. A device rectangle at (2120, 100) of 400x200 has its centre there, so its offset (200,
// 100) is halved and it becomes (2020, 50) of 200x100. Without screens the rectangle comes back
// unchanged.
QRect WindowHints::fromDevicePixels(const QRect& device, const std::vector<ScreenScale>& screens)
{
    if (screens.empty())
        return device;
    const auto inDevicePixels = [](const ScreenScale& screen) {
        return QRect(screen.geometry.topLeft(), (QSizeF(screen.geometry.size()) * screen.ratio).toSize());
    };
    const ScreenScale* holder = &screens.front();
    for (const ScreenScale& screen : screens) {
        if (inDevicePixels(screen).contains(device.center())) {
            holder = &screen;
            break;
        }
    }
    const QPoint corner = holder->geometry.topLeft();
    // Guards the divisions below against a ratio of zero or less.
    const double ratio = holder->ratio > 0 ? holder->ratio : 1;
    const QPointF topLeft = QPointF(corner) + QPointF(device.topLeft() - corner) / ratio;
    // Rounds outwards, so at a fractional ratio the result still covers the whole device
    // rectangle.
    return QRectF(topLeft, QSizeF(device.size()) / ratio).toAlignedRect();
}

QRect WindowHints::fromDevicePixels(const QRect& device)
{
    std::vector<ScreenScale> screens;
    // The primary screen first: it takes what lies on no screen.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back({ primary->geometry(), primary->devicePixelRatio() });
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.push_back({ screen->geometry(), screen->devicePixelRatio() });
    return fromDevicePixels(device, screens);
}

std::optional<QRect> WindowHints::placeOnScreen(QWidget* window)
{
    Connection* x = x11();
    if (!x || !window || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_geometry_reply_t* geometry
        = xcb_get_geometry_reply(x->connection, xcb_get_geometry(x->connection, id), nullptr);
    // xcb_get_geometry gives a position relative to the parent, which may be the window manager's
    // frame. The corner is therefore found by translating the window's own (0, 0) to the root, and
    // only the size is taken from the geometry.
    xcb_translate_coordinates_reply_t* corner = xcb_translate_coordinates_reply(
        x->connection, xcb_translate_coordinates(x->connection, id, x->screen->root, 0, 0), nullptr);
    std::optional<QRect> place;
    if (geometry && corner)
        place = fromDevicePixels(QRect(corner->dst_x, corner->dst_y, geometry->width, geometry->height));
    free(geometry);
    free(corner);
    return place;
}

} // namespace platform
