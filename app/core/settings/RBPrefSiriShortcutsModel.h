/*
 * Declares a settings model whose two flags live only in memory, start false and reach observers
 * through their change signals.
 */
#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"

// Two theme flags of the shortcuts pane; they are neither stored nor loaded.
class RBPrefSiriShortcutsModel : public RBPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(bool sirishortcutsLightTheme READ sirishortcutsLightTheme WRITE setSirishortcutsLightTheme
            NOTIFY sirishortcutsLightThemeChanged)
    Q_PROPERTY(bool sirishortcutsDarkTheme READ sirishortcutsDarkTheme WRITE setSirishortcutsDarkTheme NOTIFY
            sirishortcutsDarkThemeChanged)

public:
    using RBPrefModelGeneric::RBPrefModelGeneric;

    // Setting one flag leaves the other alone, so both may be true or both false at once.
    bool sirishortcutsLightTheme() const { return m_sirishortcutsLightTheme; }
    void setSirishortcutsLightTheme(bool value);
    bool sirishortcutsDarkTheme() const { return m_sirishortcutsDarkTheme; }
    void setSirishortcutsDarkTheme(bool value);

signals:
    // Emitted after the member is assigned, so a handler reads the new value.
    void sirishortcutsLightThemeChanged();
    void sirishortcutsDarkThemeChanged();

private:
    bool m_sirishortcutsLightTheme = false;
    bool m_sirishortcutsDarkTheme = false;
};
