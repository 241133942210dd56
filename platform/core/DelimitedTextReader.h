#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Reads a text file of rows whose fields are split by one delimiter character: every line is a
// row, in file order, its fields split at each delimiter (no quoting rules). Line ends may be
// "\n", "\r\n" or "\r"; a last line without end counts, a final line end adds no empty row.
// Nothing when the file cannot be read, is not a regular file (a FIFO or device is never waited
// on), is larger than maxFileSize, is not UTF-8 text or holds NUL bytes (not a text file), or has
// a line longer than maxLineLength or more than maxRows lines (not rows a person wrote).
class DelimitedTextReader {
public:
    static constexpr qint64 maxFileSize = 4 * 1024 * 1024;
    static constexpr qsizetype maxLineLength = 16 * 1024;
    static constexpr qsizetype maxRows = 20000;

    enum class Failure { None, Unreadable, NotAFile, TooLarge, NotText, LineTooLong, TooManyLines };

    // `failure` and `reason` (the system's words for Unreadable), when given, say why nothing came.
    static std::optional<QList<QStringList>> rowsOfFile(
        const QString& path, QChar delimiter, Failure* failure = nullptr, QString* reason = nullptr);
    static std::optional<QList<QStringList>> rowsOfData(
        const QByteArray& data, QChar delimiter, Failure* failure = nullptr);
};

} // namespace platform
