/*
 * Checks the local IPC layer from both ends inside one process, with length-prefixed property-list
 * frames travelling over real local sockets. FrameReader is fed bytes directly, while the listener
 * tests run a ServiceListener with echoHandler and talk to it through RawPeer, which can send
 * broken bytes, or through ServiceClient and callAndWait. Service and client share the test's
 * thread, so a test has to wait with zvtest::waitUntil or QTest::qWait for an exchange to finish.
 * Time-outs and retry delays are set short so that the failure paths end quickly. Each listener
 * test uses its own service name, which keeps the sockets apart.
 */
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/ipc/Frame.h"
#include "platform/ipc/InstanceLock.h"
#include "platform/ipc/PeerCredentials.h"
#include "platform/ipc/ServiceClient.h"
#include "platform/ipc/ServiceListener.h"
#include "tests/support/TestSupport.h"

#include <QLocalSocket>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using platform::Frame;
using platform::FrameReader;
using platform::ServiceClient;
using platform::ServiceListener;

namespace {

// The declared length is independent of the body's real size, so a test can lie about it. A
// declared 15 becomes the bytes 00 00 00 0F in front of the body.
QByteArray withLength(const QByteArray& body, quint32 declared)
{
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(declared, frame.data());
    return frame + body;
}

// Frames carry the binary format only, so a body of the wrong type must still be binary to get
// past decoding and reach the check on its type.
QByteArray binary(const QVariant& value)
{
    return platform::PropertyList::serialize(value, platform::PropertyList::Format::Binary);
}

// Answers "echo" with its arguments, "fail" with an error and "silent" not at all.
std::optional<QVariantMap> echoHandler(const QString& op, const QVariantList& args)
{
    if (op == QLatin1String("echo"))
        return ServiceListener::reply(args);
    // No value means no reply is sent and the caller is left waiting. The time-out and disconnect
    // tests depend on this.
    if (op == QLatin1String("silent"))
        return std::nullopt;
    // Any name not matched above ends here, which is how a call to "nope" gets its error.
    return ServiceListener::error(QStringLiteral("unknown operation"));
}

// A raw connection that writes bytes and reads reply frames, to play a misbehaving client.
struct RawPeer {
    QLocalSocket socket;
    // Kept between calls of nextReply: when several replies arrive in one read, the later ones
    // stay buffered here and are handed out one at a time.
    FrameReader reader;

    bool connectTo(const QString& path)
    {
        socket.connectToServer(path);
        // Success means only that the connection was made. The listener may not have accepted it
        // yet, so a test that depends on the service's count waits for connectionCount() as well.
        return socket.waitForConnected(2000);
    }
    std::optional<QVariantMap> nextReply(int timeoutMs = 3000)
    {
        QVariantMap message;
        const bool got = zvtest::waitUntil(
            [&] {
                reader.append(socket.readAll());
                // Any status but Message keeps the wait going, so a reply that arrives in pieces
                // is put together over several rounds. If none is complete in time the result is
                // empty.
                return reader.next(&message) == FrameReader::Status::Message;
            },
            timeoutMs);
        return got ? std::optional<QVariantMap>(message) : std::nullopt;
    }
    bool closedByPeer(int timeoutMs = 3000)
    {
        return zvtest::waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, timeoutMs);
    }
};

ServiceClient::Result callAndWait(ServiceClient& client, const QString& op, const QVariantList& args)
{
    // Stays empty until the callback runs, which tells "no answer yet" apart from an answer that
    // reports a failure.
    std::optional<ServiceClient::Result> result;
    client.call(op, args, [&](const ServiceClient::Result& r) { result = r; });
    EXPECT_TRUE(zvtest::waitUntil([&] { return result.has_value(); }, 8000));
    // When the wait runs out the failure is already recorded, and a default Result lets the
    // calling test go on to its own checks.
    return result.value_or(ServiceClient::Result {});
}

} // namespace

