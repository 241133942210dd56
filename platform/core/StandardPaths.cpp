#include "platform/core/StandardPaths.h"

#include "platform/core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString kProgramFolder = QStringLiteral("zonavia");

QString ensureFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return QString();
    return path;
}

// Deletes everything inside the open folder without ever following a symbolic link: every entry
// is looked at through the folder's descriptor, and sub-folders are opened with O_NOFOLLOW.
void removeContentsAt(int dirFd)
{
    const int iterFd = ::dup(dirFd);
    if (iterFd < 0)
        return;
    DIR* dir = ::fdopendir(iterFd);
    if (!dir) {
        ::close(iterFd);
        return;
    }
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat st { };
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            const int childFd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (childFd >= 0) {
                removeContentsAt(childFd);
                ::close(childFd);
            }
            ::unlinkat(dirFd, name, AT_REMOVEDIR);
        } else {
            ::unlinkat(dirFd, name, 0);
        }
    }
    ::closedir(dir);
}

// Removes whatever stands at `path` (a link is removed, never followed); false when it stays.
bool removeEntry(const QByteArray& path)
{
    struct stat st { };
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.constData()) == 0;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    removeContentsAt(fd);
    ::close(fd);
    return ::rmdir(path.constData()) == 0;
}

bool isPrivateFolder(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// Makes `path` a folder that only we can enter. A real folder (not a link) of ours is kept, its
// mode set back to 0700 when it was opened up: it may hold a live lock or socket of another of
// our processes. A folder of another user is refused (false), e.g. in a shared /tmp; anything
// else standing there (a link, a file) is removed when we may.
bool ensurePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::mkdir(native.constData(), 0700) == 0) {
            // The umask may have taken bits away; set the mode on the folder we just made.
            const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                return false;
            const bool ok = ::fchmod(fd, 0700) == 0;
            ::close(fd);
            return ok;
        }
        if (errno != EEXIST)
            return false;
        struct stat st { };
        if (::lstat(native.constData(), &st) != 0)
            continue;
        if (isPrivateFolder(st))
            return true;
        if (S_ISDIR(st.st_mode) && st.st_uid != ::geteuid()) {
            Log::warning(QStringLiteral("The folder %1 belongs to another user; it is not used").arg(path));
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat opened { };
            // Checked again on the open folder, so a swap after lstat() cannot redirect the chmod.
            const bool repaired = fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_uid == ::geteuid()
                && opened.st_ino == st.st_ino && ::fchmod(fd, 0700) == 0;
            if (fd >= 0)
                ::close(fd);
            if (repaired)
                Log::info(QStringLiteral("The folder %1 was open to others; it is private again").arg(path));
            else
                Log::warning(QStringLiteral("The folder %1 cannot be made private; it is not used").arg(path));
            return repaired;
        }
        if (!removeEntry(native))
            return false;
    }
    return false;
}

} // namespace

QString StandardPaths::configFolder()
{
    // The settings are the user's own: a folder made here is private (one that exists keeps the
    // mode the user gave it).
    // The path is answered even when the folder cannot be made (an unwritable home), so that what
    // fails later names the real place.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString path = config + QLatin1Char('/') + kProgramFolder;
    if (QFileInfo::exists(path) || !ensureFolder(QFileInfo(path).absolutePath()).isEmpty())
        ::mkdir(QFile::encodeName(path).constData(), 0700);
    return path;
}

QString StandardPaths::groupContainer()
{
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1Char('/') + kProgramFolder + QStringLiteral("/group"));
}

QString StandardPaths::runtimeFolder()
{
    // The session's runtime folder when it is a real folder of ours that no one else may enter.
    // Without one, a folder of our own under the user's cache: the shared fallback Qt would make
    // in /tmp can be created first by another user.
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st { };
    if (!session.isEmpty() && ::lstat(QFile::encodeName(session).constData(), &st) == 0
        && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
        const QString path = session + QLatin1Char('/') + kProgramFolder;
        return ensurePrivateFolder(path) ? path : QString();
    }
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        return QString();
    const QString parent = cache + QLatin1Char('/') + kProgramFolder;
    if (!QDir().mkpath(parent))
        return QString();
    const QString path = parent + QStringLiteral("/runtime");
    return ensurePrivateFolder(path) ? path : QString();
}

QString StandardPaths::temporaryFolder()
{
    static QString fallback; // a fresh unique folder, used when our usual place is taken

    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = runtimeFolder();
        if (!runtime.isEmpty()) {
            const QString path = runtime + QStringLiteral("/tmp");
            if (ensurePrivateFolder(path))
                return path;
        }
    }

    const QString base = QDir::tempPath();
    const QString path = base + QStringLiteral("/zonavia-") + QString::number(::geteuid());
    if (ensurePrivateFolder(path))
        return path;

    struct stat st { };
    if (!fallback.isEmpty() && ::lstat(QFile::encodeName(fallback).constData(), &st) == 0
        && isPrivateFolder(st))
        return fallback;
    QByteArray templ = QFile::encodeName(path + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(templ.data()))
        return QString();
    fallback = QFile::decodeName(templ);
    return fallback;
}

void StandardPaths::clearTemporaryFolder()
{
    const QString path = temporaryFolder();
    if (path.isEmpty())
        return;
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    removeContentsAt(fd);
    ::close(fd);
}

} // namespace platform
