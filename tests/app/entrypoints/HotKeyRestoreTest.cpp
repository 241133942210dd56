/*
 * Follows a stored hot key from the settings to the X11 registrar. The first test swaps the
 * recorder's registrar for a list and restores preferences; the others hand combinations straight
 * to ZVHotKeyRegistrarX11, once with no display to reach and once against an Xvfb server where
 * real key presses are sent. In each path an empty combination means that the active key is given
 * up.
 */
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/shell/JTWShortcutsRecorder.h"
#include "app/entrypoints/ZVHotKeyRegistrarX11.h"

#include "tests/platform/ui/hotkey/XvfbServer.h"

#include <gtest/gtest.h>

namespace {

TEST(HotKeyRestoreTest, RestoringAnEmptyHotKeyReleasesTheActiveOne)
{
    QList<QVariantMap> registered;
    JTWShortcutsRecorder::setRegistrar(
        [&](const QString&, const QVariantMap& combination) { registered << combination; });
    QXPreferencesDB& db = QXPreferencesDB::sharedInstance();
    const QVariantMap key { { "characters", QStringLiteral("k") }, { "keyCode", 40 },
        { "modifierFlags", 0x100000 } };
    db.restorePreferencesWithDictionary({ { "hotKeyCombined", key } });
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(registered.last(), key);

    // The key code 40 is still there; the empty characters alone make the combination count as
    // empty, and the registrar must then be called with an empty map, not skipped.
    db.restorePreferencesWithDictionary(
        { { "hotKeyCombined", QVariantMap { { "characters", QString() }, { "keyCode", 40 } } } });
    ASSERT_EQ(registered.size(), 2);
    EXPECT_TRUE(registered.last().isEmpty()); // an empty combination releases the key
    // The registrar is static and its lambda refers to the local list, so it is replaced before
    // that list goes away.
    JTWShortcutsRecorder::setRegistrar({});
}

TEST(HotKeyRestoreTest, RegistrarWithoutADisplayReportsTheKeyUnavailable)
{
    int toggles = 0;
    ZVHotKeyRegistrarX11 registrar([&] { ++toggles; }, QByteArrayLiteral(":999"));
    QList<platform::GlobalHotKey::Result> reported;
    registrar.setRefusedHandler([&](platform::GlobalHotKey::Result result) { reported << result; });
    registrar.registerHotKey("hotKeyCombined",
        { { "characters", QStringLiteral("k") }, { "keyCode", 40 }, { "modifierFlags", 0x100000 } });
    EXPECT_EQ(reported, QList { platform::GlobalHotKey::Result::Unavailable });
    // A key code that is not a number is told apart from a missing display: lastResult says
    // NotAHotKey, and the refused handler stays silent, so the list still holds just the first
    // report.
    registrar.registerHotKey("hotKeyCombined", { { "characters", QStringLiteral("k") }, { "keyCode", "x" } });
    EXPECT_EQ(registrar.lastResult(), platform::GlobalHotKey::Result::NotAHotKey);
    EXPECT_EQ(reported.size(), 1);
}

} // namespace

namespace {

TEST(HotKeyRegistrarTest, StoredHotKeyTogglesTheWindowAndAnEmptyOneReleasesIt)
{
    if (!zvtest::XvfbServer::toolsPresent())
        GTEST_SKIP() << "Xvfb and xdotool are needed (tools/install-deps installs them)";
    zvtest::XvfbServer server;
    ASSERT_TRUE(server.available());
    int toggles = 0;
    ZVHotKeyRegistrarX11 registrar([&] { ++toggles; }, server.display());
    // Option-Command-T as stored in the settings.
    registrar.registerHotKey("hotKeyCombined",
        { { "characters", QStringLiteral("t") }, { "keyCode", 17 }, { "modifierFlags", 0x180000 } });
    EXPECT_EQ(registrar.lastResult(), platform::GlobalHotKey::Result::Registered);
    // The stored Command and Option bits are pressed as Ctrl and Alt here: 0x180000 is 0x100000 |
    // 0x80000.
    ASSERT_TRUE(server.press(QStringLiteral("ctrl+alt+t")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return toggles == 1; }, 3000));

    registrar.registerHotKey("hotKeyCombined", {});
    EXPECT_FALSE(registrar.hotKey().isRegistered());
    ASSERT_TRUE(server.press(QStringLiteral("ctrl+alt+t")));
    // The condition never becomes true, so this spends the whole 500 ms, giving a wrongly kept key
    // time to toggle before the count is compared.
    zvtest::waitUntil([] { return false; }, 500);
    EXPECT_EQ(toggles, 1);
}

} // namespace