TEST(FrameReader, CutsStreamsIntoMessagesAndRefusesBadFrames)
{
    const QVariantMap message { { QStringLiteral("op"), QStringLiteral("echo") },
        { QStringLiteral("args"), QVariantList { 1.5 } } };
    const QByteArray frame = Frame::encode(message);
    ASSERT_FALSE(frame.isEmpty());

    // Two frames arriving one byte at a time come out whole, in order.
    FrameReader reader;
    int messages = 0;
    // The reader is asked after each byte, so it must report a message exactly at the last byte of
    // each frame and at no other point.
    for (char byte : frame + frame) {
        reader.append(QByteArray(1, byte));
        QVariantMap out;
        if (reader.next(&out) == FrameReader::Status::Message) {
            EXPECT_EQ(out, message);
            ++messages;
        }
    }
    EXPECT_EQ(messages, 2);
    // Nothing is left over: the two frames used up every byte appended.
    EXPECT_FALSE(reader.hasPartialFrame());

    struct Case {
        const char* name;
        QByteArray bytes;
        FrameReader::Status expected;
    };
    // Each case fails for one reason only. The 100 MiB case holds just 16 bytes of body, so
    // Oversized rather than NeedMore shows that the length is judged before the body arrives. The
    // garbage body really is 15 bytes long, so its length is right and only the decoding fails.
    // The XML case holds a valid dictionary and is refused for its format alone.
    const Case cases[] = {
        { "truncated", frame.left(frame.size() - 3), FrameReader::Status::NeedMore },
        { "100 MiB declared", withLength(QByteArray(16, 'x'), 100u * 1024 * 1024),
            FrameReader::Status::Oversized },
        { "array instead of dictionary",
            withLength(binary(QVariantList { 1, 2 }), quint32(binary(QVariantList { 1, 2 }).size())),
            FrameReader::Status::NotADictionary },
        { "not a property list", withLength("bplist00garbage", 15), FrameReader::Status::Malformed },
        { "XML property list",
            withLength(platform::PropertyList::serialize(message),
                quint32(platform::PropertyList::serialize(message).size())),
            FrameReader::Status::Malformed },
    };
    for (const Case& c : cases) {
        FrameReader r;
        r.append(c.bytes);
        // A null pointer is passed because only the status matters here.
        EXPECT_EQ(r.next(nullptr), c.expected) << c.name;
    }
    // A malformed frame is skipped whole: the next one is read.
    FrameReader r;
    // The length prefix still tells where the bad frame ends, so the stream stays in step and the
    // good frame behind it can be found.
    r.append(withLength("bplist00garbage", 15) + frame);
    EXPECT_EQ(r.next(nullptr), FrameReader::Status::Malformed);
    EXPECT_EQ(r.next(nullptr), FrameReader::Status::Message);
}

TEST(FrameArgs, AcceptOnlyTheExactTypes)
{
    EXPECT_EQ(platform::FrameArgs::number(QVariant(2.5)), 2.5);
    EXPECT_EQ(platform::FrameArgs::number(QVariant(qlonglong(7))), 7.0);
    // QVariant would itself convert the text "7" and the value true to numbers, so these two lines
    // fail if the helper ever falls back on that conversion.
    EXPECT_FALSE(platform::FrameArgs::number(QVariant(QStringLiteral("7"))));
    EXPECT_FALSE(platform::FrameArgs::number(QVariant(true)));
    EXPECT_EQ(platform::FrameArgs::stringList(QVariantList { QStringLiteral("a") }),
        QStringList { QStringLiteral("a") });
    // One element of the wrong type refuses the whole list; it is neither dropped nor turned into
    // text.
    EXPECT_FALSE(platform::FrameArgs::stringList(QVariantList { QStringLiteral("a"), 1 }));
    // A single string is not taken for a list of one, although QVariant's own conversion would do
    // so.
    EXPECT_FALSE(platform::FrameArgs::stringList(QVariant(QStringLiteral("a"))));
}

