/*
 * Grabs one key combination on the root window of an X display and emits activated() when it is
 * pressed. registerKey translates the stored key through KeyTable, opens the connection if needed
 * and grabs the key once per lock state. From then on a socket notifier calls readEvents when the
 * connection has data. Unregistering undoes the grabs first and closes the connection after, since
 * ungrabbing needs both the connection and its key symbols.
 */
#include "platform/ui/hotkey/GlobalHotKey.h"

#include "platform/ui/hotkey/KeyTable.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

Q_LOGGING_CATEGORY(lcHotKey, "zonavia.hotkey")

namespace platform {

namespace {
constexpr quint32 numLockKeySym = 0xff7f;
constexpr quint16 capsLockMask = XCB_MOD_MASK_LOCK;
// Shift 1, Control 4, Mod1 8 and Mod4 64, together 77. A hot key needs at least one of them, and a
// key press is compared on these bits alone, which drops the lock bits.
constexpr quint16 anyOfFour = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
} // namespace

// An unset DISPLAY gives a null pointer, which QByteArray turns into an empty array, so it ends up
// as unavailable.
GlobalHotKey::GlobalHotKey(const QByteArray& display, QObject* parent)
    : QObject(parent)
    , m_display(display.isEmpty() ? QByteArray(std::getenv("DISPLAY")) : display)
{
    if (m_display.isEmpty())
        qCInfo(lcHotKey) << "no X11 display: the global hot key is unavailable";
}

GlobalHotKey::~GlobalHotKey()
{
    unregisterKey();
}

// Without an open connection this makes a trial one and closes it at once, so each call costs a
// connection attempt. The disconnect is needed after a failure too, as xcb_connect still returns
// an object.
bool GlobalHotKey::isAvailable() const
{
    if (m_connection)
        return true;
    if (m_display.isEmpty())
        return false;
    xcb_connection_t* connection = xcb_connect(m_display.constData(), nullptr);
    const bool reached = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return reached;
}

bool GlobalHotKey::connectToDisplay()
{
    if (m_connection)
        return true;
    if (m_display.isEmpty())
        return false;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(m_display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        qCInfo(lcHotKey) << "cannot reach the X11 display: the global hot key is unavailable";
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(connection);
        return false;
    }
    // Members are set only after every check has passed, so a failed attempt leaves the object as
    // it was.
    m_connection = connection;
    m_root = it.data->root;
    m_symbols = xcb_key_symbols_alloc(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &GlobalHotKey::readEvents);
    return true;
}

void GlobalHotKey::disconnectFromDisplay()
{
    if (!m_connection)
        return;
    // The notifier goes before the disconnect closes the descriptor it watches, and the symbols go
    // before the connection they were made from.
    delete m_notifier;
    m_notifier = nullptr;
    xcb_key_symbols_free(m_symbols);
    m_symbols = nullptr;
    xcb_disconnect(m_connection);
    m_connection = nullptr;
}

quint16 GlobalHotKey::numLockMask()
{
    // The modifier that carries Num Lock differs between servers; find it in the modifier map.
    xcb_keycode_t* numLockCodes = xcb_key_symbols_get_keycode(m_symbols, numLockKeySym);
    if (!numLockCodes)
        return quint16(XCB_MOD_MASK_2);
    quint16 mask = 0;
    xcb_get_modifier_mapping_reply_t* reply
        = xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
    if (reply) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        // The map has eight rows of perModifier key codes, and the row number is the modifier's
        // bit: Num Lock in row 4 gives 1 << 4 = 16, which is Mod2. Mod2 is also the fallback when
        // the search finds nothing.
        for (int modifier = 0; modifier < 8 && !mask; ++modifier) {
            for (int j = 0; j < perModifier && !mask; ++j) {
                const xcb_keycode_t code = codes[modifier * perModifier + j];
                // A code of 0 marks an unused slot in the map, and 0 also ends the list of Num
                // Lock codes.
                for (xcb_keycode_t* n = numLockCodes; code && *n; ++n) {
                    if (*n == code)
                        mask = quint16(1u << modifier);
                }
            }
        }
        std::free(reply);
    }
    std::free(numLockCodes);
    return mask ? mask : quint16(XCB_MOD_MASK_2);
}

GlobalHotKey::Result GlobalHotKey::registerKey(quint16 keyCode, quint32 modifierFlags)
{
    // Only the grabs are dropped here, so an open connection can serve the new key. The failure
    // paths below close it themselves, which keeps the rule that no connection stays open without
    // a key.
    releaseGrab();
    const quint16 modifiers = KeyTable::x11Modifiers(modifierFlags);
    const quint32 keySym = KeyTable::x11KeySym(keyCode);
    if (!(modifiers & anyOfFour) || !keySym) {
        disconnectFromDisplay();
        return Result::NotAHotKey;
    }
    if (!connectToDisplay())
        return Result::Unavailable;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keySym);
    if (!codes || !*codes) {
        std::free(codes);
        disconnectFromDisplay();
        qCWarning(lcHotKey) << "the display has no key for the hot key";
        return Result::Refused;
    }
    const xcb_keycode_t code = codes[0];
    std::free(codes);

    const quint16 numLock = numLockMask();
    // A grab matches the modifier state exactly, so each lock state needs its own. With Num Lock
    // on 16 the extra bits are 0, 2, 16 and 18.
    const quint16 locks[] = { 0, capsLockMask, numLock, quint16(capsLockMask | numLock) };
    bool refused = false;
    for (quint16 lock : locks) {
        xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 1, m_root, modifiers | lock, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    // Recorded even after a refusal, because some of the four grabs may have succeeded:
    // unregisterKey needs these fields to release them, and does nothing about grabs unless
    // m_grabbed is set.
    m_keyCode = code;
    m_modifiers = modifiers;
    m_grabbed = true;
    if (refused) {
        unregisterKey();
        qCWarning(lcHotKey) << "the X server refused the hot key grab (another program holds the key)";
        return Result::Refused;
    }
    // Checking the grabs may have read events into the connection's queue already, where the
    // socket notifier would not see them.
    QMetaObject::invokeMethod(this, &GlobalHotKey::readEvents, Qt::QueuedConnection);
    return Result::Registered;
}

void GlobalHotKey::unregisterKey()
{
    releaseGrab();
    disconnectFromDisplay();
}

void GlobalHotKey::releaseGrab()
{
    if (!m_grabbed || !m_connection)
        return;
    const quint16 numLock = numLockMask();
    const quint16 locks[] = { 0, capsLockMask, numLock, quint16(capsLockMask | numLock) };
    for (quint16 lock : locks)
        xcb_ungrab_key(m_connection, m_keyCode, m_root, m_modifiers | lock);
    xcb_flush(m_connection);
    m_grabbed = false;
}

void GlobalHotKey::readEvents()
{
    if (!m_connection)
        return;
    bool fire = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent by another client; it is removed to leave the type.
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS && m_grabbed) {
            auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            const quint16 state = press->state & anyOfFour;
            if (press->detail == m_keyCode && state == m_modifiers)
                fire = true;
        } else if (type == XCB_MAPPING_NOTIFY) {
            // Key symbols are cached on our side, so a changed keyboard layout must be taken in
            // before the next lookup.
            xcb_refresh_keyboard_mapping(m_symbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
        }
        std::free(event);
    }
    // Emitted after the loop has finished with the connection, since a slot may unregister the key
    // and so close it. Several presses read in one go fire once.
    if (fire)
        emit activated();
}

} // namespace platform
