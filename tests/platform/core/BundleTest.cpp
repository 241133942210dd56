/*
 * Checks the folders that Bundle derives from its root, first for the running executable and then
 * for a temporary tree set in its place. The override outlives the call that sets it, so a test
 * that uses it has to restore the default.
 */
#include "platform/core/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Bundle;

namespace {

// Restores the default root on every way out of a test, including the early return of a failed
// ASSERT.
struct RootGuard {
    ~RootGuard() { Bundle::setRootForTesting(QString()); }
};

} // namespace

TEST(Bundle, BuildTreeIsTheParentOfTheExecutableFolder)
{
    // absolutePath() resolves the "/..", so an executable in /build/bin gives /build.
    const QString root = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    EXPECT_EQ(Bundle::resourceFolder(), root + QStringLiteral("/share/zonavia"));
    EXPECT_EQ(Bundle::pluginFolder(), root + QStringLiteral("/lib/zonavia/plugins"));
    EXPECT_EQ(Bundle::helperPath(QStringLiteral("helper")), root + QStringLiteral("/libexec/zonavia/helper"));
    EXPECT_EQ(Bundle::executableFolder(), QCoreApplication::applicationDirPath());
}

TEST(Bundle, ResourcesAreFoundUnderTheOverriddenRootAndMissingOnesAreEmpty)
{
    RootGuard guard;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("share/zonavia")));
    QFile file(root.filePath(QStringLiteral("share/zonavia/bundle-test-resource.plist")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Left empty, since a lookup needs the file to exist and not to hold anything.
    file.close();

    Bundle::setRootForTesting(root.path());
    EXPECT_EQ(Bundle::pathForResource(QStringLiteral("bundle-test-resource"), QStringLiteral("plist")),
        file.fileName());
    EXPECT_EQ(
        Bundle::pathForResource(QStringLiteral("bundle-test-resource.plist"), QString()), file.fileName());
    EXPECT_TRUE(
        Bundle::pathForResource(QStringLiteral("bundle-test-resource"), QStringLiteral("txt")).isEmpty());
    EXPECT_TRUE(Bundle::pathForResource(QString(), QStringLiteral("plist")).isEmpty());
    EXPECT_EQ(Bundle::executableFolder(), root.path() + QStringLiteral("/bin"));

    Bundle::setRootForTesting(QString());
    // The file exists in the temporary tree alone, so the default root must not find it.
    EXPECT_TRUE(
        Bundle::pathForResource(QStringLiteral("bundle-test-resource"), QStringLiteral("plist")).isEmpty());
}
