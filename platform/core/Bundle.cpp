#include "platform/core/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString& rootOverride()
{
    static QString root;
    return root;
}

QString runningExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists, ask the kernel where we run from.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

// The folder holding bin/, libexec/, lib/ and share/. The program lives in bin/ (test programs in
// tests/, one level below the build tree as well); the companions live in libexec/zonavia/.
QString root()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    QDir dir(runningExecutableFolder());
    if (dir.dirName() == QLatin1String("zonavia")
        && QFileInfo(dir.absolutePath()).path().endsWith(QLatin1String("/libexec")))
        dir.cdUp();
    dir.cdUp();
    return dir.absolutePath();
}

} // namespace

QString Bundle::resourceFolder()
{
    return root() + QStringLiteral("/share/zonavia");
}

QString Bundle::pluginFolder()
{
    return root() + QStringLiteral("/lib/zonavia/plugins");
}

QString Bundle::helperPath(const QString& name)
{
    return root() + QStringLiteral("/libexec/zonavia/") + name;
}

QString Bundle::executableFolder()
{
    if (!rootOverride().isEmpty())
        return rootOverride() + QStringLiteral("/bin");
    return runningExecutableFolder();
}

QString Bundle::pathForResource(const QString& name, const QString& type)
{
    if (name.isEmpty())
        return QString();
    QString path = resourceFolder() + QLatin1Char('/') + name;
    if (!type.isEmpty())
        path += QLatin1Char('.') + type;
    return QFileInfo::exists(path) ? path : QString();
}

void Bundle::setRootForTesting(const QString& root)
{
    rootOverride() = root.isEmpty() ? QString() : QDir(root).absolutePath();
}

} // namespace platform
