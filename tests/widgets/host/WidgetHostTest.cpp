#include "platform/widgetkit/WidgetInstanceStore.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QVariantList cities(const QStringList& keys)
{
    QVariantList list;
    for (const auto& key : keys)
        list.append(QVariantMap { { "identifier", key }, { "displayString", key } });
    return list;
}

bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Ends a started process when the test ends, however it ends.
struct ProcessGuard {
    QProcess& process;
    ~ProcessGuard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000))
                process.kill();
            process.waitForFinished(1000);
        }
    }
};

} // namespace

// Starts zonavia-widgets on a private X server with one widget of each clock kind and takes a
// screenshot (kept as zonavia-widgets-screenshot.png in the working folder).
TEST(ZonaviaWidgets, ShowsTheStoredWidgetsOnTheDesktop)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString import = QStandardPaths::findExecutable("import");
    if (xvfb.isEmpty() || import.isEmpty())
        GTEST_SKIP() << "needs Xvfb and ImageMagick's import";

    const QList<WidgetInstance> instances {
        { "classic", "com.korvane.zv.classicclocks", WidgetFamily::Medium,
            { { "clock", cities({ "Paris, France", "Tokyo, Japan" }) }, { "theme", 2 },
                { "complicationleft", 2 }, { "complicationright", 3 }, { "complicationbusinesshour", 2 } },
            { 20, 20 } },
        { "clocks", "com.korvane.zv.clocks", WidgetFamily::Large,
            { { "clock", cities({ "Paris, France", "Kolkata, India", "Lima, Peru" }) }, { "theme", 7 } },
            { 400, 20 } },
        { "mini", "com.korvane.zv.miniclocks", WidgetFamily::Medium,
            { { "miniclock",
                  cities({ "Paris, France", "Kolkata, India", "Lima, Peru", "Cairo, Egypt",
                      "Sydney, Australia" }) },
                { "theme", 8 } },
            { 20, 400 } },
    };
    ASSERT_TRUE(WidgetInstanceStore().save(instances));

    QProcess server;
    ProcessGuard serverGuard { server };
    server.start(xvfb, { "-displayfd", "1", "-screen", "0", "1024x768x24", "-br", "-nolisten", "tcp" });
    ASSERT_TRUE(server.waitForStarted(5000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return server.canReadLine(); }, 10000))
        << "the X server did not start";
    const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess host;
    ProcessGuard hostGuard { host };
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QCoreApplication::applicationDirPath() + "/../bin/zonavia-widgets", {});
    ASSERT_TRUE(host.waitForStarted(5000));

    QTemporaryDir folder;
    const QString shot = folder.filePath("screen.png");
    QImage screen;
    // The padding of each widget shows its theme: white, #D12E2C and #e1ccbe.
    auto widgetsShown = [&] {
        QProcess::execute(import, { "-display", display, "-window", "root", shot });
        screen = QImage(shot);
        return !screen.isNull() && near(screen.pixelColor(20 + 4, 20 + 79), QColor(255, 255, 255))
            && near(screen.pixelColor(400 + 4, 20 + 166), QColor(0xD1, 0x2E, 0x2C))
            && near(screen.pixelColor(20 + 4, 400 + 79), QColor(225, 204, 190));
    };
    const bool shown = zvtest::waitUntil(widgetsShown, 20000);
    if (!screen.isNull())
        screen.save("zonavia-widgets-screenshot.png");
    ASSERT_TRUE(shown) << "the widgets did not appear";
    EXPECT_EQ(host.state(), QProcess::Running);
    // Nothing is drawn where no widget stands.
    EXPECT_TRUE(near(screen.pixelColor(800, 600), QColor(0, 0, 0)));
    // The clocks widget draws three of its four tiles: the bottom-right quarter is plain theme.
    EXPECT_TRUE(near(screen.pixelColor(400 + 250, 20 + 250), QColor(0xD1, 0x2E, 0x2C)));
    // The mini-clocks widget shows four of the five cities: four tiles, lighter than the plate.
    for (QPoint tile : { QPoint(20 + 13, 400 + 40), QPoint(20 + 174, 400 + 40), QPoint(20 + 13, 400 + 118),
             QPoint(20 + 174, 400 + 118) })
        EXPECT_GT(screen.pixelColor(tile).lightness(), QColor(225, 204, 190).lightness())
            << tile.x() << "," << tile.y();
    // The host changed nothing in the stored list.
    EXPECT_EQ(WidgetInstanceStore().load().size(), 3);
}
