/*
 * Calls the program's object over D-Bus and checks what each call does inside: a notice posted, a
 * setting changed, the planner's time moved, the window toggled or a message delivered to the
 * user. The object lives on the test's own thread, so calls are sent without blocking and the wait
 * keeps events running until the reply is in; a blocking call would wait for an answer this thread
 * could not give. One object serves the whole suite, while the recorders of notices and messages
 * are new for each test. The last test checks the thread on which the voice shortcut list
 * announces its change.
 */
#include "app/core/seams/ZVSeams.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/shell/QXHandOff.h"
#include "app/core/timesource/QXTimer.h"
#include "app/entrypoints/QXSiriShortCuts.h"
#include "app/entrypoints/ZVOutsideEntryPoint.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/TimerSource.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Stands in for the user notifier and keeps each delivery as "identifier|subtitle". It only
// borrows the list, so it must be removed before the list is destroyed.
class RecordingNotifier final : public ZVUserNotifier {
public:
    explicit RecordingNotifier(QStringList* delivered)
        : m_delivered(delivered)
    {
    }
    void deliver(const QString& identifier, const QString&, const QString& subtitle) override
    {
        *m_delivered << identifier + QLatin1Char('|') + subtitle;
    }

private:
    QStringList* m_delivered;
};

// Builds the full activity type from the shared prefix and the short action name, so the tables
// below can list actions alone.
QString shortcut(const char* action)
{
    return QString::fromLatin1(QXSiriShortCuts::shortcutPrefix) + QLatin1String(action);
}

// The program's object on the private session bus, called from a second connection as another
// process would.
class OutsideEntryPointTest : public ::testing::Test {
protected:
    // The service name is taken once for all tests. The toggle callback lives as long as the
    // object, so its counter is static and never reset; tests compare it with the value read just
    // before a call.
    static void SetUpTestSuite()
    {
        s_object = new ZVOutsideEntryPoint([] { ++s_toggles; });
        ASSERT_TRUE(s_object->registerOn(QDBusConnection::sessionBus()));
    }
    static void TearDownTestSuite()
    {
        // The name and the path are withdrawn before the object is deleted, so no later call can
        // be sent to an object that is gone.
        QDBusConnection::sessionBus().unregisterService(
            QString::fromLatin1(ZVOutsideEntryPoint::serviceName));
        QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(ZVOutsideEntryPoint::objectPath));
        delete s_object;
    }

    void SetUp() override
    {
        // The planned time that is offered to other programs comes from this source, so a test can
        // move the shared timer and expect that value in the offer.
        QXHandOff::sharedInstance().setSharedSource(&QXTimer::sharedTimer());
        QXTimer::sharedTimer().resetDoubleTimeValue();
        ZVSeams::setUserNotifier(std::make_unique<RecordingNotifier>(&m_delivered));
        const char* watched[] = { "QXToggleCalendarNotification", "QXShowPreferencesNotification",
            "QXShowEventsPanelAtDateNotification", "QXShowPreferencesWorldClockWithCity",
            "QXShowQXJoinMyCurrentVideoCall", "QXShowQXWhenMyNextVideoCall" };
        for (const char* name : watched) {
            platform::NotificationCenter::defaultCenter().addObserver(
                &m_observer, QString::fromLatin1(name), [this](const platform::Notification& n) {
                    QString text = n.name;
                    // Notices about a city also record its name and the tab to open, as in
                    // "QXShowPreferencesWorldClockWithCity:Oslo/4", so a single string comparison
                    // covers all three.
                    if (n.userInfo.contains("city"))
                        text += QStringLiteral(":%1/%2")
                                    .arg(n.userInfo.value("city").toString())
                                    .arg(n.userInfo.value("tab").toInt());
                    m_posted << text;
                });
        }
    }
    // The notifier points into m_delivered, a member of this fixture, so it has to go before the
    // fixture does.
    void TearDown() override { ZVSeams::setUserNotifier(nullptr); }

    static QDBusMessage call(const QString& method, const QVariantList& arguments)
    {
        // Asking again with the same name returns the connection already open, so repeated calls
        // share one client. Its own name keeps it apart from the session connection that the
        // object is registered on.
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "zv-test-client");
        QDBusMessage message
            = QDBusMessage::createMethodCall(QString::fromLatin1(ZVOutsideEntryPoint::serviceName),
                QString::fromLatin1(ZVOutsideEntryPoint::objectPath), QStringLiteral("com.korvane.zonavia"),
                method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client.asyncCall(message);
        // The reply can only be produced while this thread handles events, which the wait allows.
        // EXPECT is used because a function that returns a value cannot hold a fatal ASSERT.
        EXPECT_TRUE(zvtest::waitUntil([&] { return pending.isFinished(); }));
        return pending.reply();
    }
    // Sends an activity type with its details, as the two arguments ContinueActivity takes.
    static QDBusMessage activity(const QString& type, const QVariantMap& info = {})
    {
        return call(QStringLiteral("ContinueActivity"), { type, info });
    }

    static ZVMainMenuModel& menus() { return *QXPreferencesModel::sharedInstance().menusModel(); }
    static RBPrefAppearanceModel& appearance()
    {
        return *QXPreferencesModel::sharedInstance().worldClockModel();
    }

    platform::ScopedFakeTimers m_fake { platform::Date(1718000000) };
    QObject m_observer;
    QStringList m_posted;
    QStringList m_delivered;
    static inline ZVOutsideEntryPoint* s_object = nullptr;
    static inline int s_toggles = 0;
};

