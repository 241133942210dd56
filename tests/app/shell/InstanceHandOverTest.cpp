#include "app/shell/window/ZVInstanceHandOver.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

void listensAgainAfterRunningOutOfDescriptors(int interval)
{
    int reopened = 0;
    ZVInstanceHandOver handOver;
    handOver.setRelistenInterval(interval);
    ASSERT_TRUE(handOver.listen([&] { ++reopened; }));
    struct rlimit saved { };
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit tight = saved;
    tight.rlim_cur = rlim_t(openDescriptors() + 8);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fillers.push_back(fd);
    ASSERT_FALSE(fillers.empty());
    ::close(fillers.back());
    fillers.pop_back();
    {
        // This start takes the last descriptor; the running program has none left to accept it.
        QLocalSocket socket;
        socket.connectToServer(ZVInstanceHandOver::socketPath());
        zvtest::waitUntil([&] { return !handOver.isListening(); }, 2000);
    }
    for (int fd : fillers)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            if (interval == 0)
                handOver.listenAgainIfClosed();
            return handOver.isListening();
        },
        3000));
    bool answered = false;
    std::thread later([&] { answered = ZVInstanceHandOver::askRunningInstanceToReopen(3000); });
    zvtest::waitUntil([&] { return reopened == 1; }, 4000);
    later.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(reopened, 1);
}

} // namespace

// Out of descriptors, Qt stops listening and removes the socket; once descriptors are free again
// the program listens anew and a later start reaches it: on a timer of its own, or, without one,
// when told to (as the program's clock tick does).
TEST(InstanceHandOver, ListensAgainAfterRunningOutOfDescriptors)
{
    for (int interval : { 50, 0 }) {
        SCOPED_TRACE(interval);
        listensAgainAfterRunningOutOfDescriptors(interval);
    }
}

// A connection that never asks anything is closed, so silent clients cannot use up descriptors.
TEST(InstanceHandOver, SilentConnectionsAreClosed)
{
    ZVInstanceHandOver handOver;
    handOver.setConnectionTimeout(200);
    ASSERT_TRUE(handOver.listen([] {}));
    QLocalSocket silent;
    silent.connectToServer(ZVInstanceHandOver::socketPath());
    ASSERT_TRUE(silent.waitForConnected(2000));
    EXPECT_TRUE(zvtest::waitUntil([&] { return silent.state() == QLocalSocket::UnconnectedState; }, 3000));
}

// A process of another user (as the kernel names it) is refused: the window stays as it is.
TEST(InstanceHandOver, AnotherUserCannotHandOver)
{
    int reopened = 0;
    ZVInstanceHandOver handOver;
    handOver.setPeerCheck([](qintptr) { return false; });
    ASSERT_TRUE(handOver.listen([&] { ++reopened; }));
    bool answered = true;
    std::thread later([&] { answered = ZVInstanceHandOver::askRunningInstanceToReopen(1000); });
    zvtest::waitUntil([&] { return false; }, 1200);
    later.join();
    EXPECT_FALSE(answered);
    EXPECT_EQ(reopened, 0);
}

// Without a private runtime folder there is no hand-over, and never a socket at the file
// system's root.
TEST(InstanceHandOver, NoPrivateFolderMeansNoSocket)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("cache")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), cache = qgetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocker.fileName()));
    const QString path = ZVInstanceHandOver::socketPath();
    ZVInstanceHandOver handOver;
    const bool listening = handOver.listen([] {});
    const bool handedOver = ZVInstanceHandOver::askRunningInstanceToReopen(200);
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_CACHE_HOME", cache);
    EXPECT_TRUE(path.isEmpty()) << path.toStdString();
    EXPECT_FALSE(listening);
    EXPECT_FALSE(handedOver);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/zonavia.handover")));
}
