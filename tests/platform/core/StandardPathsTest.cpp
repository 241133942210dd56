/*
 * Checks where the program's folders are placed and who may enter them, by comparing the returned
 * paths with the XDG variables and reading mode bits back from disk. The lookups themselves make
 * and repair the folders, so the tests damage a folder or the environment and simply ask for the
 * path again. Environment and folders are shared by the whole process: a test that changes a
 * variable saves it first and puts it back before its final checks, so that a failed check leaves
 * nothing behind for the next test.
 */
#include "platform/core/StandardPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::StandardPaths;

namespace {

// Uses lstat, so a link is reported as a link and not as the folder it points to. A path that
// cannot be read gives 0, which fails both the directory test and the comparison with 0700.
mode_t modeOf(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// Creates the file or empties an existing one, and answers true only when its one byte was
// accepted. It does not make missing parent folders.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

TEST(StandardPaths, FoldersLiveInTheXdgDirectories)
{
    // The expected paths are built from the variables themselves, so these must be set before the
    // test runs: with XDG_CONFIG_HOME unset the expected path would be just /zonavia.
    EXPECT_EQ(
        StandardPaths::configFolder(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/zonavia"));
    EXPECT_EQ(StandardPaths::groupContainer(),
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/zonavia/group"));
    EXPECT_EQ(
        StandardPaths::runtimeFolder(), qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zonavia"));
    EXPECT_TRUE(QFileInfo(StandardPaths::configFolder()).isDir());
    EXPECT_TRUE(QFileInfo(StandardPaths::groupContainer()).isDir());
    // The mask 07777 keeps the set-id and sticky bits beside the permissions, so 01700 would fail
    // as surely as 0755.
    EXPECT_EQ(modeOf(StandardPaths::runtimeFolder()) & 07777, 0700u);
}

TEST(StandardPaths, TemporaryFolderIsPrivate)
{
    const QString tmp = StandardPaths::temporaryFolder();
    ASSERT_FALSE(tmp.isEmpty());
    EXPECT_TRUE(S_ISDIR(modeOf(tmp)));
    EXPECT_EQ(modeOf(tmp) & 07777, 0700u);
    // Asking again must give the same folder, not a fresh name for each call.
    EXPECT_EQ(StandardPaths::temporaryFolder(), tmp);
}

// Something in place of the folder (too open, a link to elsewhere, a plain file) is replaced by a
// private folder, and what the link pointed to is left alone.
TEST(StandardPaths, TemporaryFolderReplacesWhatIsNotOurPrivateFolder)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(touch(elsewhere.filePath(QStringLiteral("keep"))));

    const QString tmp = StandardPaths::temporaryFolder();
    struct Case {
        const char* what;
        // Does the damage and tells whether it worked; a case whose damage failed would otherwise
        // pass without testing anything.
        std::function<bool()> plant;
    } cases[] = {
        { "open mode", [&] { return ::chmod(QFile::encodeName(tmp).constData(), 0777) == 0; } },
        { "symlink", [&] { return QDir(tmp).removeRecursively() && QFile::link(elsewhere.path(), tmp); } },
        { "plain file", [&] { return QDir(tmp).removeRecursively() && touch(tmp); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(StandardPaths::temporaryFolder(), tmp);
        ASSERT_TRUE(c.plant());
        EXPECT_EQ(StandardPaths::temporaryFolder(), tmp);
        EXPECT_FALSE(QFileInfo(tmp).isSymLink());
        EXPECT_TRUE(S_ISDIR(modeOf(tmp)));
        EXPECT_EQ(modeOf(tmp) & 07777, 0700u);
        // Shows that the link itself was removed, and not the contents of the folder it led to.
        EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("keep"))));
    }
}

TEST(StandardPaths, ClearingDeletesOnlyTheContents)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ASSERT_TRUE(touch(outside.filePath(QStringLiteral("precious"))));

    const QString tmp = StandardPaths::temporaryFolder();
    QDir dir(tmp);
    ASSERT_TRUE(dir.mkpath(QStringLiteral("sub/deeper")));
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral("a"))));
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral(".hidden"))));
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral("sub/deeper/b"))));
    // Two links lead outside, one to a folder at the top and one to a file a level down, so a
    // deletion that follows links is caught at either depth.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("linkToDir"))));
    ASSERT_TRUE(QFile::link(
        outside.filePath(QStringLiteral("precious")), dir.filePath(QStringLiteral("sub/linkToFile"))));

    StandardPaths::clearTemporaryFolder();

    EXPECT_TRUE(QFileInfo(tmp).isDir());
    // Without Hidden and System the listing would pass over .hidden and broken links, and
    // leftovers would go unseen.
    EXPECT_TRUE(
        QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("precious"))));
    EXPECT_TRUE(QFileInfo::exists(outside.path()));
}

