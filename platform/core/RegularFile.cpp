/*
 * Reads a file into memory under a size limit, and replaces a file as a whole. Both directions
 * work on raw descriptors, retry calls that a signal interrupted, and hand the errno back to the
 * caller. The reader checks the opened descriptor before taking bytes; the writer fills a
 * temporary file that takes the target's name only after every earlier step succeeded.
 */
#include "platform/core/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

RegularFile::Read RegularFile::read(const QString& path, qint64 limit)
{
    return read(QFile::encodeName(path), limit);
}

RegularFile::Read RegularFile::read(const QByteArray& encodedPath, qint64 limit)
{
    Read result;
    const auto failWith = [&result](int error) {
        result.error = error;
        result.failure = QString::fromLocal8Bit(strerror(error));
    };
    const int fd = ::open(encodedPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failWith(errno);
        return result;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        failWith(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.failure = QStringLiteral("it is not a regular file");
        result.notRegular = true;
    } else if (st.st_size > limit) {
        result.failure = QStringLiteral("it is larger than %1 bytes").arg(limit);
        result.tooLarge = true;
    } else {
        // Read to the end (a file may grow while it is read), never past the limit.
        result.bytes.resize(qsizetype(st.st_size) + 1);
        // The buffer has one byte more than the reported size, so a file that kept its size meets
        // its end without the buffer growing.
        qsizetype done = 0;
        while (result.failure.isEmpty()) {
            // A full buffer means the file grew: 101 bytes become 202, but at most limit + 1. That
            // one extra byte is what reveals a file over the limit.
            if (done == result.bytes.size())
                result.bytes.resize(qMin<qint64>(limit + 1, qint64(done) * 2));
            const ssize_t n = ::read(fd, result.bytes.data() + done, size_t(result.bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failWith(errno);
            if (n <= 0)
                break;
            done += n;
            if (done > limit) {
                result.failure = QStringLiteral("it is larger than %1 bytes").arg(limit);
                result.tooLarge = true;
            }
        }
        result.bytes.truncate(done);
    }
    ::close(fd);
    // A read that failed midway leaves no partial content behind.
    if (!result.ok())
        result.bytes.clear();
    return result;
}

int RegularFile::writeAtomically(const QString& path, const QByteArray& bytes, mode_t mode)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat st { };
    if (::stat(target.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return EISDIR;
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    // mkostemp creates the file with mode 0600; fchmod sets the wanted mode regardless of the
    // umask.
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    qsizetype written = 0;
    while (error == 0 && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a full disk, otherwise the loop would never end.
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            written += n;
    }
    // Flushed before the rename, or a crash could leave the target's name on incomplete data.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.constData());
    return error;
}

} // namespace platform
