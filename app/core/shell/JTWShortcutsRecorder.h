#pragma once

#include <QVariantMap>
#include <functional>

// The global hot key that opens and closes the main window: hands the stored key combination to
// the installed hot-key registrar (ZVSeams), at start-up and whenever settings were merged into
// the store from elsewhere.
class JTWShortcutsRecorder {
public:
    // Installs a registrar made of a function (identifier, stored key combination); null puts
    // back the least form, which registers nothing.
    using Registrar = std::function<void(const QString& identifier, const QVariantMap& combination)>;
    static void setRegistrar(Registrar registrar);

    // Reads "hotKeyCombined" from the settings store and, when its "characters" entry is a
    // non-empty string, re-registers the hot key under "hotKeyCombined". Otherwise nothing, so a
    // hot key registered earlier stays registered. From the first call (or setRegistrar) on, the
    // grabbed key follows every merge of settings into the store: a merge that leaves no
    // combination stored hands the registrar an empty one, which releases the key.
    static void registerActionKeyFromInit();
    // Whether a stored combination counts as set: its "characters" is a non-empty string.
    static bool isSet(const QVariantMap& combination);

private:
    static void followMerges();
    static void followMerge(const QVariantMap& incoming);
};
