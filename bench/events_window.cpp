#include "bench/support/BenchMain.h"
// The event query behind the calendar views: 5,000 events in 20 calendars (10 collections of one
// file per event, 10 single files), a tenth of them short weekly series, asked for a 270-day window.
// Measured in-process (a fresh store per query, as the service does), through the service, and
// the first query after the files changed (nothing parsed yet).
#include "platform/events/CalendarStore.h"
#include "platform/events/CalendarStoreSettings.h"
#include "platform/events/IcsDocumentCache.h"
#include "platform/ipc/ServiceClient.h"
#include "services/eventkit/qxeventkitxpc.h"

#include "platform/core/Bundle.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <unistd.h>

namespace {

constexpr int kCalendars = 20;
constexpr int kEventsPerCalendar = 250;
const QDateTime kYearStart(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

QByteArray vevent(std::mt19937& random, int calendar, int index)
{
    const QDateTime start = kYearStart.addSecs(qint64(random() % (365 * 24)) * 3600);
    const QString stamp = start.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    const QString end = start.addSecs(3600).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    QString text = QStringLiteral("BEGIN:VEVENT\r\nUID:%1-%2@bench\r\nDTSTAMP:20240101T000000Z\r\n")
                       .arg(calendar)
                       .arg(index);
    if (index % 10 == 0) {
        text += QStringLiteral("DTSTART;TZID=Europe/Berlin:%1\r\nDTEND;TZID=Europe/Berlin:%2\r\n"
                               "RRULE:FREQ=WEEKLY;COUNT=4\r\nEXDATE;TZID=Europe/Berlin:%3\r\n")
                    .arg(stamp, end, start.addDays(7).toString(QStringLiteral("yyyyMMdd'T'HHmmss")));
    } else if (index % 17 == 0) {
        text += QStringLiteral("DTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\n")
                    .arg(start.date().toString(QStringLiteral("yyyyMMdd")),
                        start.date().addDays(2).toString(QStringLiteral("yyyyMMdd")));
    } else {
        text += QStringLiteral("DTSTART:%1Z\r\nDTEND:%2Z\r\n").arg(stamp, end);
    }
    text += QStringLiteral("SUMMARY:Event %1 of calendar %2\r\nLOCATION:Room %3\r\nDESCRIPTION:Agenda for "
                           "the meeting\r\nEND:VEVENT\r\n")
                .arg(index)
                .arg(calendar)
                .arg(index % 12);
    return text.toUtf8();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Private XDG folders (the service started below inherits them) holding the 20 calendars.
struct Fixture {
    QTemporaryDir root;
    QStringList calendars;

    Fixture()
    {
        for (const char* name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR" }) {
            const QString dir = root.filePath(QString::fromLatin1(name));
            QDir().mkpath(dir);
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, QFile::encodeName(dir));
        }
        const QString folder = platform::CalendarStore::defaultFolder();
        QDir().mkpath(folder);
        std::mt19937 random(7);
        const QByteArray header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zonavia//Bench//EN\r\n";
        for (int c = 0; c < kCalendars; ++c) {
            if (c % 2 == 0) {
                const QString collection = folder + QStringLiteral("/collection-%1").arg(c);
                QDir().mkpath(collection);
                write(collection + QStringLiteral("/displayname"),
                    QStringLiteral("Collection %1\n").arg(c).toUtf8());
                for (int e = 0; e < kEventsPerCalendar; ++e)
                    write(collection + QStringLiteral("/%1.ics").arg(e),
                        header + vevent(random, c, e) + "END:VCALENDAR\r\n");
            } else {
                QByteArray text = header + "X-WR-CALNAME:Calendar " + QByteArray::number(c) + "\r\n";
                for (int e = 0; e < kEventsPerCalendar; ++e)
                    text += vevent(random, c, e);
                write(folder + QStringLiteral("/calendar-%1.ics").arg(c), text + "END:VCALENDAR\r\n");
            }
        }
        platform::CalendarStoreSettings::setAuthorization(
            platform::CalendarStoreSettings::Authorization::Authorized);
        const platform::CalendarStore store;
        for (const auto& info : store.calendars())
            calendars << info.identifier;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

const double kFrom = double(QDateTime(QDate(2024, 2, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
const double kTo = kFrom + 270 * 86400.0;

void BM_EventsWindowInProcess(benchmark::State& state)
{
    const QStringList calendars = fixture().calendars;
    qsizetype count = 0;
    for (auto _ : state) {
        const QVariantList events = qxeventkitxpc::eventsFromDateToDateForCalendars(kFrom, kTo, calendars);
        count = events.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["calendars"] = double(calendars.size());
    state.counters["occurrences"] = double(count);
}
BENCHMARK(BM_EventsWindowInProcess)->Unit(benchmark::kMillisecond);

// The first query after every file changed: everything is parsed again.
void BM_EventsWindowFirstQuery(benchmark::State& state)
{
    const QStringList calendars = fixture().calendars;
    for (auto _ : state) {
        platform::IcsDocumentCache::clear();
        benchmark::DoNotOptimize(
            qxeventkitxpc::eventsFromDateToDateForCalendars(kFrom, kTo, calendars).size());
    }
}
BENCHMARK(BM_EventsWindowFirstQuery)->Unit(benchmark::kMillisecond);

// The event service this benchmark started: the process running our own libexec executable.
qint64 servicePid()
{
    const QString executable
        = QFileInfo(platform::Bundle::helperPath(QString::fromLatin1(qxeventkitxpc::kExecutableName)))
              .canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == executable)
            return pid;
    }
    return -1;
}

double processCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    // Fields after the command name; utime and stime are the 14th and 15th of the line.
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

void BM_EventsWindowThroughService(benchmark::State& state)
{
    const QStringList calendars = fixture().calendars;
    platform::ServiceClient client(QString::fromLatin1(qxeventkitxpc::kServiceName),
        QString::fromLatin1(qxeventkitxpc::kExecutableName));
    const QVariantList args { kFrom, kTo, QVariant(calendars).toList() };
    const auto ask = [&] {
        std::optional<platform::ServiceClient::Result> result;
        QEventLoop loop;
        client.call(QString::fromLatin1(qxeventkitxpc::kEventsOperation), args, [&](const auto& r) {
            result = r;
            loop.quit();
        });
        if (!result)
            loop.exec();
        return *result;
    };
    const platform::ServiceClient::Result first = ask(); // starts the service outside the measurement
    if (!first.ok()) {
        qWarning("status %d: %s", int(first.status), qPrintable(first.message));
        state.SkipWithError("the event service did not answer");
        return;
    }
    const qint64 service = servicePid();
    const double cpuBefore = processCpuMs(service);
    qsizetype count = 0;
    for (auto _ : state)
        count = ask().value.toList().size();
    state.counters["occurrences"] = double(count);
    // The service's own processor time per answer (the CPU column is the client's).
    if (service > 0)
        state.counters["service_cpu_ms"] = (processCpuMs(service) - cpuBefore) / double(state.iterations());
    client.send(QString::fromLatin1(qxeventkitxpc::kCloseOperation));
    client.close();
}
BENCHMARK(BM_EventsWindowThroughService)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
