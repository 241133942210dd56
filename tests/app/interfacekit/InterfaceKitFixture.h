/*
 * Gives interface tests a common starting point by writing window colour, transparency, colour
 * blind mode and widget hosting into the shared preference models before and after each test.
 */
#pragma once

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"

#include <gtest/gtest.h>

// Puts the settings the palette and the base views read into a known state, and back afterwards.
struct InterfaceKitFixture : ::testing::Test {
    RBPrefAppearanceModel* appearance() { return QXPreferencesModel::sharedInstance().worldClockModel(); }
    // Every call writes all four settings, so an omitted argument resets its setting to zero or
    // false; setSettings(3) also turns transparency off.
    void setSettings(
        qint64 windowColor, qint64 transparency = 0, qint64 colorBlind = 0, bool widgetHosted = false)
    {
        auto& hub = QXPreferencesModel::sharedInstance();
        hub.worldClockModel()->setWindowTransparency(transparency);
        hub.worldClockModel()->setWindowColor(windowColor);
        hub.accessibilityModel()->setColorBlindMode(colorBlind);
        hub.menusModel()->setIsWidgetHosted(widgetHosted);
    }
    void SetUp() override { setSettings(0); }
    // Writes the zero state again, not the values found before the test.
    void TearDown() override { setSettings(0); }
};