// Another program following the offered activity: it records each announced value.
class ActivityFollower : public QObject {
    Q_OBJECT
public:
    // Oldest first. An empty map in the list means that the offer was withdrawn.
    QList<QVariantMap> announced;
public slots:
    // The argument types must stay in step with the SLOT() string in the connect call below, since
    // Qt matches them by text at run time.
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&)
    {
        // The standard signal names the interface it speaks for, so changes of other interfaces or
        // properties are left out. The map arrives in its wire form and needs qdbus_cast to be
        // read.
        if (interface == QLatin1String("com.korvane.zonavia") && properties.contains("CurrentActivity"))
            announced << qdbus_cast<QVariantMap>(properties.value("CurrentActivity"));
    }
};

// The type is checked first because an error reply can carry a text as its first argument, and
// toBool() would turn most texts into true.
bool handled(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

TEST_F(OutsideEntryPointTest, EachActivityTypeHasItsEffect)
{
    struct Case {
        QString type;
        QVariantMap info;
        // Empty when the activity is accepted but posts none of the watched notices.
        QString posted;
    };
    // The four city activities share one notice and differ only in the tab: business hours 1, days
    // off 2, time format 3 and notes 4. The last row is accepted, yet its details must not lead to
    // any notice.
    const Case notices[] = {
        { shortcut("tooglecalendar"), {}, "QXToggleCalendarNotification" },
        { shortcut("openpreferences"), {}, "QXShowPreferencesNotification" },
        { shortcut("todayevents"), {}, "QXShowEventsPanelAtDateNotification" },
        { "QXShowNotesForCityIntent", { { "city", "Oslo" } }, "QXShowPreferencesWorldClockWithCity:Oslo/4" },
        { "QXTimeFormatForCityIntent", { { "city", "Oslo" } }, "QXShowPreferencesWorldClockWithCity:Oslo/3" },
        { "QXBusinessHoursForCityIntent", { { "city", "Oslo" } },
            "QXShowPreferencesWorldClockWithCity:Oslo/1" },
        { "QXDaysOffForCityIntent", { { "city", "Oslo" } }, "QXShowPreferencesWorldClockWithCity:Oslo/2" },
        { "QXJoinMyCurrentVideoCallIntent", {}, "QXShowQXJoinMyCurrentVideoCall" },
        { "QXWhenMyNextVideoCallIntent", {}, "QXShowQXWhenMyNextVideoCall" },
        { "QXChangeConfigurationIntent", { { "secret", "typed by the user" } }, "" },
    };
    for (const Case& c : notices) {
        SCOPED_TRACE(c.type.toStdString());
        m_posted.clear();
        EXPECT_TRUE(handled(activity(c.type, c.info)));
        EXPECT_EQ(m_posted.join(','), c.posted);
    }

    // Read first rather than assumed, since the menu settings are shared. Two toggles bring the
    // panel back to where it was.
    const bool visible = menus().isCalendarPanelVisible();
    EXPECT_TRUE(handled(activity(shortcut("showhidecalendar"))));
    EXPECT_EQ(menus().isCalendarPanelVisible(), !visible);
    EXPECT_TRUE(handled(activity(shortcut("showhidecalendar"))));
    EXPECT_EQ(menus().isCalendarPanelVisible(), visible);

    EXPECT_TRUE(handled(activity(shortcut("takeabreakon"))));
    EXPECT_TRUE(menus().isTakeABreakOn());
    EXPECT_TRUE(handled(activity(shortcut("takeabreakoff"))));
    EXPECT_FALSE(menus().isTakeABreakOn());

    // The colour comes from the value sent, not from the action's name: themelight with 9 ends at
    // 3 and themedark with -4 at 0, so a number outside 0 to 3 is brought to the nearest end and
    // not refused.
    const struct {
        const char* action;
        QVariant value;
        qint64 color;
    } themes[] = { { "themelight", 1, 1 }, { "themedark", 0, 0 }, { "themedaisyblue", 2, 2 },
        { "themedeepdark", 3, 3 }, { "themelight", 9, 3 }, { "themedark", -4, 0 } };
    for (const auto& t : themes) {
        SCOPED_TRACE(t.action);
        // The extra "aaa" entry must be ignored, so details that the program does not know do no
        // harm to those it does.
        EXPECT_TRUE(
            handled(activity(shortcut(t.action), { { "aaa", 2 }, { "zvBackgroundColor", t.value } })));
        EXPECT_EQ(appearance().windowColor(), t.color);
    }

    // Any value other than 0 will do; it makes the reset visible.
    QXTimer::sharedTimer().setDoubleTimeValue(50);
    EXPECT_TRUE(handled(activity(shortcut("resetmeetingplanner"))));
    EXPECT_EQ(QXTimer::sharedTimer().doubleTimeValue(), 0);
}

TEST_F(OutsideEntryPointTest, BadArgumentsGiveAnErrorAndChangeNothing)
{
    // A known starting colour lets the check after the loop show that a refused theme wrote
    // nothing.
    appearance().setWindowColor(2);
    const QString invalid = QString::fromLatin1(ZVOutsideEntryPoint::invalidArgumentsError);
    const QString unknown = QString::fromLatin1(ZVOutsideEntryPoint::unknownActivityError);
    // The error tells the caller which part was wrong: a known type with missing or unusable
    // details gives the invalid-arguments error, and a type that is not handled, the empty one
    // included, gives the unknown-activity error. A number is not accepted as a city, nor the word
    // "dark" as a colour, and a planned time of 500 or NaN is refused instead of being brought
    // into range.
    const struct {
        QString type;
        QVariantMap info;
        QString error;
    } cases[] = {
        { "QXDaysOffForCityIntent", {}, invalid },
        { "QXShowNotesForCityIntent", { { "city", "" } }, invalid },
        { "QXShowNotesForCityIntent", { { "city", 12 } }, invalid },
        { shortcut("themedark"), {}, invalid },
        { shortcut("themedark"), { { "zvBackgroundColor", "dark" } }, invalid },
        { "QXMeetingPlannerAtDateIntent", {}, unknown },
        { "com.example.other", {}, unknown },
        { "", {}, unknown },
        { QXHandOff::meetingPlannerActivityType, { { "doubleTimeValue", 500.0 } }, invalid },
        { QXHandOff::meetingPlannerActivityType,
            { { "doubleTimeValue", std::numeric_limits<double>::quiet_NaN() } }, invalid },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        m_posted.clear();
        const QDBusMessage reply = activity(c.type, c.info);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), c.error);
        EXPECT_TRUE(m_posted.isEmpty());
    }
    EXPECT_EQ(appearance().windowColor(), 2);
    EXPECT_EQ(QXTimer::sharedTimer().doubleTimeValue(), 0);

    // A method with arguments of the wrong types never reaches the program.
    EXPECT_EQ(call(QStringLiteral("ContinueActivity"), { 5, 6 }).type(), QDBusMessage::ErrorMessage);
    // Here the argument has the right type, so the call does reach the object, which refuses the
    // empty text with its own error and delivers no message.
    EXPECT_EQ(call(QStringLiteral("TextToLocalTime"), { QString() }).errorName(), invalid);
    EXPECT_TRUE(m_delivered.isEmpty());
}

