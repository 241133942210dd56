/*
 * Saves lists of widget instances as JSON, reads them back, and gives the store files it cannot
 * use. Where load() answers the list alone, read() adds a status and the path of a file that was
 * moved aside. The files lie in temporary folders that vanish with each test, so the user's own
 * widgets are not touched.
 */
#include "platform/widgetkit/WidgetInstanceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(WidgetInstanceStore, KeepsInstancesInTheConfigFolder)
{
    // The expected path is built from XDG_CONFIG_HOME as the process sees it, so the test run has
    // to set that variable.
    EXPECT_EQ(WidgetInstanceStore::defaultPath(),
        qEnvironmentVariable("XDG_CONFIG_HOME") + "/zonavia/widgets.json");
    QTemporaryDir dir;
    // The folder "sub" does not exist yet: loading from it gives an empty list, and saving has to
    // create it.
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
    // Of the three entries the first has an unknown family and the last is not an object; both are
    // dropped without losing the one between them. That one is kept although it names neither a
    // configuration nor a position.
    const auto loaded = WidgetInstanceStore(path).load();
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].identifier, "y");

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Text that breaks off cannot be parsed at all, so the result is an empty list.
    file.write("{\"widgets\":[{\"id\":");
    file.close();
    EXPECT_TRUE(WidgetInstanceStore(path).load().isEmpty());
}

// A file the reader cannot use is moved aside whole, so the first save after it cannot write over
// the user's widgets; one that can be neither read nor moved is reported unusable.
TEST(WidgetInstanceStore, DamagedFilesAreKeptAsideAndNeverSavedOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("widgets.json");
    struct Case {
        const char* what;
        QByteArray contents;
        WidgetInstanceStore::Status status;
    } cases[] = {
        { "cut short", "{\"widgets\":[{\"id\":\"a\",\"kind\":\"k\",\"family\":\"small\"},{\"id\":",
            WidgetInstanceStore::Status::DamagedKeptAside },
        { "not an object", "[1,2,3]", WidgetInstanceStore::Status::DamagedKeptAside },
        { "larger than the cap", "{\"widgets\":[]}", WidgetInstanceStore::Status::DamagedKeptAside },
        { "a folder in its place", {}, WidgetInstanceStore::Status::Unusable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, so whatever the last one left, a copy moved aside included, is
        // cleared first. QFile::remove fails on a folder, and then the folder is removed with its
        // contents.
        for (const QString& entry : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFile::remove(dir.filePath(entry)) || QDir(dir.filePath(entry)).removeRecursively();
        if (c.status == WidgetInstanceStore::Status::Unusable) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            // The file is closed when this scope ends, which puts its contents on disk before the
            // store reads it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
            // Padded with a hole past the cap: valid text followed by more than the reader takes.
            if (QByteArray(c.what) == "larger than the cap")
                ASSERT_TRUE(file.resize(WidgetInstanceStore::kMaximumFileSize + 1));
        }
        const WidgetInstanceStore store(path);
        const auto loaded = store.read();
        EXPECT_EQ(loaded.status, c.status);
        EXPECT_TRUE(loaded.instances.isEmpty());
        if (c.status == WidgetInstanceStore::Status::DamagedKeptAside) {
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_TRUE(loaded.damagedCopy.startsWith(path + ".damaged-"));
            QFile copy(loaded.damagedCopy);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            // Only as many bytes as were written are compared, since the oversized file goes on
            // with padding after them.
            EXPECT_EQ(copy.read(c.contents.size()), c.contents);
        } else {
            EXPECT_TRUE(QFileInfo(path).isDir());
        }
    }
}

// Whatever the writer writes reads back: compact, private to the user, and read in full even for
// more widgets than a desktop holds.
TEST(WidgetInstanceStore, WritesCompactPrivateFilesThatReadBack)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("zonavia");
    const WidgetInstanceStore store(folder + "/widgets.json");
    QList<WidgetInstance> many;
    const QVariantList paris { QVariantMap { { "identifier", "Paris, France" }, { "displayString", "Paris, France" } } };
    // The number in each identifier and position keeps the entries distinct, and the file becomes
    // large enough to show that the store's own output stays below the size it accepts when
    // reading.
    for (int i = 0; i < 10201; ++i)
        many.append({ QString::number(i), "com.korvane.zv.clocks", WidgetFamily::Small,
            { { "clock", paris }, { "theme", 5 } }, { i, i } });
    ASSERT_TRUE(store.save(many));
    QFile file(store.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains('\n'));
    // Qt gives each class of users one hexadecimal digit, with others in the lowest and the group
    // in the next, so this mask covers both.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0); // no group or other bits
    // For a file the current user owns, Qt reports the rights twice, as those of the owner and as
    // those of the user, so reading and writing appear as four flags.
    EXPECT_EQ(QFile::permissions(store.path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const auto loaded = store.read();
    EXPECT_EQ(loaded.status, WidgetInstanceStore::Status::Read);
    EXPECT_EQ(loaded.instances.size(), many.size());
}
