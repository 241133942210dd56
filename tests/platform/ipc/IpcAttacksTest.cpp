// A service's peer is of our own user, yet it may be broken or hostile: these are the attacks a
// local client can make on a service and on the frames it reads. Each must leave the service
// serving, its memory bounded, and drop only the offender.

#include "platform/ipc/BinaryPlist.h"
#include "platform/ipc/Frame.h"
#include "platform/ipc/ServiceListener.h"
#include "tests/support/NestedBinaryPlist.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QtEndian>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#include <vector>

using platform::BinaryPlist;
using platform::Frame;
using platform::ServiceListener;

namespace {

// The client end of a connection served by `listener`, non-blocking, that never reads unless asked.
struct RawClient {
    int fd = -1;
    explicit RawClient(ServiceListener& listener)
    {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            return;
        listener.addConnection(pair[0]);
        fd = pair[1];
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    ~RawClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Writes as much of `bytes` as the service takes within `ms`, serving events meanwhile.
    qsizetype send(const QByteArray& bytes, int ms)
    {
        qsizetype sent = 0;
        QElapsedTimer timer;
        timer.start();
        while (sent < bytes.size() && timer.elapsed() < ms) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n > 0)
                sent += n;
            else if (n < 0 && errno != EAGAIN)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return sent;
    }
};

void serveFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QByteArray lengthPrefix(quint32 length)
{
    QByteArray prefix(4, Qt::Uninitialized);
    qToBigEndian(length, prefix.data());
    return prefix;
}

} // namespace

// Nesting deeper than the decoder allows, plainly or through objects that are shared and so
// decoded once: both are refused, and a nesting within the limit still reads.
TEST(IpcAttacks, NestingIsBoundedEvenThroughSharedObjects)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool reads;
    } cases[] = {
        { "plain nesting within the limit", zvtest::deeplyNestedBinaryPlist(BinaryPlist::kMaximumDepth), true },
        { "shared links within the limit", zvtest::sharedChainBinaryPlist(BinaryPlist::kMaximumDepth - 1), true },
        { "plain nesting past the limit", zvtest::deeplyNestedBinaryPlist(BinaryPlist::kMaximumDepth + 2), false },
        { "shared links 250,000 deep", zvtest::sharedChainBinaryPlist(250000), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BinaryPlist::decode(c.bytes).has_value(), c.reads);
    }
}

// Many connections each sending most of a large frame and then nothing: together they may hold
// only so much, and the connections holding the most are closed.
TEST(IpcAttacks, HalfFramesOnManyConnectionsAreCappedTogether)
{
    ServiceListener listener(QStringLiteral("test.halfframes"));
    listener.setHandler([](const QString&, const QVariantList& args) { return ServiceListener::reply(args); });
    std::vector<std::unique_ptr<RawClient>> clients;
    const int count = 24;
    const QByteArray half = lengthPrefix(Frame::kDefaultMaximumSize) + QByteArray(3 * 1024 * 1024, 'x');
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<RawClient>(listener));
        clients.back()->send(half, 2000);
        EXPECT_LE(listener.bufferedBytes(), ServiceListener::kMaximumBufferedBytes);
    }
    serveFor(100);
    EXPECT_LE(listener.bufferedBytes(), ServiceListener::kMaximumBufferedBytes);
    EXPECT_LT(listener.connectionCount(), count);
    EXPECT_GT(listener.connectionCount(), 0);

    // A well-behaved newcomer is still served.
    RawClient polite(listener);
    polite.send(Frame::request(QStringLiteral("echo"), { 7 }), 1000);
    QByteArray answer;
    ASSERT_TRUE(zvtest::waitUntil([&] {
        char buffer[256];
        const ssize_t n = ::recv(polite.fd, buffer, sizeof buffer, 0);
        if (n > 0)
            answer.append(buffer, n);
        return answer.size() > 4;
    }));
}

// Many clients that each ask once for a large answer and never read: the service holds a bounded
// amount of answers for them all, closes only those that read nothing for a while when newcomers
// need the room, and goes on serving as they read or leave.
TEST(IpcAttacks, AnswersNoClientReadsAreBoundedTogether)
{
    ServiceListener listener(QStringLiteral("test.manynoreaders"));
    const QByteArray large(4 * 1024 * 1024, 'x');
    listener.setHandler([&large](const QString&, const QVariantList&) {
        return ServiceListener::reply({ QString::fromLatin1(large) });
    });
    std::vector<std::unique_ptr<RawClient>> clients;
    const QByteArray request = Frame::request(QStringLiteral("year"), {});
    for (int i = 0; i < 40; ++i) {
        clients.push_back(std::make_unique<RawClient>(listener));
        clients.back()->send(request, 1000);
    }
    serveFor(200);
    // One answer may pass the bound (with what the kernel's socket buffers took already).
    EXPECT_LE(listener.unsentBytes(), ServiceListener::kMaximumUnsentBytes + 2 * large.size());
    EXPECT_GE(listener.connectionCount(), ServiceListener::kMaximumUnsentBytes / large.size())
        << "as many as the bound holds stay";

    // Most leave: those that waited are answered.
    clients.erase(clients.begin(), clients.begin() + 30);
    RawClient& last = *clients.back();
    qint64 received = 0;
    ASSERT_TRUE(zvtest::waitUntil([&] {
        char buffer[65536];
        for (ssize_t n; (n = ::recv(last.fd, buffer, sizeof buffer, 0)) > 0;)
            received += n;
        return received > large.size();
    }, 10000)) << received;
}

