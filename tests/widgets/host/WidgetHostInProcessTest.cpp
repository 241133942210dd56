#include "platform/core/Clock.h"
#include "platform/core/SystemEvents.h"
#include "platform/ui/notifications/UserNotificationCenter.h"
#include "platform/widgetkit/WidgetInstanceStore.h"
#include "widgets/host/WidgetConfigurationDialog.h"
#include "widgets/host/WidgetGallery.h"
#include "widgets/host/WidgetHost.h"
#include "widgets/host/WidgetImageCache.h"
#include "widgets/host/WidgetWindow.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;
using widgethost::WidgetWindow;

namespace {

class WidgetHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QVariantList paris { QVariantMap {
            { "identifier", "Paris, France" }, { "displayString", "Paris, France" } } };
        ASSERT_TRUE(WidgetInstanceStore().save({
            { "one", "com.korvane.zv.clocks", WidgetFamily::Small, { { "clock", paris }, { "theme", 5 } },
                { 30, 40 } },
            { "two", "com.korvane.zv.miniclocks", WidgetFamily::Small,
                { { "miniclock", paris + paris + paris }, { "theme", 2 } }, { 300, 40 } },
            { "gone", "com.example.missing", WidgetFamily::Large, {}, { 0, 0 } },
        }));
    }
    void TearDown() override { QFile::remove(WidgetInstanceStore::defaultPath()); }

    ScopedFakeClock clock { Date(1772446500) };
};

} // namespace

TEST_F(WidgetHostTest, ReloadsOnSystemChangesButNotSoonerThanTheMinimum)
{
    widgethost::WidgetHost host;
    ASSERT_EQ(host.start(), 2); // the widget without a plug-in is not shown
    WidgetWindow* window = host.windows().first();
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->renders() == 1; }));
    EXPECT_EQ(window->timelineRequests(), 1);

    auto& events = SystemEvents::sharedInstance();
    events.simulate(SystemEvents::Event::ClockChange);
    EXPECT_EQ(window->timelineRequests(), 1); // asked a moment ago: waits for the minimum interval
    clock.clock.advance(6);
    for (auto event : { SystemEvents::Event::TimeZoneChange, SystemEvents::Event::LocaleChange,
             SystemEvents::Event::DidWake }) {
        const int before = window->timelineRequests();
        events.simulate(event);
        EXPECT_EQ(window->timelineRequests(), before + 1);
        clock.clock.advance(6);
    }
    EXPECT_GE(window->renders(), 4);
}

