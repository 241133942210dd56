#include "platform/core/FileWatcher.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using platform::FileWatcher;

namespace {

int inotifyDescriptors()
{
    return zvtest::openDescriptors(QStringLiteral("inotify"));
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(FileWatcher, WatchersShareOneDescriptorAndEachHearsOnlyOfItsOwnPaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shared = dir.filePath(QStringLiteral("shared.txt"));
    const QString alone = dir.filePath(QStringLiteral("alone.txt"));
    write(shared, "1");
    write(alone, "1");

    // The thread's shared watcher may be there already, made for the system events.
    const int before = inotifyDescriptors();
    auto first = std::make_unique<FileWatcher>();
    EXPECT_TRUE(first->addPaths({ shared, alone }).isEmpty());
    const int one = inotifyDescriptors();
    EXPECT_LE(one, before + 1);
    FileWatcher second;
    FileWatcher folders;
    EXPECT_TRUE(second.addPath(shared));
    EXPECT_TRUE(folders.addPath(dir.path()));
    EXPECT_FALSE(second.addPath(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(inotifyDescriptors(), one);
    EXPECT_EQ(second.files(), QStringList { shared });
    EXPECT_EQ(folders.directories(), QStringList { dir.path() });
    EXPECT_TRUE(folders.files().isEmpty());

    QSignalSpy firstHeard(first.get(), &FileWatcher::fileChanged);
    QSignalSpy secondHeard(&second, &FileWatcher::fileChanged);
    QSignalSpy folderHeard(&folders, &FileWatcher::directoryChanged);

    // A write in place: both holders of the file hear of it, the other file's holder alone of
    // that one; the folder's content is the same.
    write(shared, "2");
    ASSERT_TRUE(zvtest::waitUntil([&] { return !firstHeard.isEmpty() && !secondHeard.isEmpty(); }));
    write(alone, "2");
    ASSERT_TRUE(zvtest::waitUntil([&] { return firstHeard.size() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(secondHeard.size(), 1);
    EXPECT_EQ(secondHeard.at(0).at(0).toString(), shared);
    EXPECT_TRUE(folderHeard.isEmpty());

    // One holder letting go, or going, leaves the other watching.
    first->removePaths({ shared });
    first.reset();
    secondHeard.clear();
    write(shared, "3");
    EXPECT_TRUE(zvtest::waitUntil([&] { return !secondHeard.isEmpty(); }));

    // A file replaced by a rename drops out of its holder, which can watch its successor.
    const QString next = dir.filePath(QStringLiteral("next.txt"));
    write(next, "4");
    ASSERT_TRUE(zvtest::waitUntil([&] { return !folderHeard.isEmpty(); }));
    secondHeard.clear();
    ASSERT_TRUE(QFile::remove(shared));
    ASSERT_TRUE(QFile::rename(next, shared));
    ASSERT_TRUE(zvtest::waitUntil([&] { return second.files().isEmpty(); }));
    EXPECT_FALSE(secondHeard.isEmpty());
    EXPECT_TRUE(second.addPath(shared));
    secondHeard.clear();
    write(shared, "5");
    EXPECT_TRUE(zvtest::waitUntil([&] { return !secondHeard.isEmpty(); }));
    EXPECT_EQ(inotifyDescriptors(), one);
}
