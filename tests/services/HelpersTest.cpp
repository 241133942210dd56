/*
 * Tests opening a desktop calendar at a date and a login helper that starts the main program
 * unless it is already running. Both are first driven in-process, with lambdas standing in for the
 * program search, the launch and the running check, so no real application starts. Later tests
 * cross process boundaries: a calendar request goes through the client to the service, and the
 * helper executable runs while the test holds the main program's lock. Environment variables, the
 * log sink and the captured lines are process-wide, so tests that change them put them back or
 * clear them before the next use.
 */
#include "loginhelper/AppDelegate.h"
#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ipc/InstanceLock.h"
#include "platform/ipc/ServiceClient.h"
#include "platform/ipc/ServiceListener.h"
#include "services/opencalendar/OpenCalendarClient.h"
#include "services/opencalendar/zonaviaOpenCalendarDate.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds the instant in UTC so that the machine's time zone cannot shift the input. Noon on 5
// March stays on 5 March for offsets from -12:00 up to just under +12:00, so an expected day holds
// whether it is read in UTC or in such a local zone.
double utcSeconds(int y, int mo, int d, int h = 0)
{
    return double(QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::UTC).toSecsSinceEpoch());
}

// Global because captureLog has no object to write into; it holds the lines of the latest capture
// until the next one clears it.
QStringList g_log;
void captureLog(platform::Log::Level, const QString& line)
{
    g_log << line;
}

// Clears the lines on entry, not on exit. The destructor removes the sink instead of restoring an
// earlier one, so captures must not be nested.
struct ScopedLogCapture {
    ScopedLogCapture()
    {
        g_log.clear();
        platform::Log::setSink(&captureLog);
    }
    ~ScopedLogCapture() { platform::Log::setSink(nullptr); }
};

// The numbers go in as text without leading zeros, so March is "3" and not "03".
QString scriptFor(const char* year, const char* month, const char* day)
{
    return QStringLiteral(
        "tell application \"Calendar\"\nswitch view to day view\nset dateVar to the current date\n"
        "set the year of dateVar to %1\nset the month of dateVar to %2\nset the day of dateVar to %3\n"
        "set the hours of dateVar to 0\nset the minutes of dateVar to 0\nset the seconds of dateVar to 0\n"
        "view calendar at dateVar\nend tell")
        .arg(QLatin1String(year), QLatin1String(month), QLatin1String(day));
}

} // namespace

TEST(OpenCalendar, BuildsTheDayScript)
{
    EXPECT_EQ(zonaviaOpenCalendarDate::scriptForDate(platform::Date(utcSeconds(2024, 3, 5, 12))),
        scriptFor("2024", "3", "5"));
    platform::ScopedFakeClock clock(platform::Date(utcSeconds(2025, 11, 23, 9)));
    // With no date given, the day comes from the clock, which is pinned here to 23 November 2025.
    EXPECT_EQ(zonaviaOpenCalendarDate::scriptForDate(std::nullopt), scriptFor("2025", "11", "23"));
}