TEST_F(WidgetHostTest, RemembersWhereAWidgetWasDraggedAndKeepsUnknownWidgets)
{
    widgethost::WidgetHost host;
    ASSERT_EQ(host.start(), 2);
    WidgetWindow* window = host.windows().first();
    EXPECT_EQ(window->pos(), QPoint(30, 40));
    // The mini-clocks configuration was cut to what the small size shows.
    EXPECT_EQ(host.windows().last()->instance().configuration.value("miniclock").toList().size(), 2);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnBottomHint);

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 30), window->mapToGlobal(QPointF(60, 30)), Qt::NoButton,
        Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &move);
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(QCursor::pos()));
    const auto stored = WidgetInstanceStore().load();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].kind, "com.example.missing");
    bool found = false;
    for (const auto& instance : stored) {
        if (instance.identifier == "one") {
            found = true;
            EXPECT_EQ(instance.position, QPoint(80, 60));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(WidgetHostTest, ARemovedWidgetLeavesTheDesktopAndTheList)
{
    widgethost::WidgetHost host;
    ASSERT_EQ(host.start(), 2);
    QPointer<WidgetWindow> window = host.windows().first();
    emit window->removeRequested("one");
    EXPECT_EQ(host.windows().size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    QStringList left;
    for (const auto& instance : WidgetInstanceStore().load())
        left.append(instance.identifier);
    EXPECT_EQ(left, QStringList({ "gone", "two" }));
}

// A damaged widgets file: the host starts empty, keeps the file as a copy that later saves leave
// alone, and tells the user where it is.
TEST_F(WidgetHostTest, ADamagedFileIsKeptAndTheUserIsTold)
{
    const QString path = WidgetInstanceStore::defaultPath();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"widgets\":[{\"id\":\"one\",");
    }
    UserNotificationCenter::shared().resetForTesting();
    widgethost::WidgetHost host;
    EXPECT_EQ(host.start(), 0);
    EXPECT_TRUE(UserNotificationCenter::shared().deliveredIdentifiers().contains(
        QStringLiteral("com.korvane.zonavia.widgets.file")));
    const QStringList copies = QDir(QFileInfo(path).path()).entryList({ QStringLiteral("widgets.json.damaged-*") });
    ASSERT_EQ(copies.size(), 1);
    // A later save writes a new file; the copy keeps the user's bytes.
    ASSERT_TRUE(WidgetInstanceStore().save({}));
    QFile copy(QFileInfo(path).path() + QLatin1Char('/') + copies.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("{\"widgets\":[{\"id\":\"one\","));
    copy.remove();
    UserNotificationCenter::shared().resetForTesting();
}

// A widget left where no screen is any more, even at the ends of the integer range, comes back
// wholly onto the screen.
TEST_F(WidgetHostTest, WidgetsOffEveryScreenComeBack)
{
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const QPoint positions[] = { { 90000, -90000 }, { most, most }, { least, least }, { most, 10 }, { -30, 20 } };
    QList<WidgetInstance> far;
    for (const QPoint& position : positions)
        far.append({ QString::number(far.size()), "com.korvane.zv.clocks", WidgetFamily::Small, {}, position });
    ASSERT_TRUE(WidgetInstanceStore().save(far));
    widgethost::WidgetHost host;
    ASSERT_EQ(host.start(), int(std::size(positions)));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (WidgetWindow* window : host.windows()) {
        SCOPED_TRACE(window->instance().identifier.toStdString());
        EXPECT_TRUE(screen.contains(QRect(window->instance().position, window->size())));
        EXPECT_EQ(window->pos(), window->instance().position);
    }
}

// Widgets that show the same thing at the same moment cost one drawing between them, however
// many there are, and each keeps the image of its latest moment only.
TEST_F(WidgetHostTest, WidgetsShowingTheSameMomentAreDrawnOnce)
{
    const QVariantList paris { QVariantMap { { "identifier", "Paris, France" }, { "displayString", "Paris, France" } } };
    QList<WidgetInstance> same;
    for (int i = 0; i < 24; ++i)
        same.append({ QString::number(i), "com.korvane.zv.clocks", WidgetFamily::Small,
            { { "clock", paris }, { "theme", 3 } }, { 30 + 10 * i, 40 } });
    ASSERT_TRUE(WidgetInstanceStore().save(same));
    widgethost::WidgetImageCache::shared().clear();
    const int before = widgethost::WidgetImageCache::shared().imagesDrawn();
    widgethost::WidgetHost host;
    ASSERT_EQ(host.start(), 24);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        const auto windows = host.windows();
        return std::all_of(windows.begin(), windows.end(), [](WidgetWindow* w) { return w->renders() == 1; });
    }));
    EXPECT_EQ(widgethost::WidgetImageCache::shared().imagesDrawn() - before, 1);

    // The next minute is drawn once too, and its image replaces the one before: a clock that has
    // shown many minutes keeps one image.
    for (int minute = 1; minute <= 3; ++minute) {
        clock.clock.advance(60);
        for (WidgetWindow* window : host.windows())
            window->tick();
        EXPECT_EQ(widgethost::WidgetImageCache::shared().imagesDrawn() - before, 1 + minute);
    }
    EXPECT_EQ(widgethost::WidgetImageCache::shared().imagesKept(), 1);
}

namespace {
// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};
} // namespace

// A clock widget's entries 20 and 40 seconds into a minute show the minute drawn already: the
// window neither wakes for them nor draws them; the next minute's entry is drawn and painted.
// The calendar's hourly entries are drawn, but one that looks as the one shown paints nothing.
TEST_F(WidgetHostTest, EntriesThatLookAsTheOneShownPaintNothing)
{
    WidgetInstanceStore().save({ { "clock", "com.korvane.zv.clocks", WidgetFamily::Small,
                                     { { "clock", QVariantList { QVariantMap { { "identifier", "Paris, France" },
                                                      { "displayString", "Paris, France" } } } } },
                                     { 30, 40 } },
        { "calendar", "com.korvane.zv.cal", WidgetFamily::Medium, {}, { 300, 40 } } });
    widgethost::WidgetHost host;
    ASSERT_EQ(host.start(), 2);
    WidgetWindow* clockWindow = host.windows().at(0);
    WidgetWindow* calendarWindow = host.windows().at(1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return clockWindow->renders() == 1 && calendarWindow->renders() == 1; }));
    QTest::qWait(50);
    PaintCounter clockPaints;
    PaintCounter calendarPaints;
    clockWindow->installEventFilter(&clockPaints);
    calendarWindow->installEventFilter(&calendarPaints);
    for (int i = 0; i < 2; ++i) {
        clock.clock.advance(20);
        clockWindow->tick();
    }
    QTest::qWait(50);
    EXPECT_EQ(clockWindow->renders(), 1);
    EXPECT_EQ(clockPaints.paints, 0);
    clock.clock.advance(20); // the next minute
    clockWindow->tick();
    ASSERT_TRUE(zvtest::waitUntil([&] { return clockPaints.paints > 0; }));
    EXPECT_EQ(clockWindow->renders(), 2);

    clock.clock.advance(3600); // the next hour of the same day
    calendarWindow->tick();
    QTest::qWait(50);
    EXPECT_EQ(calendarWindow->renders(), 2);
    EXPECT_EQ(calendarPaints.paints, 0);
}

