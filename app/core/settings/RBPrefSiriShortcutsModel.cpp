/*
 * Keeps two independent theme flags in memory; each setter signals only a real change, so bindings
 * that write back the same value settle.
 */
#include "app/core/settings/RBPrefSiriShortcutsModel.h"

void RBPrefSiriShortcutsModel::setSirishortcutsLightTheme(bool value)
{
    if (m_sirishortcutsLightTheme == value)
        return;
    m_sirishortcutsLightTheme = value;
    emit sirishortcutsLightThemeChanged();
}

void RBPrefSiriShortcutsModel::setSirishortcutsDarkTheme(bool value)
{
    if (m_sirishortcutsDarkTheme == value)
        return;
    m_sirishortcutsDarkTheme = value;
    emit sirishortcutsDarkThemeChanged();
}