TEST(ServiceListener, RefusesPeersOfAnotherUser)
{
    // The kernel names our own uid for both ends of a socket pair.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    EXPECT_EQ(platform::PeerCredentials::peerUid(pair[0]), ::geteuid());

    ServiceListener listener(QStringLiteral("test.peer"));
    listener.setHandler(echoHandler);
    // A check that sees the peer as another user, as a second account would be seen.
    const uid_t otherUser = ::geteuid() + 1;
    // The real peer uid is compared with our uid plus one. They differ, so the check refuses a
    // connection that is in fact our own, and no second account is needed.
    listener.setPeerCheck(
        [otherUser](qintptr fd) { return platform::PeerCredentials::peerUid(fd) == otherUser; });
    int refused = 0;
    QObject::connect(&listener, &ServiceListener::connectionRefused, [&] { ++refused; });
    // The listener takes over pair[0] even when it refuses it, so the test closes only its own
    // end.
    EXPECT_FALSE(listener.addConnection(pair[0]));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(listener.connectionCount(), 0);
    // The refused peer sees its connection closed and gets no answer.
    const QByteArray request = Frame::request(QStringLiteral("echo"), { 1 });
    (void)::send(pair[1], request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    // The request goes to a connection that is already closed. MSG_NOSIGNAL makes that an error
    // return instead of a SIGPIPE that would end the test program.
    char buffer[16];
    // Zero from read means end of stream: the other end is closed and no answer bytes came before
    // it.
    EXPECT_EQ(::read(pair[1], buffer, sizeof buffer), 0);
    ::close(pair[1]);

    // With the real check the same kind of peer is served.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    listener.setPeerCheck(platform::PeerCredentials::defaultCheck());
    EXPECT_TRUE(listener.addConnection(pair[0]));
    QLocalSocket peer;
    // The socket now owns pair[1] and closes it, so there is no ::close for this second pair.
    ASSERT_TRUE(peer.setSocketDescriptor(pair[1]));
    peer.write(request);
    FrameReader reader;
    QVariantMap reply;
    ASSERT_TRUE(zvtest::waitUntil([&] {
        reader.append(peer.readAll());
        return reader.next(&reply) == FrameReader::Status::Message;
    }));
    EXPECT_EQ(reply.value(QStringLiteral("reply")).toList(), QVariantList { 1 });
}

TEST(ServiceListener, BadFramesAreRefusedWhileTheServiceKeepsServing)
{
    ServiceListener listener(QStringLiteral("test.badframes"));
    listener.setHandler(echoHandler);
    // Far below the three seconds closedByPeer waits, so the half frame further down is dropped
    // well within that wait.
    listener.setReadTimeout(200);
    ASSERT_TRUE(listener.listen());
    ServiceClient client(QStringLiteral("test.badframes"), QString());

    // A declared length of 100 MiB: an error, then the connection is closed before any of it is read.
    RawPeer huge;
    ASSERT_TRUE(huge.connectTo(listener.socketPath()));
    // Only 64 bytes of the declared 100 MiB are ever sent, so an answer can come only from judging
    // the length itself.
    huge.socket.write(withLength(QByteArray(64, 'x'), 100u * 1024 * 1024));
    const auto hugeReply = huge.nextReply();
    ASSERT_TRUE(hugeReply);
    EXPECT_EQ(hugeReply->value(QStringLiteral("error")).toString(), QStringLiteral("frame too large"));
    EXPECT_TRUE(huge.closedByPeer());

    // The wrong types: an array as the message, a number as the operation, a string as the
    // arguments. Each is answered with an error and the same connection goes on.
    RawPeer wrong;
    ASSERT_TRUE(wrong.connectTo(listener.socketPath()));
    const QByteArray array = binary(QVariantList { QStringLiteral("echo") });
    const QVariantList badMessages { QVariantMap { { QStringLiteral("op"), 3 },
                                         { QStringLiteral("args"), QVariantList() } },
        QVariantMap { { QStringLiteral("op"), QStringLiteral("echo") },
            { QStringLiteral("args"), QStringLiteral("x") } } };
    // Frame::encode is given a map everywhere else, so the array is framed by hand. With the two
    // maps that follow, three bad frames are sent, and the loop below expects three errors.
    wrong.socket.write(withLength(array, quint32(array.size())));
    for (const QVariant& bad : badMessages)
        wrong.socket.write(Frame::encode(bad.toMap()));
    for (int i = 0; i < 3; ++i) {
        const auto reply = wrong.nextReply();
        ASSERT_TRUE(reply) << i;
        EXPECT_TRUE(reply->contains(QStringLiteral("error"))) << i;
    }
    // Sent on the connection that has just had three errors: a frame with wrong types but a sound
    // length does not cost the client its connection.
    wrong.socket.write(Frame::request(QStringLiteral("echo"), { QStringLiteral("still here") }));
    const auto after = wrong.nextReply();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->value(QStringLiteral("reply")).toList(), QVariantList { QStringLiteral("still here") });

    // Half a frame that never completes: the connection is closed after the read time-out.
    RawPeer truncated;
    ASSERT_TRUE(truncated.connectTo(listener.socketPath()));
    const QByteArray frame = Frame::request(QStringLiteral("echo"), { 1 });
    // The prefix promises more bytes than will come, so the reader keeps waiting and only the read
    // time-out can end it.
    truncated.socket.write(frame.left(frame.size() / 2));
    EXPECT_TRUE(truncated.closedByPeer());

    // Meanwhile a well-behaved client is served.
    const ServiceClient::Result result = callAndWait(client, QStringLiteral("echo"), { 42 });
    EXPECT_EQ(result.status, ServiceClient::Status::Ok);
    EXPECT_EQ(result.value.toList(), QVariantList { 42 });
    // ServiceError means that the service was reached and answered with an error, and its text
    // arrives in the message.
    const ServiceClient::Result failed = callAndWait(client, QStringLiteral("nope"), {});
    EXPECT_EQ(failed.status, ServiceClient::Status::ServiceError);
    EXPECT_EQ(failed.message, QStringLiteral("unknown operation"));
}

