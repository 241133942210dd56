#include "bench/support/BenchMain.h"
// The event query behind the calendar views: 5,000 events in 20 calendars (10 collections of one
// file per event, 10 single files), a fifth of them weekly series of ten, asked for a year (about
// 14,000 occurrences). Measured in-process (a fresh store per query, as the service does), through
// the service, the first query after the files changed (nothing parsed yet), the first query of a
// freshly started service, and queries with hostile files beside the calendars (time per query
// and the service's peak memory); and a folder synced from a calendar server, whose every file
// carries its VTIMEZONEs, beside the same events without them. Targets: warm under 100 ms, first
// after start under 500 ms, with hostile files under 2 s and 300 MiB; the synced folder's first
// answer at most 1.2 times the plain one's, under 500 ms and 60 MiB.
#include "platform/events/CalendarStore.h"
#include "platform/events/CalendarStoreSettings.h"
#include "platform/events/IcsDocumentCache.h"
#include "platform/ipc/ServiceClient.h"
#include "services/eventkit/qxeventkitxpc.h"

#include "platform/core/Bundle.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <sys/stat.h>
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
    if (index % 5 == 0) {
        text += QStringLiteral("DTSTART;TZID=Europe/Berlin:%1\r\nDTEND;TZID=Europe/Berlin:%2\r\n"
                               "RRULE:FREQ=WEEKLY;COUNT=11\r\nEXDATE;TZID=Europe/Berlin:%3\r\n")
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
        // Short names: the service's socket path must stay within the 108 bytes a socket address holds.
        for (const char* name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR" }) {
            const QString dir = root.filePath(QString::fromLatin1(name).mid(4, 1));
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

const double kFrom = double(kYearStart.toSecsSinceEpoch());
const double kTo = kFrom + 366 * 86400.0;

void BM_EventsWindowInProcess(benchmark::State& state)
{
    const QStringList calendars = fixture().calendars;
    // Warm: the files are parsed by an unmeasured first query, as in a service that answered before.
    qxeventkitxpc::eventsFromDateToDateForCalendars(kFrom, kTo, calendars);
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

// The first query after every file changed: everything is parsed again, and the reply written as
// the service writes it.
void BM_EventsWindowFirstQuery(benchmark::State& state)
{
    const QStringList calendars = fixture().calendars;
    for (auto _ : state) {
        platform::IcsDocumentCache::clear();
        benchmark::DoNotOptimize(
            qxeventkitxpc::replyFromDateToDateForCalendars(kFrom, kTo, calendars).size());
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

// One query through the service (started by the client when it is not running).
platform::ServiceClient::Result ask(
    platform::ServiceClient& client, const QStringList& calendars, double to = kTo)
{
    std::optional<platform::ServiceClient::Result> result;
    QEventLoop loop;
    client.call(QString::fromLatin1(qxeventkitxpc::kEventsOperation),
        { kFrom, to, QVariant(calendars).toList() }, [&](const auto& r) {
            result = r;
            loop.quit();
        });
    if (!result)
        loop.exec();
    return *result;
}

// Ends the service and waits until it is gone, so that the next query starts a fresh one.
void stopService(platform::ServiceClient& client)
{
    const qint64 pid = servicePid();
    client.send(QString::fromLatin1(qxeventkitxpc::kCloseOperation));
    client.close();
    for (int i = 0; i < 500 && pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); ++i)
        ::usleep(10000);
}

platform::ServiceClient makeClient()
{
    return platform::ServiceClient(QString::fromLatin1(qxeventkitxpc::kServiceName),
        QString::fromLatin1(qxeventkitxpc::kExecutableName));
}

// A line of /proc/PID/status in MiB ("VmHWM", "VmRSS").
double serviceMemoryMiB(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void BM_EventsWindowThroughService(benchmark::State& state)
{
    const QStringList calendars = fixture().calendars;
    platform::ServiceClient client = makeClient();
    const platform::ServiceClient::Result first = ask(client, calendars); // starts the service unmeasured
    if (!first.ok()) {
        qWarning("status %d: %s", int(first.status), qPrintable(first.message));
        state.SkipWithError("the event service did not answer");
        return;
    }
    const qint64 service = servicePid();
    const double cpuBefore = processCpuMs(service);
    qsizetype count = 0;
    for (auto _ : state)
        count = ask(client, calendars).value.toList().size();
    state.counters["occurrences"] = double(count);
    // The service's own processor time per answer (the CPU column is the client's).
    if (service > 0) {
        state.counters["service_cpu_ms"] = (processCpuMs(service) - cpuBefore) / double(state.iterations());
        state.counters["service_peak_MiB"] = serviceMemoryMiB(service, "VmHWM");
    }
    stopService(client);
}
BENCHMARK(BM_EventsWindowThroughService)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first query the program makes: the service is started by it and parses every file.
void BM_EventsWindowFirstQueryAfterStart(benchmark::State& state)
{
    const QStringList calendars = fixture().calendars;
    for (auto _ : state) {
        platform::ServiceClient client = makeClient();
        const bool ok = ask(client, calendars).ok();
        state.PauseTiming();
        stopService(client);
        if (!ok) {
            state.SkipWithError("the event service did not answer");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EventsWindowFirstQueryAfterStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// Damaged and hostile files in a second calendar folder beside the 20 calendars: truncated, 50 MB,
// 10,000 daily rules sharing one UID, a secondly rule with a huge count, a link out of the folder,
// a FIFO and invalid UTF-8. Each iteration is a fresh service, so its peak memory is the query's.
void BM_EventsWindowWithHostileFiles(benchmark::State& state)
{
    fixture(); // the 20 calendars, and the consent to read them
    QTemporaryDir hostile;
    const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    const QByteArray daily = "RRULE:FREQ=DAILY\r\nSUMMARY:Same\r\nEND:VEVENT\r\n";
    QByteArray sameUid = head;
    for (int i = 0; i < 10000; ++i)
        sameUid += "BEGIN:VEVENT\r\nUID:same\r\nDTSTART:20240101T"
            + QTime(0, 0).addSecs(i).toString(QStringLiteral("HHmmss")).toLatin1() + "Z\r\n" + daily;
    write(hostile.filePath(QStringLiteral("same-uid.ics")), sameUid);
    QByteArray big = head;
    const QByteArray filler = "BEGIN:VEVENT\r\nUID:f\r\nDTSTART:20240301T100000Z\r\nDESCRIPTION:"
        + QByteArray(900, 'x') + "\r\nEND:VEVENT\r\n";
    while (big.size() < 50 * 1024 * 1024)
        big += filler;
    write(hostile.filePath(QStringLiteral("big.ics")), big);
    write(hostile.filePath(QStringLiteral("truncated.ics")), sameUid.left(sameUid.size() / 2));
    write(hostile.filePath(QStringLiteral("secondly.ics")),
        head
            + "BEGIN:VEVENT\r\nUID:s\r\nDTSTART:20240301T100000Z\r\nRRULE:FREQ=SECONDLY;COUNT=2000000000\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    write(hostile.filePath(QStringLiteral("latin1.ics")),
        head + "BEGIN:VEVENT\r\nUID:l\r\nDTSTART:20240301T100000Z\r\nSUMMARY:Caf\xE9\r\nEND:VEVENT\r\n");
    QFile::link(QStringLiteral("/etc/passwd"), hostile.filePath(QStringLiteral("outside.ics")));
    ::mkfifo(QFile::encodeName(hostile.filePath(QStringLiteral("fifo.ics"))).constData(), 0600);
    platform::CalendarStoreSettings::setSourcePaths({ hostile.path() });

    QStringList calendars;
    const platform::CalendarStore store;
    for (const auto& info : store.calendars())
        calendars << info.identifier;
    double slowest = 0;
    double peak = 0;
    qsizetype count = 0;
    for (auto _ : state) {
        platform::ServiceClient client = makeClient();
        const platform::ServiceClient::Result first = ask(client, calendars);
        QElapsedTimer timer;
        timer.start();
        const platform::ServiceClient::Result again = ask(client, calendars);
        slowest = std::max(slowest, double(timer.elapsed()));
        state.PauseTiming();
        count = again.value.toList().size();
        peak = std::max(peak, serviceMemoryMiB(servicePid(), "VmHWM"));
        stopService(client);
        if (!first.ok() || !again.ok()) {
            state.SkipWithError("the event service did not answer");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["calendars"] = double(calendars.size());
    state.counters["occurrences"] = double(count);
    state.counters["slowest_warm_ms"] = slowest;
    state.counters["service_peak_MiB"] = peak;
    platform::CalendarStoreSettings::setSourcePaths({});
}
// The measured time is a fresh service's first query plus a second one.
BENCHMARK(BM_EventsWindowWithHostileFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A folder synced from a calendar server: an account of 20 collections, 2,500 files of one event
// each (a weekly series and a moved instance of it, 5,000 VEVENTs), every file carrying the
// VTIMEZONE of its zone; beside it the same events without the VTIMEZONEs, read through the
// system's zones. Each shape is answered by a freshly started service; the first answer's time,
// the service's processor time and its peak memory are printed for both, with their ratio.
const char* const kBerlin = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nX-LIC-LOCATION:Europe/Berlin\r\n"
                            "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
                            "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                            "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
                            "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                            "END:VTIMEZONE\r\n";
const char* const kNewYork = "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nX-LIC-LOCATION:America/New_York\r\n"
                             "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
                             "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
                             "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\n"
                             "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"
                             "END:VTIMEZONE\r\n";

// The account folder of one shape, and the identifiers of its calendars once it is a source.
QString writeSyncedAccount(const QString& root, bool withZones)
{
    const QString account = root + (withZones ? QStringLiteral("/synced") : QStringLiteral("/plain"));
    std::mt19937 random(11);
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss");
    for (int c = 0; c < kCalendars; ++c) {
        const QString collection = account + QStringLiteral("/collection-%1").arg(c);
        QDir().mkpath(collection);
        write(collection + QStringLiteral("/displayname"), QStringLiteral("Synced %1\n").arg(c).toUtf8());
        const QByteArray tzid = c % 2 ? "America/New_York" : "Europe/Berlin";
        for (int e = 0; e < 2 * kEventsPerCalendar / 4; ++e) {
            const QDateTime start = kYearStart.addSecs(qint64(random() % (300 * 24)) * 3600);
            const QString uid = QStringLiteral("%1-%2@synced").arg(c).arg(e);
            const auto zoned = [&](const char* name, const QDateTime& time) {
                return QByteArray(name) + ";TZID=" + tzid + ":" + time.toString(format).toLatin1() + "\r\n";
            };
            QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zonavia//Bench//EN\r\n";
            if (withZones)
                text += c % 2 ? kNewYork : kBerlin;
            text += "BEGIN:VEVENT\r\nUID:" + uid.toUtf8() + "\r\nDTSTAMP:20240101T000000Z\r\n"
                + zoned("DTSTART", start) + zoned("DTEND", start.addSecs(3600))
                + "RRULE:FREQ=WEEKLY;COUNT=6\r\nSUMMARY:Synced " + uid.toUtf8() + "\r\nEND:VEVENT\r\n";
            text += "BEGIN:VEVENT\r\nUID:" + uid.toUtf8() + "\r\nDTSTAMP:20240101T000000Z\r\n"
                + zoned("RECURRENCE-ID", start.addDays(14)) + zoned("DTSTART", start.addDays(14).addSecs(7200))
                + zoned("DTEND", start.addDays(14).addSecs(10800)) + "SUMMARY:Moved " + uid.toUtf8()
                + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
            write(collection + QStringLiteral("/%1.ics").arg(uid), text);
        }
    }
    return account;
}

void BM_EventsWindowSyncedFirstAnswer(benchmark::State& state)
{
    fixture(); // private folders, and the consent
    QTemporaryDir root;
    const QString shapes[] = { writeSyncedAccount(root.path(), false), writeSyncedAccount(root.path(), true) };
    platform::CalendarStoreSettings::setSourcePaths({ shapes[0], shapes[1] });
    QStringList calendars[2];
    {
        const platform::CalendarStore store;
        for (const auto& info : store.calendars()) {
            for (int shape = 0; shape < 2; ++shape) {
                if (info.path.startsWith(shapes[shape] + QLatin1Char('/')))
                    calendars[shape] << info.identifier;
            }
        }
    }
    double wallMs[2] = { 0, 0 };
    double cpuMs[2] = { 0, 0 };
    double peakMiB[2] = { 0, 0 };
    qsizetype counts[2] = { 0, 0 };
    for (auto _ : state) {
        // Side by side: each shape once per iteration, the faster figure of the run kept.
        for (int shape = 0; shape < 2; ++shape) {
            platform::ServiceClient client = makeClient();
            QElapsedTimer timer;
            timer.start();
            const platform::ServiceClient::Result result = ask(client, calendars[shape]);
            const double elapsed = double(timer.nsecsElapsed()) / 1e6;
            state.PauseTiming();
            const qint64 service = servicePid();
            const double cpu = processCpuMs(service);
            const double peak = serviceMemoryMiB(service, "VmHWM");
            counts[shape] = result.value.toList().size();
            stopService(client);
            if (!result.ok()) {
                state.SkipWithError("the event service did not answer");
                return;
            }
            wallMs[shape] = wallMs[shape] == 0 ? elapsed : std::min(wallMs[shape], elapsed);
            cpuMs[shape] = cpuMs[shape] == 0 ? cpu : std::min(cpuMs[shape], cpu);
            peakMiB[shape] = std::max(peakMiB[shape], peak);
            state.ResumeTiming();
        }
    }
    state.counters["plain_ms"] = wallMs[0];
    state.counters["synced_ms"] = wallMs[1];
    state.counters["synced_to_plain"] = wallMs[1] / wallMs[0];
    state.counters["plain_cpu_ms"] = cpuMs[0];
    state.counters["synced_cpu_ms"] = cpuMs[1];
    state.counters["synced_peak_MiB"] = peakMiB[1];
    state.counters["occurrences"] = double(counts[1]);
    std::printf("synced folder, first answer of a fresh service: plain %.0f ms (service cpu %.0f ms, peak "
                "%.1f MiB), with VTIMEZONEs %.0f ms (service cpu %.0f ms, peak %.1f MiB), ratio %.2f; "
                "%lld and %lld occurrences\n",
        wallMs[0], cpuMs[0], peakMiB[0], wallMs[1], cpuMs[1], peakMiB[1], wallMs[1] / wallMs[0],
        (long long)counts[0], (long long)counts[1]);
    platform::CalendarStoreSettings::setSourcePaths({});
}
BENCHMARK(BM_EventsWindowSyncedFirstAnswer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A large synced folder: one collection of 5,000 and of 50,000 files of one event each (every
// fifth a weekly series), asked for 30 days by a freshly started service: once to read the files,
// then again as the views ask every few minutes. The later query's time (median of five) and the
// service's private memory after it are printed for both sizes, with the ratio of the times; the
// goal is at most 12 times for ten times the files, and no more memory than reading them took.
double servicePrivateMiB(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (pid <= 0 || !rollup.open(QIODevice::ReadOnly))
        return 0;
    double kib = 0;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            kib += line.mid(14).trimmed().split(' ').first().toDouble();
    }
    return kib / 1024.0;
}

QString writeLargeCollection(const QString& root, int files)
{
    const QString collection = root + QStringLiteral("/large-%1").arg(files);
    QDir().mkpath(collection);
    write(collection + QStringLiteral("/displayname"), QByteArray("Large\n"));
    std::mt19937 random(13);
    const QByteArray header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zonavia//Bench//EN\r\n";
    for (int e = 0; e < files; ++e)
        write(collection + QStringLiteral("/%1.ics").arg(e), header + vevent(random, 0, e) + "END:VCALENDAR\r\n");
    return collection;
}

void BM_EventsWindowLargeFolderLaterQuery(benchmark::State& state)
{
    fixture(); // private folders, and the consent
    constexpr int kSizes[] = { 5000, 50000 };
    QTemporaryDir root;
    QString folders[2];
    for (int size = 0; size < 2; ++size)
        folders[size] = writeLargeCollection(root.path(), kSizes[size]);
    const double to = kFrom + 30 * 86400.0;
    std::vector<double> laterMs[2];
    std::vector<double> privateMiB[2];
    qsizetype counts[2] = { 0, 0 };
    for (auto _ : state) {
        for (int size = 0; size < 2; ++size) {
            platform::CalendarStoreSettings::setSourcePaths({ folders[size] });
            QStringList calendars;
            const platform::CalendarStore store;
            for (const auto& info : store.calendars()) {
                if (info.path == QFileInfo(folders[size]).canonicalFilePath())
                    calendars << info.identifier;
            }
            platform::ServiceClient client = makeClient();
            if (!ask(client, calendars, to).ok()) {
                state.SkipWithError("the event service did not answer");
                return;
            }
            std::vector<double> times;
            for (int i = 0; i < 5; ++i) {
                QElapsedTimer timer;
                timer.start();
                const platform::ServiceClient::Result result = ask(client, calendars, to);
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
                counts[size] = result.value.toList().size();
            }
            std::sort(times.begin(), times.end());
            laterMs[size].push_back(times[2]);
            privateMiB[size].push_back(servicePrivateMiB(servicePid()));
            stopService(client);
        }
    }
    const auto spread = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return QStringLiteral("%1/%2/%3")
            .arg(values.front(), 0, 'f', 1)
            .arg(values[values.size() / 2], 0, 'f', 1)
            .arg(values.back(), 0, 'f', 1);
    };
    std::vector<double> ratios;
    for (size_t i = 0; i < laterMs[0].size(); ++i)
        ratios.push_back(laterMs[1][i] / laterMs[0][i]);
    state.counters["later_5000_ms"] = laterMs[0].back();
    state.counters["later_50000_ms"] = laterMs[1].back();
    std::printf("large folder, later 30-day query (min/median/max): 5,000 files %s ms, 50,000 files %s ms, "
                "ratio %s (goal at most 12); service private memory %s MiB and %s MiB (goal at most 119 MiB "
                "at 50,000); %lld and %lld occurrences\n",
        qPrintable(spread(laterMs[0])), qPrintable(spread(laterMs[1])), qPrintable(spread(ratios)),
        qPrintable(spread(privateMiB[0])), qPrintable(spread(privateMiB[1])), (long long)counts[0],
        (long long)counts[1]);
    platform::CalendarStoreSettings::setSourcePaths({});
}
BENCHMARK(BM_EventsWindowLargeFolderLaterQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The heap as the event service sets it up (services/eventkit/main.cpp), so that the in-process
    // figures measure the service's own work rather than memory handed back and faulted in again.
    ::mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    return runBenchmarks<QCoreApplication>(argc, argv);
}
