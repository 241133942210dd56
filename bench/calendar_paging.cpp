#include "bench/support/BenchMain.h"
// Paging the month calendar by one month inside a window that holds other views: the grid moves
// its nine columns and gives them new dates, and the window repaints only the calendar's region.
// Counters: whether every repaint, the calendar's own and its parent's behind it, stayed inside the
// calendar's rectangle (1), and how many paints per page reached a view other than the calendar's.
#include "app/calendar/KVCalendarObjectDates.h"
#include "app/calendar/KVCalendarView.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Counts paint events and the area they cover, split by whether they hit the calendar.
struct PaintWatch : QObject {
    QWidget* calendar = nullptr;
    int outside = 0;
    QRegion painted;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget != calendar && !calendar->isAncestorOf(widget))
                ++outside;
            else
                painted += static_cast<QPaintEvent*>(event)->region().translated(
                    widget->mapTo(widget->window(), QPoint()));
        }
        return false;
    }
};

struct Sibling : QWidget {
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkGray); }
};

void BM_PageOneMonth(benchmark::State& state)
{
    platform::ScopedLocaleAndTimeZone scoped(QStringLiteral("en_US"), QStringLiteral("UTC"));
    QXDateCalendarTimeZone::sharedInstance().localeCalendarTimeZoneDidChange();
    QWidget window;
    window.resize(320, 600);
    auto* calendar = new KVCalendarView(&window);
    calendar->setGeometry(20, 10, 280, 260);
    auto* clocks = new Sibling(&window);
    clocks->setGeometry(0, 280, 320, 320);
    calendar->initCustomControlIsLimitedToOneRow(false);
    window.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    PaintWatch watch;
    watch.calendar = calendar;
    qApp->installEventFilter(&watch);
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    const platform::Date base = *engine.roundDate(engine.todayDate());
    const platform::Date months[]
        = { *engine.dateByAddingUnitValueToDateOptions(platform::CalendarUnitMonth, 1, base), base };
    int pages = 0;
    for (auto _ : state) {
        calendar->goTodateFromTimer(months[pages % 2]);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ++pages;
    }
    qApp->removeEventFilter(&watch);
    state.counters["paints_of_other_views_per_page"] = double(watch.outside) / std::max(1, pages);
    const QRect bounds = watch.painted.boundingRect();
    state.counters["repaint_inside_calendar"]
        = QRect(calendar->mapTo(&window, QPoint()), calendar->size()).contains(bounds) ? 1 : 0;
}
BENCHMARK(BM_PageOneMonth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
