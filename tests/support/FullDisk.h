#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zvtest {

namespace detail {
inline bool writeText(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}
} // namespace detail

// Runs `body` in a child process in which `folder` is a small file system of its own that is
// already full, and answers the child's exit code (`body`'s answer), or -1 when this system gives
// a process no private mount namespace (the caller skips). The child must not touch the test
// framework: it reports through its exit code only.
inline int runOnAFullDisk(const QString& folder, const std::function<int()>& body)
{
    QDir().mkpath(folder);
    const QByteArray where = QFile::encodeName(folder);
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        if (::unshare(flags) != 0)
            ::_exit(111);
        if (uid != 0
            && (!detail::writeText("/proc/self/setgroups", "deny")
                || !detail::writeText("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
                || !detail::writeText("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1")))
            ::_exit(111);
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("zvfull", where.constData(), "tmpfs", 0, "size=256k,mode=0700") != 0)
            ::_exit(111);
        // Fills it up to the last block.
        const QByteArray filler = where + "/filler";
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) { }
        if (fd >= 0)
            ::close(fd);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status))
        return 200;
    return WEXITSTATUS(status) == 111 ? -1 : WEXITSTATUS(status);
}

} // namespace zvtest
