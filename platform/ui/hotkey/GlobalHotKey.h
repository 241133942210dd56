#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;
typedef struct _XCBKeySymbols xcb_key_symbols_t;

namespace platform {

// One system-wide key combination, grabbed on the X11 root window. The grab is made for every
// combination of Caps Lock and Num Lock, so the key fires whatever the state of the locks.
// Holds at most one key: a new registration replaces the previous one. The connection to the
// display is open only while a key is grabbed: without a key, nothing wakes for it. Main thread
// only.
class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    enum class Result { Registered, Refused, Unavailable, NotAHotKey };

    // Grabs on `display` (the session's display when empty). Without an X11 display (Wayland
    // without XWayland, no display at all) every registration answers Unavailable.
    explicit GlobalHotKey(const QByteArray& display = {}, QObject* parent = nullptr);
    ~GlobalHotKey() override;

    bool isAvailable() const;

    // Grabs the stored key code and modifier flags (see KeyTable). A combination without
    // Command, Shift, Option or Control, or a key outside the table, is NotAHotKey; a grab the
    // server refused (the key is another client's) is Refused and logged. Any earlier key is
    // released first in every case.
    Result registerKey(quint16 keyCode, quint32 modifierFlags);
    void unregisterKey();
    bool isRegistered() const { return m_grabbed; }

signals:
    void activated();

private:
    bool connectToDisplay();
    void disconnectFromDisplay();
    void releaseGrab();
    void readEvents();
    quint16 numLockMask();

    QByteArray m_display;
    xcb_connection_t* m_connection = nullptr;
    xcb_key_symbols_t* m_symbols = nullptr;
    quint32 m_root = 0;
    QSocketNotifier* m_notifier = nullptr; // child
    bool m_grabbed = false;
    quint8 m_keyCode = 0;
    quint16 m_modifiers = 0;
};

} // namespace platform
