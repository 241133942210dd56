#include "platform/ui/hotkey/GlobalHotKey.h"
#include "platform/ui/hotkey/KeyTable.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace KT = platform::KeyTable;

// A private X server for the grabs, and xdotool to press keys on it as a user would.
class GlobalHotKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are needed (tools/install-deps installs them)";
        // A display number of our own; a taken one makes the server exit at once and we move on.
        for (int attempt = 0; attempt < 20 && m_display.isEmpty(); ++attempt) {
            const QByteArray name
                = ":" + QByteArray::number(400 + (QCoreApplication::applicationPid() + attempt * 37) % 500);
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(name.mid(1))))
                continue;
            auto server = std::make_unique<QProcess>();
            server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            server->start(QStringLiteral("Xvfb"),
                { QString::fromLatin1(name), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
            const QString socket = QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(name.mid(1));
            if (zvtest::waitUntil(
                    [&] { return QFile::exists(socket) || server->state() == QProcess::NotRunning; })
                && server->state() == QProcess::Running) {
                m_server = std::move(server);
                m_display = name;
            }
        }
        ASSERT_FALSE(m_display.isEmpty());
    }
    void TearDown() override
    {
        if (m_server) {
            m_server->terminate();
            m_server->waitForFinished(5000);
        }
    }

    void press(const QString& keys)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), { QStringLiteral("key"), keys });
        ASSERT_TRUE(tool.waitForFinished(10000));
        ASSERT_EQ(tool.exitCode(), 0);
    }

    // Whether the key fired within a short wait (the events arrive through the socket notifier).
    static bool fires(platform::GlobalHotKey& hotKey, const std::function<void()>& action)
    {
        int count = 0;
        QObject guard;
        QObject::connect(&hotKey, &platform::GlobalHotKey::activated, &guard, [&] { ++count; });
        action();
        zvtest::waitUntil([&] { return count > 0; }, 1500);
        return count > 0;
    }

    QByteArray m_display;
    std::unique_ptr<QProcess> m_server;
};

TEST_F(GlobalHotKeyTest, RegisteredKeyFiresAlsoWithNumLockAndANewKeyReplacesIt)
{
    platform::GlobalHotKey hotKey(m_display);
    ASSERT_TRUE(hotKey.isAvailable());
    // Command-Shift-K is stored as key code 40; it is grabbed as Ctrl+Shift+k.
    ASSERT_EQ(
        hotKey.registerKey(40, KT::commandMask | KT::shiftMask), platform::GlobalHotKey::Result::Registered);
    EXPECT_TRUE(fires(hotKey, [&] { press(QStringLiteral("ctrl+shift+k")); }));
    EXPECT_FALSE(fires(hotKey, [&] { press(QStringLiteral("ctrl+k")); }));

    press(QStringLiteral("Num_Lock"));
    EXPECT_TRUE(fires(hotKey, [&] { press(QStringLiteral("ctrl+shift+k")); }));
    press(QStringLiteral("Num_Lock"));

    // Option-J replaces it.
    ASSERT_EQ(hotKey.registerKey(38, KT::optionMask), platform::GlobalHotKey::Result::Registered);
    EXPECT_FALSE(fires(hotKey, [&] { press(QStringLiteral("ctrl+shift+k")); }));
    EXPECT_TRUE(fires(hotKey, [&] { press(QStringLiteral("alt+j")); }));

    hotKey.unregisterKey();
    EXPECT_FALSE(fires(hotKey, [&] { press(QStringLiteral("alt+j")); }));
}

TEST_F(GlobalHotKeyTest, KeysWithoutModifiersAndKeysOfOthersAreNotRegistered)
{
    platform::GlobalHotKey hotKey(m_display);
    EXPECT_EQ(hotKey.registerKey(40, 0), platform::GlobalHotKey::Result::NotAHotKey);
    EXPECT_EQ(hotKey.registerKey(40, KT::functionMask), platform::GlobalHotKey::Result::NotAHotKey);
    EXPECT_EQ(hotKey.registerKey(200, KT::commandMask), platform::GlobalHotKey::Result::NotAHotKey);

    ASSERT_EQ(hotKey.registerKey(40, KT::commandMask), platform::GlobalHotKey::Result::Registered);
    platform::GlobalHotKey other(m_display);
    EXPECT_EQ(other.registerKey(40, KT::commandMask), platform::GlobalHotKey::Result::Refused);
    EXPECT_FALSE(other.isRegistered());
    // The refusal left the first grab in place.
    EXPECT_TRUE(fires(hotKey, [&] { press(QStringLiteral("ctrl+k")); }));
}

TEST(GlobalHotKeyWithoutDisplayTest, IsUnavailable)
{
    platform::GlobalHotKey hotKey(QByteArrayLiteral(":999"));
    EXPECT_FALSE(hotKey.isAvailable());
    EXPECT_EQ(hotKey.registerKey(40, KT::commandMask), platform::GlobalHotKey::Result::Unavailable);
}

} // namespace
