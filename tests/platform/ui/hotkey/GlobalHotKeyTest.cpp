/*
 * Exercises key grabs on a private X server started for each fixture test, with real key presses
 * sent by xdotool. A hot key is given that server's display name, and fires() counts its activated
 * signals while a press is made. Counts of open sockets show that the connection to the display
 * lasts only as long as a key is registered.
 */
#include "platform/ui/hotkey/GlobalHotKey.h"
#include "platform/ui/hotkey/KeyTable.h"

#include "tests/platform/ui/hotkey/XvfbServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

namespace KT = platform::KeyTable;

// Only differences between two counts mean anything, since the process may hold other sockets.
int openSockets()
{
    return zvtest::openDescriptors(QStringLiteral("socket:"));
}

class GlobalHotKeyTest : public ::testing::Test {
protected:
    // Missing tools skip the test, but a server that fails to start although they are present
    // fails it.
    void SetUp() override
    {
        if (!zvtest::XvfbServer::toolsPresent())
            GTEST_SKIP() << "Xvfb and xdotool are needed (tools/install-deps installs them)";
        m_server = std::make_unique<zvtest::XvfbServer>();
        ASSERT_TRUE(m_server->available());
        m_display = m_server->display();
    }

    void press(const QString& keys) { ASSERT_TRUE(m_server->press(keys)); }

    // Whether the key fired within a short wait (the events arrive through the socket notifier).
    static bool fires(platform::GlobalHotKey& hotKey, const std::function<void()>& action)
    {
        // The guard is the connection's context object: when it goes at return, the lambda that
        // refers to count is disconnected, so calls to fires() don't add up.
        int count = 0;
        QObject guard;
        QObject::connect(&hotKey, &platform::GlobalHotKey::activated, &guard, [&] { ++count; });
        action();
        // A key that does not fire costs the full 1.5 seconds.
        zvtest::waitUntil([&] { return count > 0; }, 1500);
        return count > 0;
    }

    // Hot keys are locals of the test bodies, so they are gone before the server is stopped.
    std::unique_ptr<zvtest::XvfbServer> m_server;
    QByteArray m_display;
};

TEST_F(GlobalHotKeyTest, RegisteredKeyFiresAlsoWithNumLockAndANewKeyReplacesIt)
{
    const int sockets = openSockets();
    platform::GlobalHotKey hotKey(m_display);
    ASSERT_TRUE(hotKey.isAvailable());
    // Without a key there is no connection to the display for the event loop to watch.
    EXPECT_EQ(openSockets(), sockets);
    // Command-Shift-K is stored as key code 40; it is grabbed as Ctrl+Shift+k.
    ASSERT_EQ(
        hotKey.registerKey(40, KT::commandMask | KT::shiftMask), platform::GlobalHotKey::Result::Registered);
    EXPECT_TRUE(fires(hotKey, [&] { press(QStringLiteral("ctrl+shift+k")); }));
    EXPECT_FALSE(fires(hotKey, [&] { press(QStringLiteral("ctrl+k")); }));

    // X counts Num Lock as a modifier and matches grabs on the exact modifier state, so a grab of
    // Ctrl+Shift+k alone would miss this press. The second press below switches the lock off again
    // for the later checks.
    press(QStringLiteral("Num_Lock"));
    EXPECT_TRUE(fires(hotKey, [&] { press(QStringLiteral("ctrl+shift+k")); }));
    press(QStringLiteral("Num_Lock"));

    // Option-J replaces it.
    ASSERT_EQ(hotKey.registerKey(38, KT::optionMask), platform::GlobalHotKey::Result::Registered);
    EXPECT_FALSE(fires(hotKey, [&] { press(QStringLiteral("ctrl+shift+k")); }));
    EXPECT_TRUE(fires(hotKey, [&] { press(QStringLiteral("alt+j")); }));

    hotKey.unregisterKey();
    EXPECT_EQ(openSockets(), sockets);
    EXPECT_FALSE(fires(hotKey, [&] { press(QStringLiteral("alt+j")); }));
    // A key that is no hot key leaves no connection behind either.
    EXPECT_EQ(hotKey.registerKey(40, 0), platform::GlobalHotKey::Result::NotAHotKey);
    EXPECT_EQ(openSockets(), sockets);
}

TEST_F(GlobalHotKeyTest, KeysWithoutModifiersAndKeysOfOthersAreNotRegistered)
{
    platform::GlobalHotKey hotKey(m_display);
    EXPECT_EQ(hotKey.registerKey(40, 0), platform::GlobalHotKey::Result::NotAHotKey);
    // The function modifier alone does not make a hot key, and code 200 is turned down even with
    // Command.
    EXPECT_EQ(hotKey.registerKey(40, KT::functionMask), platform::GlobalHotKey::Result::NotAHotKey);
    EXPECT_EQ(hotKey.registerKey(200, KT::commandMask), platform::GlobalHotKey::Result::NotAHotKey);

    ASSERT_EQ(hotKey.registerKey(40, KT::commandMask), platform::GlobalHotKey::Result::Registered);
    // X grants a key combination to one client at a time, so the second object's grab fails while
    // the first holds it.
    platform::GlobalHotKey other(m_display);
    EXPECT_EQ(other.registerKey(40, KT::commandMask), platform::GlobalHotKey::Result::Refused);
    EXPECT_FALSE(other.isRegistered());
    // The refusal left the first grab in place.
    EXPECT_TRUE(fires(hotKey, [&] { press(QStringLiteral("ctrl+k")); }));
}

TEST(GlobalHotKeyWithoutDisplayTest, IsUnavailable)
{
    // XvfbServer picks displays from 400 to 899, so its servers never answer at 999.
    platform::GlobalHotKey hotKey(QByteArrayLiteral(":999"));
    EXPECT_FALSE(hotKey.isAvailable());
    EXPECT_EQ(hotKey.registerKey(40, KT::commandMask), platform::GlobalHotKey::Result::Unavailable);
}

} // namespace