// A client that asks and asks but never reads its answers: the service stops taking its requests
// while answers wait, and closes the connection when they are not read.
TEST(IpcAttacks, AnswersAClientNeverReadsAreBoundedAndItIsDropped)
{
    ServiceListener listener(QStringLiteral("test.noreader"));
    listener.setHandler([](const QString&, const QVariantList& args) { return ServiceListener::reply(args); });
    listener.setWriteTimeout(500);
    RawClient greedy(listener);
    const QByteArray request = Frame::request(QStringLiteral("echo"), { QString(256 * 1024, u'a') });
    QByteArray flood;
    for (int i = 0; i < 80; ++i)
        flood += request;
    greedy.send(flood, 1500);
    EXPECT_LT(listener.unsentBytes(), ServiceListener::kReplyBacklogBytes + 2 * request.size());
    EXPECT_TRUE(zvtest::waitUntil([&] { return listener.connectionCount() == 0; }, 5000));
}

// A connection that comes when no descriptor is free cannot be accepted, and the server stops:
// once a connection has gone, the service listens again and later clients are served.
TEST(IpcAttacks, ServiceListensAgainAfterRunningOutOfDescriptors)
{
    ServiceListener listener(QStringLiteral("test.outofdescriptors"));
    listener.setHandler([](const QString&, const QVariantList& args) { return ServiceListener::reply(args); });
    ASSERT_TRUE(listener.listen());
    const auto connect = [&] {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(listener.socketPath());
        return socket->waitForConnected(1000) ? std::move(socket) : nullptr;
    };
    auto first = connect();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return listener.connectionCount() == 1; }));

    // Every descriptor taken but one, which the next client's socket takes: the service's accept
    // of it fails.
    struct rlimit saved { };
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> filler;
    {
        int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(probe, 0);
        struct rlimit low = saved;
        low.rlim_cur = rlim_t(probe) + 32;
        ::close(probe);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            filler.push_back(fd);
        ::close(filler.back());
        filler.pop_back();
    }
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(client, 0);
    sockaddr_un address { };
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(listener.socketPath());
    std::memcpy(address.sun_path, path.constData(), std::min(sizeof address.sun_path - 1, size_t(path.size())));
    ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    serveFor(300);
    for (int fd : filler)
        ::close(fd);
    ::close(client);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    // The first client leaves: a newcomer is served.
    first->abort();
    first.reset();
    serveFor(300);
    std::unique_ptr<QLocalSocket> later;
    ASSERT_TRUE(zvtest::waitUntil([&] { return (later = connect()) != nullptr; }, 3000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return listener.connectionCount() == 1; }));
}

// Clients that never read hold the answers at their cap: a client that reads is still served at
// once, in place of those that left their answers unread the longest, and the bound holds.
TEST(IpcAttacks, AClientThatReadsIsServedWhileOthersNeverRead)
{
    ServiceListener listener(QStringLiteral("test.readeramongnonreaders"));
    const QByteArray large(4 * 1024 * 1024, 'x');
    listener.setHandler([&large](const QString& op, const QVariantList& args) {
        return op == QLatin1String("echo") ? ServiceListener::reply(args)
                                           : ServiceListener::reply({ QString::fromLatin1(large) });
    });
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<RawClient>(listener));
        idle.back()->send(Frame::request(QStringLiteral("year"), {}), 1000);
    }
    serveFor(ServiceListener::kStalledMs + 200);
    ASSERT_GE(listener.unsentBytes(), ServiceListener::kMaximumUnsentBytes);

    RawClient reader(listener);
    reader.send(Frame::request(QStringLiteral("echo"), { 7 }), 1000);
    QByteArray answer;
    ASSERT_TRUE(zvtest::waitUntil([&] {
        char buffer[256];
        for (ssize_t n; (n = ::recv(reader.fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, n);
        return answer.size() > 4;
    }, 5000));
    EXPECT_LE(listener.unsentBytes(), ServiceListener::kMaximumUnsentBytes + 2 * large.size());
}
