/*
 * Opens a day in the first calendar application that is installed and starts. A request enters
 * through handle(), which checks the arguments and passes an optional date on; the date becomes a
 * local day, and the known applications are tried in order through the finder and the launcher.
 * The reply is called before the open call returns, and handle() relies on this to return its
 * answer directly.
 */
#include "services/opencalendar/zonaviaOpenCalendarDate.h"

#include "platform/core/Log.h"
#include "platform/ipc/Frame.h"
#include "platform/ipc/ServiceListener.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <cstdlib>

namespace {

// About 30,000 years either way of 1970: well inside what a calendar date can name.
constexpr double kLargestSeconds = 1e12;

// The day depends on the local time zone: 0 seconds is 1 January 1970 in UTC, but still 31
// December 1969 five hours west of it.
QDate localDay(std::optional<platform::Date> date)
{
    const platform::Date moment = date ? *date : platform::Date::now();
    return moment.toQDateTime().toLocalTime().date();
}

} // namespace

// The default finder and launcher work on the real system, and the setters can replace either. A
// detached program is not tied to this process, so the calendar stays open after the service
// quits.
zonaviaOpenCalendarDate::zonaviaOpenCalendarDate()
    : m_finder(&zonaviaOpenCalendarDate::installedProgram)
    , m_launcher([](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    })
{
}

zonaviaOpenCalendarDate& zonaviaOpenCalendarDate::sharedObject()
{
    static zonaviaOpenCalendarDate shared;
    return shared;
}

// The order is the order of preference, since the search stops at the first program that starts.
const std::vector<zonaviaOpenCalendarDate::CalendarApplication>& zonaviaOpenCalendarDate::knownApplications()
{
    // Only applications whose command line takes a day to show; the forms were taken from each
    // one's option table.
    static const std::vector<CalendarApplication> applications {
        { QStringLiteral("org.gnome.Calendar"), QStringLiteral("gnome-calendar"),
            [](QDate day) {
                // Two separate arguments: 5 March 2024 gives --date and 2024-03-05.
                return QStringList { QStringLiteral("--date"), day.toString(Qt::ISODate) };
            } },
        { QStringLiteral("org.gnome.Evolution"), QStringLiteral("evolution"),
            [](QDate day) {
                return QStringList { QStringLiteral("calendar:///?startdate=")
                    + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T000000") };
            } },
    };
    return applications;
}

// An empty result covers both cases, a missing desktop file and a program that is not on PATH.
QString zonaviaOpenCalendarDate::installedProgram(const CalendarApplication& application)
{
    if (QStandardPaths::locate(
            QStandardPaths::ApplicationsLocation, application.desktopId + QStringLiteral(".desktop"))
            .isEmpty())
        return QString();
    return QStandardPaths::findExecutable(application.program);
}

QString zonaviaOpenCalendarDate::scriptForDay(unsigned long year, unsigned long month, unsigned long day)
{
    QStringList lines {
        QStringLiteral("tell application \"Calendar\""),
        QStringLiteral("switch view to day view"),
        QStringLiteral("set dateVar to the current date"),
        QStringLiteral("set the year of dateVar to %1").arg(year),
        QStringLiteral("set the month of dateVar to %1").arg(month),
        QStringLiteral("set the day of dateVar to %1").arg(day),
        QStringLiteral("set the hours of dateVar to 0"),
        QStringLiteral("set the minutes of dateVar to 0"),
        QStringLiteral("set the seconds of dateVar to 0"),
        QStringLiteral("view calendar at dateVar"),
        QStringLiteral("end tell"),
    };
    return lines.join(QLatin1Char('\n'));
}

QString zonaviaOpenCalendarDate::scriptForDate(std::optional<platform::Date> date)
{
    const QDate day = localDay(date);
    // A year before 1 is raised to 0, because a negative number would wrap to a huge one as ulong.
    return scriptForDay(ulong(std::max(0, day.year())), ulong(day.month()), ulong(day.day()));
}

void zonaviaOpenCalendarDate::openCalendarAtDateWithReply(
    std::optional<platform::Date> date, const Reply& reply)
{
    const QDate day = localDay(date);
    // An invalid day is refused before the script is logged or a program is tried.
    if (!day.isValid()) {
        if (reply)
            reply(QStringLiteral("The date cannot be shown in a calendar."));
        return;
    }
    platform::Log::debug(scriptForDay(ulong(std::max(0, day.year())), ulong(day.month()), ulong(day.day())));
    for (const CalendarApplication& application : knownApplications()) {
        // Without a finder every application counts as not installed, so the request ends in the
        // error reply.
        const QString program = m_finder ? m_finder(application) : QString();
        if (program.isEmpty())
            continue;
        if (m_launcher && m_launcher(program, application.arguments(day))) {
            if (reply)
                reply(std::nullopt);
            return;
        }
        // A failed start is not final: the loop goes on to the next application.
        platform::Log::warning(QStringLiteral("Could not start %1").arg(program));
    }
    if (reply)
        reply(QStringLiteral("No calendar application could be started."));
}

// With an application object this only asks the event loop to end, so the call returns to
// handle(); without one the process ends here.
void zonaviaOpenCalendarDate::closeService()
{
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
    else
        std::exit(0);
}

std::optional<QVariantMap> zonaviaOpenCalendarDate::handle(const QString& op, const QVariantList& args)
{
    using platform::ServiceListener;
    if (op == QLatin1String(kOpenOperation)) {
        std::optional<platform::Date> date;
        // No argument means today, one must be a usable number of seconds, and more are refused.
        if (args.size() == 1) {
            const std::optional<double> seconds = platform::FrameArgs::number(args.at(0));
            // A date must name a day: NaN, infinities and dates past any calendar's range do not.
            if (!seconds || !std::isfinite(*seconds) || std::fabs(*seconds) > kLargestSeconds)
                return ServiceListener::error(QStringLiteral("bad arguments"));
            date = platform::Date(*seconds);
        } else if (!args.isEmpty()) {
            return ServiceListener::error(QStringLiteral("bad arguments"));
        }
        QVariantMap answer;
        // The callback writes to a local by reference, which is sound only while every path of the
        // open call replies before it returns. A reply made later would write to a dead variable.
        openCalendarAtDateWithReply(date, [&answer](const std::optional<QString>& error) {
            QVariantMap value;
            if (error)
                value.insert(QStringLiteral("error"), *error);
            answer = ServiceListener::reply(value);
        });
        return answer;
    }
    if (op == QLatin1String(kCloseOperation)) {
        closeService();
        return std::nullopt;
    }
    return ServiceListener::error(QStringLiteral("unknown operation"));
}