TEST(ServiceClient, StartsTheServiceOnDemandAndRetries)
{
    // The root decides the path the client launches. It is set through a static call, so it is put
    // back before the checks below and does not carry over to later tests.
    platform::Bundle::setRootForTesting(QStringLiteral("/opt/zv-test-root"));
    // Declared outside the launcher so that the listener lives on after the timer callback that
    // creates it.
    std::unique_ptr<ServiceListener> started;
    QStringList launched;
    ServiceClient client(QStringLiteral("test.ondemand"), QStringLiteral("test-service"));
    // Waited one after another, these delays add up to 620 ms. The service comes up 60 ms after
    // the launch, so the first attempts may miss it while later ones still have ample time.
    client.setRetryDelays({ 20, 40, 80, 160, 320 });
    client.setLauncher([&](const QString& program, const QStringList& arguments) {
        launched << program;
        EXPECT_TRUE(arguments.isEmpty());
        // The service comes up a little later, as a real process would.
        QTimer::singleShot(60, [&] {
            started = std::make_unique<ServiceListener>(QStringLiteral("test.ondemand"));
            started->setHandler(echoHandler);
            started->listen();
        });
        // True reports that the program was started, not that it is listening yet; the retries
        // cover the gap.
        return true;
    });
    const ServiceClient::Result result
        = callAndWait(client, QStringLiteral("echo"), { QStringLiteral("hi") });
    platform::Bundle::setRootForTesting(QString());
    EXPECT_EQ(result.status, ServiceClient::Status::Ok);
    // The list holds one entry, so the retries connected again without launching the program a
    // second time.
    EXPECT_EQ(launched, QStringList { QStringLiteral("/opt/zv-test-root/libexec/zonavia/test-service") });
}

TEST(ServiceClient, ReportsUnavailableTimeoutAndDisconnect)
{
    {
        ServiceClient client(QStringLiteral("test.nobody"), QStringLiteral("test-service"));
        // Nobody ever listens under this name, so the client has to use up both delays before it
        // gives up.
        client.setRetryDelays({ 10, 20 });
        int launches = 0;
        client.setLauncher([&](const QString&, const QStringList&) { return ++launches, true; });
        EXPECT_EQ(callAndWait(client, QStringLiteral("echo"), {}).status, ServiceClient::Status::Unavailable);
        // Two retries, yet a single launch.
        EXPECT_EQ(launches, 1);
        // A launcher that fails gives the caller the same status as a service that never comes up.
        client.setLauncher([](const QString&, const QStringList&) { return false; });
        EXPECT_EQ(callAndWait(client, QStringLiteral("echo"), {}).status, ServiceClient::Status::Unavailable);
    }

    // Held by pointer so that the service can be destroyed in the middle of a call further down.
    auto listener = std::make_unique<ServiceListener>(QStringLiteral("test.slow"));
    listener->setHandler(echoHandler);
    ASSERT_TRUE(listener->listen());
    ServiceClient client(QStringLiteral("test.slow"), QString());
    client.setTimeout(200);
    EXPECT_EQ(callAndWait(client, QStringLiteral("silent"), {}).status, ServiceClient::Status::TimedOut);
    // The client recovers: the next call gets its answer on a new connection.
    EXPECT_EQ(callAndWait(client, QStringLiteral("echo"), { 1 }).status, ServiceClient::Status::Ok);

    // Raised well above the 50 ms after which the service goes away, so the call ends by the lost
    // connection and not by the time-out.
    client.setTimeout(5000);
    std::optional<ServiceClient::Result> pending;
    client.call(QStringLiteral("silent"), {}, [&](const ServiceClient::Result& r) { pending = r; });
    // Exactly one: the connection of the call that timed out must no longer be counted, and the
    // pending call must have a live one to lose.
    ASSERT_TRUE(zvtest::waitUntil([&] { return listener->connectionCount() == 1; }));
    // Run from the event loop, so the listener disappears while the wait below is in progress.
    QTimer::singleShot(50, [&] { listener.reset(); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return pending.has_value(); }));
    EXPECT_EQ(pending->status, ServiceClient::Status::Disconnected);
}