TEST(StandardPaths, TemporaryFolderWithoutRuntimeDirectoryIsUnderTmpdir)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString tmp = StandardPaths::temporaryFolder();
    qputenv("XDG_RUNTIME_DIR", runtime);
    // The added slash keeps a sibling from matching: with /tmp as the temporary path, /tmpfoo/x
    // does not count as being under it.
    EXPECT_TRUE(tmp.startsWith(QDir::tempPath() + QLatin1Char('/'))) << qPrintable(tmp);
    EXPECT_EQ(modeOf(tmp) & 07777, 0700u);
}

// The runtime folder holds the live instance lock and the hand-over socket: one opened up by
// mistake is made private again with everything in it, and without a session runtime folder of
// our own the program uses a private one under the user's cache, never a shared one.
TEST(StandardPaths, RuntimeFolderIsRepairedOrPrivateToUs)
{
    const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
    const QString cacheRuntime = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/zonavia/runtime");
    // QTemporaryDir makes its folder for the owner alone, so it has to be opened up before it can
    // play the shared session folder.
    QTemporaryDir openToAll;
    ASSERT_TRUE(openToAll.isValid());
    ::chmod(QFile::encodeName(openToAll.path()).constData(), 0777);
    struct Case {
        const char* what;
        std::function<void()> plant;
        QString expected;
    } cases[] = {
        { "our folder opened up",
            [&] {
                ::chmod(QFile::encodeName(StandardPaths::runtimeFolder()).constData(), 0755);
            },
            QString::fromLocal8Bit(session) + QStringLiteral("/zonavia") },
        { "no session runtime folder", [] { qunsetenv("XDG_RUNTIME_DIR"); }, cacheRuntime },
        { "a session runtime folder others may enter",
            [&] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(openToAll.path())); }, cacheRuntime },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the real session folder, since the one before may have removed or
        // redirected the variable.
        qputenv("XDG_RUNTIME_DIR", session);
        // The lock is made in the session's folder before the damage. In the first case that same
        // folder is repaired, so finding the lock afterwards shows that it was not deleted and
        // made anew.
        const QString lock = StandardPaths::runtimeFolder() + QStringLiteral("/live.lock");
        ASSERT_TRUE(touch(lock));
        c.plant();
        const QString folder = StandardPaths::runtimeFolder();
        qputenv("XDG_RUNTIME_DIR", session);
        EXPECT_EQ(folder, c.expected);
        EXPECT_TRUE(S_ISDIR(modeOf(folder)));
        EXPECT_EQ(modeOf(folder) & 07777, 0700u);
        EXPECT_TRUE(QFileInfo::exists(lock)) << "a live lock was deleted";
    }
    // The folder open to others must be passed over entirely, without even a subfolder made in it.
    EXPECT_FALSE(QFileInfo::exists(openToAll.filePath(QStringLiteral("zonavia"))));
}

// A home where nothing can be made: the path is still the real one, so that what fails names it.
TEST(StandardPaths, ConfigFolderIsNamedEvenWhenItCannotBeMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral("file"))));
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // The path runs through a regular file, so making the folder fails whatever the user's
    // permissions are, even for root.
    const QString impossible = dir.filePath(QStringLiteral("file/config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(impossible));
    const QString folder = StandardPaths::configFolder();
    qputenv("XDG_CONFIG_HOME", config);
    EXPECT_EQ(folder, impossible + QStringLiteral("/zonavia"));
}
