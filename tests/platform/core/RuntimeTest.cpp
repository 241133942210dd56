/*
 * Tests the notification centre, the dispatch queues and the replaceable clock, mainly for order,
 * thread and lifetime. Observers and queued blocks append to a list or set a variable, and the
 * test compares that with the expected sequence. Work for the main thread runs only once the test
 * waits, so checks made before a wait prove that nothing ran inline. The notification tests share
 * one process-wide centre and must leave it without their observers.
 */
#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "tests/support/TestSupport.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

using platform::Dispatch;
using platform::Notification;
using platform::NotificationCenter;

namespace {

const QString kNotice = QStringLiteral("ZVRuntimeTestNotice");
const QString kOther = QStringLiteral("ZVRuntimeTestOther");

// Exposes how many connections the centre keeps on an object's destruction.
class Probe : public QObject {
public:
    // receivers() is protected in QObject, hence the subclass. It counts all connections to the
    // signal, so a test compares it with a count taken earlier.
    int destroyedConnections() const { return receivers(SIGNAL(destroyed(QObject*))); }
};

// Holds three receivers and the list their observers write to. The centre is the shared default
// one and outlives each test.
struct Notices : ::testing::Test {
    void TearDown() override
    {
        // The observers capture the fixture and locals of the test by reference, so none may stay
        // registered once the test is over.
        for (QObject* o : { &a, &b, &c })
            center.removeObserver(o);
    }
    NotificationCenter& center = NotificationCenter::defaultCenter();
    Probe a, b, c;
    QStringList told;
};

} // namespace

TEST_F(Notices, ObserversMayRemoveThemselvesAndOthersWhileANoticeIsPosted)
{
    // In the first post a runs, removes itself and the old b, and adds a new b. The old b is
    // skipped although its turn had not come, and the new one is not called yet, which leaves a
    // and c. In the second post the new b follows c, because it was registered later.
    center.addObserver(&a, kNotice, [&](const Notification&) {
        told << QStringLiteral("a");
        center.removeObserver(&a);
        center.removeObserver(&b); // b was registered before this post, but is gone now
        center.addObserver(&b, kNotice, [&](const Notification&) { told << QStringLiteral("b2"); });
    });
    center.addObserver(&b, kNotice, [&](const Notification&) { told << QStringLiteral("b"); });
    center.addObserver(&c, kNotice, [&](const Notification&) { told << QStringLiteral("c"); });
    center.post(kNotice);
    EXPECT_EQ(told, (QStringList { QStringLiteral("a"), QStringLiteral("c") }));
    told.clear();
    center.post(kNotice);
    EXPECT_EQ(told, (QStringList { QStringLiteral("c"), QStringLiteral("b2") }));
}

// Observers run on the centre's thread: a notice posted elsewhere reaches them there, later.
TEST_F(Notices, ANoticePostedOnAnotherThreadIsDeliveredOnTheCentresThread)
{
    // Atomic because the observer would write it from the posting thread if delivery were wrong.
    std::atomic<QThread*> deliveredOn = nullptr;
    center.addObserver(&a, kNotice, [&](const Notification&) { deliveredOn = QThread::currentThread(); });
    std::unique_ptr<QThread> poster(QThread::create([&] { center.post(kNotice); }));
    poster->start();
    ASSERT_TRUE(poster->wait(5000));
    // The posting thread has finished, yet nothing was delivered, so post did not call the
    // observer on that thread. Delivery happens during the wait that follows.
    EXPECT_EQ(deliveredOn.load(), nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return deliveredOn.load() != nullptr; }));
    EXPECT_EQ(deliveredOn.load(), center.thread());
}

TEST_F(Notices, DestroyedReceiversAreForgotten)
{
    // The centre is shared, so the test counts from what is already registered.
    const int before = center.observerCount();
    {
        QObject gone;
        center.addObserver(&gone, kNotice, [&](const Notification&) { told << QStringLiteral("gone"); });
        center.addObserver(&gone, kOther, [&](const Notification&) { told << QStringLiteral("gone"); });
        // An observer deleting another receiver during the post.
        center.addObserver(&a, kNotice, [&](const Notification&) { told << QStringLiteral("a"); });
    }
    // Both registrations of the destroyed object are gone, for two different names; the one added
    // is a's, which stays for the post below.
    EXPECT_EQ(center.observerCount(), before + 1);
    auto doomed = std::make_unique<QObject>();
    // Registered before the doomed object's own observer, so the object dies in the middle of the
    // post, just before its turn.
    center.addObserver(&b, kNotice, [&](const Notification&) { doomed.reset(); });
    center.addObserver(doomed.get(), kNotice, [&](const Notification&) { told << QStringLiteral("doomed"); });
    center.post(kNotice);
    EXPECT_EQ(told, (QStringList { QStringLiteral("a") }));
}

TEST_F(Notices, SenderFilterAndNameFilter)
{
    auto sender = std::make_unique<QObject>();
    QObject otherSender;
    center.addObserver(&a, kNotice, sender.get(), [&](const Notification& n) {
        EXPECT_EQ(n.object, sender.get());
        told << QStringLiteral("from sender");
    });
    // An empty name observes every notice, so this records all posts. The post from the other
    // sender reaches only b, and the one from sender reaches a and then b.
    center.addObserver(&b, QString(), [&](const Notification& n) { told << n.name; });
    center.post(kNotice, &otherSender);
    center.post(kNotice, sender.get(), { { QStringLiteral("k"), 1 } });
    center.post(kOther);
    EXPECT_EQ(told, (QStringList { kNotice, QStringLiteral("from sender"), kNotice, kOther }));

    told.clear();
    sender.reset();
    // The object is null on purpose: a filter that turned null along with its sender would match
    // this post, or let every sender through.
    center.post(kNotice, nullptr); // an observer of a sender that is gone hears nothing more
    EXPECT_EQ(told, (QStringList { kNotice }));
}

