#pragma once

#include "app/core/seams/ZVSeams.h"

#include "platform/ui/hotkey/GlobalHotKey.h"

#include <QPointer>
#include <functional>

// The hot-key registrar the program installs: grabs the stored combination on the X11 root
// window and calls `toggle` when it is pressed. A refused grab is logged and reported through
// `onRefused` (the recorder control shows it); without X11 the key is unavailable.
class ZVHotKeyRegistrarX11 final : public ZVHotKeyRegistrar {
public:
    ZVHotKeyRegistrarX11(std::function<void()> toggle, const QByteArray& display = {});
    ~ZVHotKeyRegistrarX11() override;

    void registerHotKey(const QString& identifier, const QVariantMap& combination) override;

    platform::GlobalHotKey::Result lastResult() const { return m_lastResult; }
    void setRefusedHandler(std::function<void(platform::GlobalHotKey::Result)> handler)
    {
        m_onRefused = std::move(handler);
    }
    platform::GlobalHotKey& hotKey() { return *m_hotKey; }

private:
    std::unique_ptr<platform::GlobalHotKey> m_hotKey;
    std::function<void(platform::GlobalHotKey::Result)> m_onRefused;
    platform::GlobalHotKey::Result m_lastResult = platform::GlobalHotKey::Result::NotAHotKey;
};
