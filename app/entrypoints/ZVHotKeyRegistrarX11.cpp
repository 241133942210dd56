/*
 * Turns a stored key combination into a grab on a single platform::GlobalHotKey and remembers how
 * the latest attempt ended. An unusable combination releases the key instead, and a press reaches
 * the toggle function through the activated signal.
 */
#include "app/entrypoints/ZVHotKeyRegistrarX11.h"

#include "app/core/shell/JTWShortcutsRecorder.h"
#include "platform/ui/hotkey/KeyTable.h"

ZVHotKeyRegistrarX11::ZVHotKeyRegistrarX11(std::function<void()> toggle, const QByteArray& display)
    : m_hotKey(std::make_unique<platform::GlobalHotKey>(display))
{
    QObject::connect(m_hotKey.get(), &platform::GlobalHotKey::activated, m_hotKey.get(), [toggle] {
        if (toggle)
            toggle();
    });
}

ZVHotKeyRegistrarX11::~ZVHotKeyRegistrarX11() = default;

void ZVHotKeyRegistrarX11::registerHotKey(const QString&, const QVariantMap& combination)
{
    // One key only: the identifier is always the stored combination's.
    if (!JTWShortcutsRecorder::isSet(combination)) {
        m_hotKey->unregisterKey();
        m_lastResult = platform::GlobalHotKey::Result::NotAHotKey;
        return;
    }
    bool codeOk = false;
    bool flagsOk = false;
    const uint code = combination.value(QStringLiteral("keyCode")).toUInt(&codeOk);
    const qulonglong flags = combination.value(QStringLiteral("modifierFlags")).toULongLong(&flagsOk);
    // The code is narrowed to 16 bits below: without this limit 0x10031 would be cut to 0x0031 and
    // grab a different key.
    if (!codeOk || !flagsOk || code > 0xffff) {
        m_hotKey->unregisterKey();
        m_lastResult = platform::GlobalHotKey::Result::NotAHotKey;
        return;
    }
    m_lastResult = m_hotKey->registerKey(quint16(code),
        quint32(flags & (platform::KeyTable::deviceIndependentMask | platform::KeyTable::functionMask)));
    // The handler hears only of these two results; NotAHotKey is merely kept in m_lastResult.
    if ((m_lastResult == platform::GlobalHotKey::Result::Refused
            || m_lastResult == platform::GlobalHotKey::Result::Unavailable)
        && m_onRefused)
        m_onRefused(m_lastResult);
}