// Observers are kept per name; those of every notice still hear a post in registration order,
// interleaved with the named ones, and removing one name leaves the receiver's others.
TEST_F(Notices, NamedAndEveryNoticeObserversKeepRegistrationOrder)
{
    center.addObserver(&a, kNotice, [&](const Notification&) { told << QStringLiteral("a"); });
    center.addObserver(&b, QString(), [&](const Notification&) { told << QStringLiteral("b"); });
    center.addObserver(&c, kNotice, [&](const Notification&) { told << QStringLiteral("c"); });
    center.addObserver(&c, kOther, [&](const Notification&) { told << QStringLiteral("c other"); });
    center.post(kNotice);
    EXPECT_EQ(told, (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));

    told.clear();
    // Only c's registration for this name goes. The next two posts give a and b, then b and c's
    // observer of the other name.
    center.removeObserver(&c, kNotice);
    center.post(kNotice);
    center.post(kOther);
    EXPECT_EQ(told,
        (QStringList {
            QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("c other") }));
}

// A view that adds and removes its observers on every refresh must not pile up connections.
TEST_F(Notices, ObservingAgainAfterRemovalDoesNotAccumulateConnections)
{
    const int before = a.destroyedConnections();
    for (int i = 0; i < 5; ++i) {
        center.addObserver(&a, kNotice, [](const Notification&) {});
        center.addObserver(&a, kOther, [](const Notification&) {});
        center.removeObserver(&a, kNotice);
        center.removeObserver(&a, kOther);
    }
    // One connection may remain for later use, whatever the number of rounds. A connection for
    // each addObserver call would add 10 here.
    EXPECT_LE(a.destroyedConnections(), before + 1);
}

TEST(Dispatch, MainQueueRunsLaterInOrderAndSkipsDestroyedContexts)
{
    QStringList ran;
    auto context = std::make_unique<QObject>();
    Dispatch::mainQueue([&] { ran << QStringLiteral("1"); });
    // Both blocks with this context are queued while it is alive and must be dropped because it is
    // destroyed before the queue runs.
    Dispatch::mainQueue(context.get(), [&] { ran << QStringLiteral("dropped"); });
    Dispatch::after(0, context.get(), [&] { ran << QStringLiteral("dropped later"); });
    Dispatch::mainQueue([&] { ran << QStringLiteral("2"); });
    EXPECT_TRUE(ran.isEmpty()) << "never inline";
    context.reset();
    EXPECT_TRUE(zvtest::waitUntil([&] { return ran.size() >= 2; }));
    // The wait above ends as soon as two blocks have run. These 50 ms more give a block that was
    // wrongly kept the time to appear.
    zvtest::waitUntil([] { return false; }, 50);
    EXPECT_EQ(ran, (QStringList { QStringLiteral("1"), QStringLiteral("2") }));
}

TEST(Dispatch, BackgroundWorkHandsItsResultToTheMainThread)
{
    QThread* main = QThread::currentThread();
    // Atomic because a background thread writes it. deliveredOn is a plain pointer, since the main
    // thread both sets and reads it.
    std::atomic<bool> ranInBackground { false };
    QThread* deliveredOn = nullptr;
    Dispatch::background([&] {
        ranInBackground = QThread::currentThread() != main;
        Dispatch::mainQueue([&] { deliveredOn = QThread::currentThread(); });
    });
    // The block uses locals of this test by reference, so the test must not go on to its end
    // before the block has finished.
    Dispatch::waitForBackground();
    EXPECT_TRUE(ranInBackground);
    EXPECT_TRUE(zvtest::waitUntil([&] { return deliveredOn != nullptr; }));
    EXPECT_EQ(deliveredOn, main);
}

// Delays beyond what a millisecond timer holds must wait: neither run at once nor be refused.
TEST(Dispatch, VeryLongDelaysAreKeptAndDoNotRunEarly)
{
    // Static because a message handler is a plain function pointer and its lambda cannot capture.
    // It outlives the test, so it is cleared for repeated runs.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
              if (type != QtDebugMsg)
                  warnings << m;
          });
    bool ran = false;
    QObject context;
    // 60 days are 5184000000 ms, more than the 2147483647 a 32-bit timer holds. A wrapped value
    // could fire early, and a refused one would print a warning, which the handler collects.
    Dispatch::after(60.0 * 86400.0, &context, [&] { ran = true; });
    Dispatch::after(1e12, &context, [&] { ran = true; });
    zvtest::waitUntil([] { return false; }, 100);
    // The previous handler returns before the checks, so their output is not collected too.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join(QLatin1Char('\n')));
}

TEST(Clock, FakeClockIsNowUntilItsGuardEnds)
{
    const platform::Date before = platform::Date::now();
    {
        platform::ScopedFakeClock fake(platform::Date(1000));
        EXPECT_EQ(platform::Date::now(), platform::Date(1000));
        fake.clock.advance(1.5);
        EXPECT_EQ(platform::Clock::current().now(), platform::Date(1001.5));
    }
    // If the fake clock were still in place, now() would give 1001.5 rather than the real time.
    // The comparison allows for time having passed.
    EXPECT_GE(platform::Date::now(), before);
}