TEST(OpenCalendar, StartsTheFirstInstalledApplicationWithTheDateAsArguments)
{
    // The same day must come out in two spellings: 2024-03-05 as a separate argument, and
    // 20240305T000000 inside a calendar URI.
    const QDate day(2024, 3, 5);
    const auto& apps = zonaviaOpenCalendarDate::knownApplications();
    struct Entry {
        const char* desktopId;
        const char* program;
        QStringList arguments;
    } expected[] = {
        { "org.gnome.Calendar", "gnome-calendar",
            { QStringLiteral("--date"), QStringLiteral("2024-03-05") } },
        { "org.gnome.Evolution", "evolution", { QStringLiteral("calendar:///?startdate=20240305T000000") } },
    };
    // Fatal on a mismatch, because the loop below indexes expected with the size of apps. The
    // order matters too, since it decides which installed application is tried first.
    ASSERT_EQ(apps.size(), std::size(expected));
    for (size_t i = 0; i < apps.size(); ++i) {
        EXPECT_EQ(apps[i].desktopId, QLatin1String(expected[i].desktopId));
        EXPECT_EQ(apps[i].program, QLatin1String(expected[i].program));
        EXPECT_EQ(apps[i].arguments(day), expected[i].arguments) << expected[i].desktopId;
    }

    zonaviaOpenCalendarDate service;
    QStringList installed;
    QList<QPair<QString, QStringList>> started;
    bool launchWorks = true;
    // An empty path means "not installed"; otherwise the program is placed under /usr/bin.
    service.setFinder([&](const zonaviaOpenCalendarDate::CalendarApplication& app) {
        return installed.contains(app.program) ? QStringLiteral("/usr/bin/") + app.program : QString();
    });
    service.setLauncher([&](const QString& program, const QStringList& arguments) {
        started.append({ program, arguments });
        return launchWorks;
    });
    // The outer optional tells whether the callback ran, the inner one carries the error text. A
    // set outer value with an empty inner one is therefore success.
    std::optional<std::optional<QString>> reply;
    const auto open = [&] {
        reply.reset();
        started.clear();
        service.openCalendarAtDateWithReply(
            platform::Date(utcSeconds(2024, 3, 5, 12)), [&](const std::optional<QString>& e) { reply = e; });
        // No event loop runs between the call and this check, so the reply has to arrive before
        // the call returns.
        EXPECT_TRUE(reply.has_value());
    };

    installed = { QStringLiteral("evolution") };
    open();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, QStringLiteral("/usr/bin/evolution"));
    EXPECT_FALSE(reply->has_value());

    // Nothing installed, or nothing that starts: the caller hears of it.
    installed.clear();
    open();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(reply->value_or(QString()), QStringLiteral("No calendar application could be started."));
    installed = { QStringLiteral("gnome-calendar"), QStringLiteral("evolution") };
    launchWorks = false;
    open();
    // Both launches fail, and two attempts show that a failed first application leads on to the
    // second before the error is reported.
    EXPECT_EQ(started.size(), 2);
    EXPECT_TRUE(reply->has_value());

    // The wire form: a date as seconds or none; anything else is refused.
    launchWorks = true;
    EXPECT_EQ(service.handle(QString::fromLatin1(zonaviaOpenCalendarDate::kOpenOperation),
                  { utcSeconds(2024, 3, 5, 12) }),
        platform::ServiceListener::reply(QVariantMap()));
    // The failed round above left evolution's arguments last in the list, so finding
    // gnome-calendar's here proves that this request made a launch of its own.
    EXPECT_EQ(
        started.last().second, (QStringList { QStringLiteral("--date"), QStringLiteral("2024-03-05") }));
    EXPECT_TRUE(
        service
            .handle(QString::fromLatin1(zonaviaOpenCalendarDate::kOpenOperation), { QStringLiteral("today") })
            ->contains(QStringLiteral("error")));
    // Numbers that name no day are refused before any application starts.
    for (const double impossible : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), 1e300 }) {
        SCOPED_TRACE(impossible);
        // Earlier requests left entries behind; without clearing them the emptiness check would
        // fail. Of the values tried, 1e300 is finite, so testing for NaN and infinity alone would
        // not refuse it.
        started.clear();
        EXPECT_TRUE(service.handle(QString::fromLatin1(zonaviaOpenCalendarDate::kOpenOperation), { impossible })
                        ->contains(QStringLiteral("error")));
        EXPECT_TRUE(started.isEmpty());
    }
}

