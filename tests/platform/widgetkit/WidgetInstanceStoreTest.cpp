#include "platform/widgetkit/WidgetInstanceStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(WidgetInstanceStore, KeepsInstancesInTheConfigFolder)
{
    EXPECT_EQ(WidgetInstanceStore::defaultPath(),
        qEnvironmentVariable("XDG_CONFIG_HOME") + "/zonavia/widgets.json");
    QTemporaryDir dir;
    WidgetInstanceStore store(dir.filePath(QStringLiteral("sub/widgets.json")));
    EXPECT_TRUE(store.load().isEmpty());
    const QList<WidgetInstance> instances {
        { "a", "com.korvane.zv.clocks", WidgetFamily::Large,
            { { "theme", 5 },
                { "clock", QVariantList { QVariantMap { { "identifier", "Paris, France" } } } } },
            { 10, 20 } },
        { "b", "com.korvane.zv.miniclocks", WidgetFamily::Small, {}, { -5, 0 } },
    };
    ASSERT_TRUE(store.save(instances));
    const auto loaded = store.load();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].family, WidgetFamily::Large);
    EXPECT_EQ(loaded[0].configuration.value("theme").toInt(), 5);
    EXPECT_EQ(loaded[0].configuration.value("clock").toList().value(0).toMap().value("identifier"),
        "Paris, France");
    EXPECT_EQ(loaded[1].position, QPoint(-5, 0));
    // No temporary file is left next to it.
    EXPECT_EQ(QDir(dir.filePath("sub")).entryList(QDir::Files), QStringList { "widgets.json" });
}

TEST(WidgetInstanceStore, DamagedFilesAndUnknownEntriesGiveWhatIsUsable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("widgets.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"({"widgets":[{"id":"x","kind":"k","family":"huge"},{"id":"y","kind":"k","family":"medium"},7]})");
    file.close();
    const auto loaded = WidgetInstanceStore(path).load();
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].identifier, "y");

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"widgets\":[{\"id\":");
    file.close();
    EXPECT_TRUE(WidgetInstanceStore(path).load().isEmpty());
}