// What shows in the window opens the window first: a planned time handed over is applied to
// clocks already on screen, today's events open beside the window, and a city's settings point
// at its row. Other activities leave the window as it is.
TEST_F(OutsideEntryPointTest, HandoffAndTodaysEventsOpenTheWindowFirst)
{
    // The last field says whether the window has to be opened before the activity takes effect.
    struct Case {
        QString type;
        QVariantMap info;
        bool opens;
    };
    const Case cases[] = {
        { QString::fromLatin1(QXHandOff::meetingPlannerActivityType), { { "doubleTimeValue", 25.0 } }, true },
        { shortcut("todayevents"), {}, true },
        { QStringLiteral("QXBusinessHoursForCityIntent"), { { "city", "Paris" } }, true },
        { shortcut("tooglecalendar"), {}, false },
        { shortcut("openpreferences"), {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        QXTimer::sharedTimer().resetDoubleTimeValue();
        m_posted.clear();
        QStringList seenOnOpening;
        // The handler notes the planned time and the number of notices at the moment of opening.
        // "0 0" means neither had changed yet; had the time been applied first, the entry would
        // read "25 0".
        s_object->setOpenWindowHandler([&] {
            seenOnOpening
                << QStringLiteral("%1 %2").arg(QXTimer::sharedTimer().doubleTimeValue()).arg(m_posted.size());
        });
        EXPECT_TRUE(handled(activity(c.type, c.info)));
        // The handler refers to the list of this round, so it is cleared before the list goes out
        // of scope.
        s_object->setOpenWindowHandler({});
        if (!c.opens) {
            EXPECT_TRUE(seenOnOpening.isEmpty());
            continue;
        }
        // Opened once, before the clocks moved and before anything was posted.
        EXPECT_EQ(seenOnOpening, QStringList { QStringLiteral("0 0") });
    }
    QXTimer::sharedTimer().resetDoubleTimeValue();
}

TEST_F(OutsideEntryPointTest, HandoffAndTextToLocalTimeMoveTheProgram)
{
    // A complete hand-off carries three numbers, and the planned time must arrive in the timer
    // unchanged.
    EXPECT_TRUE(handled(activity(QString::fromLatin1(QXHandOff::meetingPlannerActivityType),
        { { "doubleTimeValue", 25.0 }, { "doubleDateValue", 0.0 },
            { "doubleRealTimeScrubRightValue", 0.0 } })));
    EXPECT_EQ(QXTimer::sharedTimer().doubleTimeValue(), 25.0);

    EXPECT_EQ(
        call(QStringLiteral("TextToLocalTime"), { QStringLiteral("Call on June 12, 2024 at 3pm") }).type(),
        QDBusMessage::ReplyMessage);
    ASSERT_EQ(m_delivered.size(), 1);
    // The check ends at the separator, so it settles which kind of message was delivered and
    // leaves the subtitle's wording open.
    EXPECT_TRUE(m_delivered.first().startsWith(QStringLiteral("com.korvane.zonavia.datefromtext|")));

    // The counter may already have grown in earlier tests, so only the difference counts.
    const int before = s_toggles;
    call(QStringLiteral("ToggleWindow"), {});
    EXPECT_EQ(s_toggles, before + 1);
}

// Each action of the desktop file, run as the desktop runs it (its Exec line, here with the reply
// printed so that a refused call shows), succeeds against the program's object and has its effect.
TEST_F(OutsideEntryPointTest, DesktopFileActionsSucceedAgainstTheBusObject)
{
    // Reads the desktop file itself, so a wrong path, method or argument in one of its command
    // lines fails here.
    QFile file(zvtest::sourcePath(QStringLiteral("resources/zonavia.desktop")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QMap<QString, QString> execByAction;
    QString section;
    // Exec lines are kept only inside action sections, so the main entry's own command is left
    // out. The prefix "[Desktop Action " is 16 characters long, and dropping the closing bracket
    // turns "[Desktop Action TodayEvents]" into "TodayEvents".
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            section = line;
        else if (line.startsWith(QLatin1String("Exec=")) && section.startsWith(QLatin1String("[Desktop Action ")))
            execByAction.insert(section.mid(16).chopped(1), line.mid(5));
    }
    const struct {
        const char* action;
        const char* posted; // empty: the window toggles
    } expected[] = {
        { "ToggleWindow", "" },
        { "ToggleCalendar", "QXToggleCalendarNotification" },
        { "ResetMeetingPlanner", "" },
        { "TodayEvents", "QXShowEventsPanelAtDateNotification" },
        { "OpenPreferences", "QXShowPreferencesNotification" },
    };
    // Equal counts, together with the lookup of each name below, mean that an action added to the
    // file fails here until its effect is listed.
    ASSERT_EQ(execByAction.size(), int(std::size(expected)));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.action);
        ASSERT_TRUE(execByAction.contains(QLatin1String(e.action)));
        // Splitting at spaces is enough only while no Exec line quotes an argument that contains
        // one.
        QStringList arguments = execByAction.value(QLatin1String(e.action)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString program = arguments.takeFirst();
        ASSERT_EQ(program, QStringLiteral("dbus-send"));
        // On its own dbus-send does not wait for an answer and would exit with 0 even for a
        // refused call.
        arguments.prepend(QStringLiteral("--print-reply"));
        m_posted.clear();
        // Set to a value other than 0 before each action, so the return to 0 by
        // ResetMeetingPlanner can be seen.
        QXTimer::sharedTimer().setDoubleTimeValue(40);
        const int toggles = s_toggles;
        QProcess process;
        process.start(program, arguments);
        // The object answers on this thread, so the wait keeps the event loop turning.
        ASSERT_TRUE(zvtest::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // Two actions post none of the watched notices and are judged by other signs: ToggleWindow
        // by the counter and ResetMeetingPlanner by the timer. The rest must post exactly the one
        // notice listed.
        if (QLatin1String(e.action) == QLatin1String("ToggleWindow"))
            EXPECT_EQ(s_toggles, toggles + 1);
        else if (QLatin1String(e.action) == QLatin1String("ResetMeetingPlanner"))
            EXPECT_EQ(QXTimer::sharedTimer().doubleTimeValue(), 0);
        else
            EXPECT_EQ(m_posted.join(','), QLatin1String(e.posted));
    }
}

// The offered planned time is a property of the bus object; each change is announced.
TEST_F(OutsideEntryPointTest, OffersThePlannedTimeToOtherPrograms)
{
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "zv-test-client");
    ActivityFollower follower;
    ASSERT_TRUE(client.connect(QString::fromLatin1(ZVOutsideEntryPoint::serviceName),
        QString::fromLatin1(ZVOutsideEntryPoint::objectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), &follower, SLOT(changed(QString, QVariantMap, QStringList))));
    // Reads the property as another program would, through the standard Properties interface. The
    // reply wraps the value in a QDBusVariant, and the map inside is still in wire form, so it is
    // unwrapped first and then cast.
    auto property = [&] {
        QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(ZVOutsideEntryPoint::serviceName),
            QString::fromLatin1(ZVOutsideEntryPoint::objectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << QStringLiteral("com.korvane.zonavia") << QStringLiteral("CurrentActivity");
        QDBusPendingCall pending = client.asyncCall(get);
        EXPECT_TRUE(zvtest::waitUntil([&] { return pending.isFinished(); }));
        const QVariant value = pending.reply().arguments().value(0).value<QDBusVariant>().variant();
        return qdbus_cast<QVariantMap>(value);
    };

    // The hand-off object is shared, so an offer left by an earlier test is withdrawn before the
    // property is expected to be empty.
    QXHandOff::sharedInstance().resetHandOffForMeetingPlanner();
    EXPECT_TRUE(property().isEmpty());
    QXTimer::sharedTimer().setDoubleTimeValue(25);
    QXHandOff::sharedInstance().updateHandOffForMeetingPlanner();
    // The announcement travels over the bus and arrives some time after the update, so the test
    // has to wait for it.
    ASSERT_TRUE(zvtest::waitUntil([&] { return !follower.announced.isEmpty(); }));
    const QVariantMap offered = property();
    EXPECT_EQ(offered.value("activityType").toString(), QString::fromLatin1(QXHandOff::meetingPlannerActivityType));
    // The nested map is in wire form as well and needs a cast of its own.
    EXPECT_EQ(qdbus_cast<QVariantMap>(offered.value("userInfo")).value("doubleTimeValue").toDouble(), 25.0);
    EXPECT_EQ(follower.announced.constLast().value("activityType"), offered.value("activityType"));

    QXHandOff::sharedInstance().resetHandOffForMeetingPlanner();
    // A withdrawn offer is announced as an empty map. constLast() needs a list with something in
    // it, which the wait for the first announcement has made sure of.
    ASSERT_TRUE(zvtest::waitUntil([&] { return follower.announced.constLast().isEmpty(); }));
    EXPECT_TRUE(property().isEmpty());
}

TEST(SiriShortCutsTest, VoiceShortcutListIsReplacedOnTheMainThread)
{
    QObject observer;
    Qt::HANDLE noticeThread = nullptr;
    platform::NotificationCenter::defaultCenter().addObserver(&observer,
        QString::fromLatin1(QXSiriShortCuts::didUpdateNotice),
        [&](const platform::Notification&) { noticeThread = QThread::currentThreadId(); });
    auto& shortcuts = QXSiriShortCuts::sharedInstance();
    // The list starts with one entry, so finding it empty at the end shows that the call from the
    // worker replaced it.
    shortcuts.setExistingVoiceShortcut({ QVariantMap { { "voicephrase", "old" } } });
    std::unique_ptr<QThread> worker(QThread::create([&] { shortcuts.setExistingVoiceShortcut({}); }));
    // The call above may already have posted a notice on this thread. Clearing the record before
    // the worker starts means that only the worker's change can set it again.
    noticeThread = nullptr;
    worker->start();
    // This thread is blocked until the worker ends, so the worker must not wait for the main
    // thread, or neither would go on. The notice is delivered only afterwards, while waitUntil
    // handles events.
    worker->wait();
    ASSERT_TRUE(zvtest::waitUntil([&] { return noticeThread != nullptr; }));
    EXPECT_EQ(noticeThread, QThread::currentThreadId());
    EXPECT_TRUE(shortcuts.existingVoiceShortcut().isEmpty());
}

} // namespace

#include "OutsideEntryPointTest.moc"
