/*
 * Implements a per-user lock as an flock on a file in the runtime folder. tryLock() keeps the
 * descriptor open for as long as the lock is held, while isHeld() probes with a descriptor of its
 * own and closes it again. Both open the file through the same helper, which creates it when
 * missing.
 */
#include "platform/ipc/InstanceLock.h"

#include "platform/core/StandardPaths.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

bool isPlainName(const QString& name)
{
    // The name must stay a single path component, or the lock file could land outside the runtime
    // folder.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// Opens (creating) the lock file; -1 on failure.
int openLockFile(const QString& name)
{
    const QString path = InstanceLock::lockPath(name);
    if (path.isEmpty())
        return -1;
    // Without O_CLOEXEC a child program would inherit the descriptor and could keep the lock alive
    // after this process ends. O_NOFOLLOW makes a symbolic link at this path fail.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

} // namespace

InstanceLock::InstanceLock(const QString& name)
    : m_name(name)
{
}

InstanceLock::~InstanceLock()
{
    unlock();
}

QString InstanceLock::lockPath(const QString& name)
{
    if (!isPlainName(name))
        return QString();
    const QString folder = StandardPaths::runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool InstanceLock::tryLock()
{
    // A second descriptor would conflict with the lock this object already holds.
    if (m_fd >= 0)
        return true;
    const int fd = openLockFile(m_name);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

bool InstanceLock::isHeld(const QString& name)
{
    const int fd = openLockFile(name);
    if (fd < 0)
        return false;
    // flock locks belong to the open file description, so a fresh descriptor conflicts even with
    // a lock this same process holds.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace platform
