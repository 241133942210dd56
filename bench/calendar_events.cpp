#include "app/core/support/ZVNotices.h"
#include "bench/support/BenchMain.h"
// The calendar's work on 5,000 events: finding the meeting link of each (as the event views and
// the video-call actions do), and a fetch's reply bucketed by day through the event kit (the
// service's own query is measured by events_window). Targets: detection under 50 ms, fetch and
// bucketing under 100 ms.
#include "app/calendar/ExtraVideo.h"
#include "app/calendar/QXEventKit.h"
#include "app/calendar/QXFakeEventSource.h"
#include "app/core/time/QXDateCalendarTimeZone.h"

#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEvents = 5000;
constexpr double kStart = 1704067200; // 2024-01-01 UTC

// A working calendar: most events without a link, some with one in the location, the URL or an
// HTML note, the rest with ordinary prose.
QVariantList events()
{
    static const char* const links[]
        = { "https://meet.google.com/abc-defg-hij", "https://us02web.zoom.us/j/123456?pwd=x",
              "https://teams.microsoft.com/l/meetup-join/19%3ameeting_x%40thread.v2/0",
              "https://acme.webex.com/meet/jo", "https://whereby.com/team" };
    QVariantList list;
    for (int i = 0; i < kEvents; ++i) {
        const double start = kStart + (i % 270) * 86400.0 + (i % 10) * 3600.0;
        QVariantMap event { { "title", QStringLiteral("Event %1").arg(i) }, { "startDate", start },
            { "endDate", start + 3600 }, { "allDay", false }, { "location", "(null)" }, { "url", "(null)" },
            { "notes",
                QStringLiteral("Agenda: review the quarter, then questions. Dial-in details follow.") },
            { "sourceDescription", "Work (/home/user/.calendars/work)" } };
        switch (i % 8) {
        case 0:
            event["location"] = links[i % 5];
            break;
        case 1:
            event["url"] = links[(i + 1) % 5];
            break;
        case 2:
            event["notes"] = QStringLiteral("<p>Join: <a href=\"%1\">link</a></p>").arg(links[(i + 2) % 5]);
            break;
        default:
            break;
        }
        list.append(event);
    }
    return list;
}

void BM_MeetingLinksOf5000Events(benchmark::State& state)
{
    const QVariantList all = events();
    for (auto _ : state) {
        // As a refresh does: the user's lists read once, then every event.
        const MeetingLinkDetector detector;
        int found = 0;
        for (const QVariant& event : all)
            found += detector.findForEvent(event.toMap()).has_value();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_MeetingLinksOf5000Events)->Unit(benchmark::kMillisecond);

void BM_FetchAndBucket5000Events(benchmark::State& state)
{
    QXDateCalendarTimeZone::sharedInstance();
    auto source = std::make_unique<QXFakeEventSource>();
    QXEventSource::Calendar calendar;
    calendar.identifier = "work";
    calendar.title = "Work";
    calendar.sourceIdentifier = "work";
    source->calendarList = { calendar };
    source->events = events();
    QXEventKit kit(std::move(source));
    bool refreshed = false;
    QObject receiver;
    platform::NotificationCenter::defaultCenter().addObserver(&receiver, ZVNotices::needRefreshCalendarEvents,
        [&](const platform::Notification&) { refreshed = true; });
    for (auto _ : state) {
        refreshed = false;
        kit.forceCalendarEventsReload();
        kit.reloadEventsForCenteredDate(platform::Date(kStart + 135 * 86400.0));
        while (!refreshed)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        benchmark::DoNotOptimize(kit.requestedCalendarAndReminderEvents());
    }
}
BENCHMARK(BM_FetchAndBucket5000Events)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
