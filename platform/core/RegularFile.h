#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace platform {

// Reads a whole file that the user or another program may have put anything in place of.
class RegularFile {
public:
    struct Read {
        QByteArray bytes;
        QString failure; // empty on success; a reason for the log
        int error = 0; // the errno of a failed open or read, else 0
        bool notRegular = false; // a folder, FIFO, device or socket
        bool tooLarge = false;
        bool ok() const { return failure.isEmpty(); }
    };

    // The whole file when it is a regular file of at most `limit` bytes. Opened without blocking
    // and checked on the open descriptor, so a FIFO or device put in its place cannot hang or
    // flood the reader; a file that grows while it is read is cut off at the limit.
    static Read read(const QString& path, qint64 limit);
    static Read read(const QByteArray& encodedPath, qint64 limit);

    // Replaces the file at `path` with `bytes` through a temporary file in the same folder,
    // flushed and renamed over it, so the old file stays whole until the new one is complete.
    // Answers 0, or the errno of the step that failed (ENOSPC for a full disk, EACCES or EROFS
    // for a folder that cannot be written to, EISDIR when `path` is a folder).
    static int writeAtomically(const QString& path, const QByteArray& bytes, mode_t mode = 0644);
};

} // namespace platform