TEST(OpenCalendar, FindsApplicationsByDesktopFileAndProgram)
{
    QTemporaryDir bin;
    const QString program = bin.filePath(QStringLiteral("gnome-calendar"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // A newly created file has no execute permission, and a search for programs normally passes
    // over such files.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    // The machine's own desktop files stay out of sight: only the test's folder counts.
    const QByteArray oldDataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(bin.path()));
    const auto& gnome = zonaviaOpenCalendarDate::knownApplications().front();
    // XDG_DATA_HOME must already be set by the environment; were it empty, this would name
    // /applications at the root.
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    // The program is already on PATH at this point, so an empty answer shows that the program
    // alone is not enough.
    EXPECT_TRUE(zonaviaOpenCalendarDate::installedProgram(gnome).isEmpty()); // no desktop file yet
    QDir().mkpath(applications);
    QFile desktop(applications + QStringLiteral("/org.gnome.Calendar.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    desktop.write("[Desktop Entry]\nType=Application\nName=Calendar\nExec=gnome-calendar\n");
    desktop.close();
    EXPECT_EQ(zonaviaOpenCalendarDate::installedProgram(gnome), program);
    qputenv("PATH", oldPath);
    qputenv("XDG_DATA_DIRS", oldDataDirs);
    // The data folder outlives this test, and a leftover entry could make the calendar look
    // installed to later ones.
    desktop.remove();
}

TEST(OpenCalendar, TheServiceRepliesWithAnErrorWhenNoApplicationStarts)
{
    // The service process inherits a world without calendar applications.
    QTemporaryDir empty;
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    // Has to be set before the request, since a child process receives its environment when it
    // starts. It is restored only once the reply is in.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(empty.path()));
    QObject context;
    std::optional<std::optional<QString>> error;
    OpenCalendarClient::openCalendarAtDateWithReply(
        std::nullopt, &context, [&](const std::optional<QString>& e) { error = e; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return error.has_value(); }, 10000));
    qputenv("XDG_DATA_DIRS", oldDirs);
    EXPECT_EQ(error->value_or(QString()), QStringLiteral("No calendar application could be started."));
    platform::ServiceClient client(QString::fromLatin1(zonaviaOpenCalendarDate::kServiceName), QString());
    // Asks the service to end, so that it does not linger with the altered environment and answer
    // later requests.
    client.send(QString::fromLatin1(zonaviaOpenCalendarDate::kCloseOperation));
    const QString socketPath = platform::ServiceListener::socketPathForService(
        QString::fromLatin1(zonaviaOpenCalendarDate::kServiceName));
    // Polls with a fresh socket until connecting fails, which shows that nobody listens any more.
    // A probe waits at most 100 ms, and the whole wait uses the default limit of 5 seconds.
    EXPECT_TRUE(zvtest::waitUntil([&] {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        return !probe.waitForConnected(100);
    }));
}

TEST(LoginHelper, LogsAndLaunchesOnlyWhenTheProgramIsNotRunning)
{
    // The helper's folder is /opt/zonavia/libexec/zonavia; two levels up is the prefix
    // /opt/zonavia, to which bin/zonavia is added.
    EXPECT_EQ(AppDelegate::mainProgramPathForHelper(
                  QStringLiteral("/opt/zonavia/libexec/zonavia/zonavialoginhelper")),
        QStringLiteral("/opt/zonavia/bin/zonavia"));

    struct Case {
        bool running;
        QStringList lines;
        int launches;
    } cases[] = {
        { true,
            { QStringLiteral("Zonavia Login Helper Start Running"), QStringLiteral("Zonavia Already Running"),
                QStringLiteral("Zonavia Login Helper Stop Running") },
            0 },
        { false,
            { QStringLiteral("Zonavia Login Helper Start Running"),
                QStringLiteral("App To Launch : /opt/zonavia/bin/zonavia"),
                QStringLiteral("Zonavia Login Helper Stop Running") },
            1 },
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the lines of the first case do not count towards the second.
        ScopedLogCapture capture;
        AppDelegate delegate;
        delegate.setHelperPath(QStringLiteral("/opt/zonavia/libexec/zonavia/zonavialoginhelper"));
        delegate.setRunningCheck([&] { return c.running; });
        QStringList launched;
        delegate.setLauncher([&](const QString& program, const QStringList& arguments) {
            EXPECT_TRUE(arguments.isEmpty());
            launched << program;
            return true;
        });
        delegate.applicationWillFinishLaunching();
        // Compares whole lists, so a missing, extra or reordered line fails as well.
        EXPECT_EQ(g_log, c.lines) << c.running;
        EXPECT_EQ(launched.size(), c.launches);
        if (c.launches) {
            EXPECT_EQ(launched.front(), QStringLiteral("/opt/zonavia/bin/zonavia"));
        }
    }
}

TEST(LoginHelper, TheHelperFindsTheRunningProgramByItsLock)
{
    // Held by this process until the test ends, so the helper, a separate process, meets a taken
    // lock just as if the main program were running.
    platform::InstanceLock lock(QString::fromLatin1(platform::InstanceLock::kMainProgram));
    ASSERT_TRUE(lock.tryLock());
    QProcess helper;
    helper.start(platform::Bundle::helperPath(QStringLiteral("zonavialoginhelper")), QStringList());
    // Also false when the helper could not be started, so the exit code and output below belong to
    // a run that took place.
    ASSERT_TRUE(helper.waitForFinished(10000));
    EXPECT_EQ(helper.exitCode(), 0);
    const QString err = QString::fromUtf8(helper.readAllStandardError());
    // Searches within the text instead of comparing it whole, so other output on standard error
    // does no harm.
    EXPECT_TRUE(err.contains(QStringLiteral("Zonavia Login Helper Start Running"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Zonavia Already Running"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("App To Launch"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Zonavia Login Helper Stop Running"))) << err.toStdString();
}
