#pragma once

#include <QVariantMap>
#include <functional>

// The global hot key that opens and closes the main window. Until the shell installs the real
// registrar, registration goes to a replaceable hook.
class JTWShortcutsRecorder {
public:
    // Called with the identifier and the stored key combination; the shell installs the real
    // registrar here (unregister the old key under the identifier, register the new one).
    using Registrar = std::function<void(const QString& identifier, const QVariantMap& combination)>;
    static void setRegistrar(Registrar registrar);

    // Reads "hotKeyCombined" from the settings store and, when its "characters" entry is a
    // non-empty string, re-registers the hot key under "hotKeyCombined". Otherwise nothing, so a
    // hot key registered earlier stays registered.
    static void registerActionKeyFromInit();
};
