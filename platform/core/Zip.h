#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The zip archives the program reads and writes hold one named entry. Entries are read into
// memory only; nothing is ever extracted to a path taken from an archive.
class Zip {
public:
    enum class Error {
        None,
        NotAnArchive, // unreadable or not a zip archive
        EntryMissing, // the archive has no entry of that name
        EntryRefused, // unsafe name, symlink, too large or too highly compressed
        Damaged, // the entry's data could not be read back
        WriteFailed,
    };

    static constexpr qint64 maxEntrySize = 16 * 1024 * 1024;
    static constexpr int maxCompressionRatio = 100;

    // Writes an archive with the one entry (atomically: temporary file and rename).
    // Entry names are plain file names: no folders, "..", leading "/" or backslash.
    static bool writeSingleEntry(
        const QString& archivePath, const QString& entryName, const QByteArray& data);
    // The bytes of such an archive; empty when the name or the data is refused.
    static QByteArray archiveWithSingleEntry(const QString& entryName, const QByteArray& data);
    // An archive is refused as a whole (EntryRefused) when any entry's name leaves the archive's
    // root ("..", a leading "/", a backslash) or any entry is a symbolic link; the entry read must
    // stand at the root, be at most maxEntrySize bytes and at most maxCompressionRatio times its
    // compressed size, which is checked on the declared sizes and again while reading.
    static std::optional<QByteArray> readEntry(
        const QString& archivePath, const QString& entryName, Error* error = nullptr);
    static std::optional<QByteArray> readEntryFromData(
        const QByteArray& archive, const QString& entryName, Error* error = nullptr);
};

} // namespace platform