TEST(ServiceListener, ReportsIdleOnlyWithoutConnections)
{
    ServiceListener listener(QStringLiteral("test.idle"));
    listener.setHandler(echoHandler);
    ASSERT_TRUE(listener.listen());
    int idle = 0;
    QObject::connect(&listener, &ServiceListener::idle, [&] { ++idle; });
    RawPeer peer;
    ASSERT_TRUE(peer.connectTo(listener.socketPath()));
    listener.setIdleTimeout(150);
    // The peer must be counted before the quiet period starts, or the check that follows would not
    // be about an open connection.
    ASSERT_TRUE(zvtest::waitUntil([&] { return listener.connectionCount() == 1; }));
    // More than twice the idle time-out, so a timer that ignored the open connection would have
    // fired by now.
    QTest::qWait(400);
    EXPECT_EQ(idle, 0);
    peer.socket.disconnectFromServer();
    EXPECT_TRUE(zvtest::waitUntil([&] { return idle == 1; }));

    // A second listener under the same name leaves the live one alone.
    ServiceListener second(QStringLiteral("test.idle"));
    EXPECT_FALSE(second.listen());
}

TEST(InstanceLock, TellsWhetherTheProgramRuns)
{
    const QString name = QStringLiteral("test.instance");
    EXPECT_FALSE(platform::InstanceLock::isHeld(name));
    {
        platform::InstanceLock lock(name);
        ASSERT_TRUE(lock.tryLock());
        EXPECT_TRUE(platform::InstanceLock::isHeld(name));
        // A second object in the same process is refused too, so the lock belongs to the object
        // that took it and not to the process.
        platform::InstanceLock second(name);
        EXPECT_FALSE(second.tryLock());
    }
    // Leaving the block destroyed the holder, and that alone released the lock.
    EXPECT_FALSE(platform::InstanceLock::isHeld(name));
    // A name that would climb out of its directory gets no path at all.
    EXPECT_TRUE(platform::InstanceLock::lockPath(QStringLiteral("../x")).isEmpty());
}

TEST(ServiceListener, AnswersMayBeLargerThanRequests)
{
    ServiceListener listener(QStringLiteral("test.large"));
    // The cap applies to the requests the service reads. The answer below has 200,000 characters,
    // far above 1024, and must still arrive.
    listener.setMaximumFrameSize(1024);
    listener.setHandler([](const QString&, const QVariantList&) {
        return std::optional<QVariantMap>(ServiceListener::reply(QString(200000, QLatin1Char('e'))));
    });
    ASSERT_TRUE(listener.listen());
    ServiceClient client(QStringLiteral("test.large"), QString());
    const ServiceClient::Result small = callAndWait(client, QStringLiteral("any"), {});
    EXPECT_EQ(small.status, ServiceClient::Status::Ok);
    EXPECT_EQ(small.value.toString().size(), 200000);
    // A request over the cap is refused and its connection closed.
    const ServiceClient::Result large
        = callAndWait(client, QStringLiteral("any"), { QString(4096, QLatin1Char('r')) });
    // Its 4096 characters alone exceed the cap. The test leaves open which failure the client
    // reports.
    EXPECT_NE(large.status, ServiceClient::Status::Ok);
}