// A widget window shows a picture; a screen reader reads its name and the texts in it.
TEST_F(WidgetHostTest, AScreenReaderReadsWhatAWidgetShows)
{
    widgethost::WidgetHost host;
    ASSERT_EQ(host.start(), 2);
    WidgetWindow* window = host.windows().first();
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->renders() >= 1; }));
    EXPECT_EQ(window->accessibleName(), window->windowTitle());
    EXPECT_TRUE(window->accessibleDescription().contains("Paris")) << window->accessibleDescription().toStdString();
}

// More widgets than any desktop shows: the first ones get windows, and saving keeps every one.
TEST_F(WidgetHostTest, WidgetsPastWhatADesktopShowsStayInTheFile)
{
    QList<WidgetInstance> many;
    for (int i = 0; i < widgethost::WidgetHost::kMaximumShownWidgets + 20; ++i)
        many.append({ QString::number(i), "com.korvane.zv.clocks", WidgetFamily::Small, {}, { 40, 40 } });
    ASSERT_TRUE(WidgetInstanceStore().save(many));
    widgethost::WidgetHost host;
    ASSERT_EQ(host.start(), widgethost::WidgetHost::kMaximumShownWidgets);
    emit host.windows().first()->removeRequested("0");
    EXPECT_EQ(WidgetInstanceStore().load().size(), many.size() - 1);
}

// A widget saved without a one-object choice shows the default: the dialog offers that default
// and keeps it on OK, and keeps a stored choice as stored.
TEST(WidgetConfigurationDialog, OffersTheDefaultOfAChoiceNeverMade)
{
    struct Handler final : IntentsHandler {
        QString intentName() const override { return "offset"; }
        QList<IntentParameter> parameters() const override
        {
            return { { "offset", "Offset", IntentParameter::Kind::ObjectList, {}, 0 } };
        }
        void provideOptions(const QString&, const IntentValues&,
            const std::function<void(const QList<IntentObject>&, const QString&)>& completion) const override
        {
            completion({ { "-1", "-1" }, { "0", "0" }, { "1", "1" } }, {});
        }
        QList<IntentObject> defaultObjects(const QString&, const IntentValues&) const override
        {
            return { { "0", "0" } };
        }
        int maximumCount(const QString&, WidgetFamily) const override { return 1; }
    } handler;
    const struct {
        IntentValues stored;
        QString chosen;
    } cases[] = {
        { {}, "0" },
        { { { "offset", QVariantList {} } }, "0" },
        { { { "offset", QVariantList { IntentObject { "1", "1" }.toVariant() } } }, "1" },
    };
    for (const auto& c : cases) {
        const widgethost::WidgetConfigurationDialog dialog(handler, c.stored, WidgetFamily::Small);
        const QVariantList offset = dialog.values().value("offset").toList();
        ASSERT_EQ(offset.size(), 1);
        EXPECT_EQ(IntentObject::fromVariant(offset.first()).identifier, c.chosen);
    }
}

// A small widget's preview in the gallery keeps its own size, pixel for pixel: the list shows every
// icon at the largest widget's size, and stretched it would blur.
TEST(WidgetGallery, APreviewIsShownAtItsWidgetsSize)
{
    for (const double scale : { 1.0, 2.0 }) {
        const QSize side = (QSizeF(WidgetMetrics::size(WidgetFamily::Small)) * scale).toSize();
        QImage preview(side, QImage::Format_ARGB32_Premultiplied);
        preview.fill(Qt::white);
        preview.setPixelColor(0, 0, Qt::red); // its first pixel
        preview.setDevicePixelRatio(scale);
        const QImage icon = widgethost::WidgetGallery::previewIcon(preview, scale).toImage();
        const QSize canvas = (QSizeF(WidgetMetrics::size(WidgetFamily::Large)) * scale).toSize();
        ASSERT_EQ(icon.size(), canvas) << scale;
        // The opaque part is the preview's own size, in the middle, its first pixel unchanged.
        QRect opaque;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (qAlpha(icon.pixel(x, y)) > 0)
                    opaque |= QRect(x, y, 1, 1);
        EXPECT_EQ(opaque.size(), side) << scale;
        EXPECT_LE((opaque.center() - QRect(QPoint(0, 0), canvas).center()).manhattanLength(), 1) << scale;
        EXPECT_EQ(icon.pixelColor(opaque.topLeft()), QColor(Qt::red)) << scale;
    }
}
