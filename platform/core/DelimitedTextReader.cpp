/*
 * Turns bytes into rows of fields: rowsOfFile reads the file and sorts out its failures, then
 * rowsOfData checks the bytes, unifies the line ends and cuts the text line by line. Refusals go
 * through failWith, and one bad line discards the rows gathered before it.
 */
#include "platform/core/DelimitedTextReader.h"

#include "platform/core/RegularFile.h"

#include <QStringDecoder>

namespace platform {

namespace {

std::nullopt_t failWith(DelimitedTextReader::Failure* failure, DelimitedTextReader::Failure why)
{
    if (failure)
        *failure = why;
    return std::nullopt;
}

} // namespace

std::optional<QList<QStringList>> DelimitedTextReader::rowsOfFile(
    const QString& path, QChar delimiter, Failure* failure, QString* reason)
{
    const RegularFile::Read file = RegularFile::read(path, maxFileSize);
    if (reason)
        *reason = file.failure;
    if (file.notRegular)
        return failWith(failure, Failure::NotAFile);
    if (file.tooLarge)
        return failWith(failure, Failure::TooLarge);
    if (!file.ok())
        return failWith(failure, Failure::Unreadable);
    return rowsOfData(file.bytes, delimiter, failure);
}

std::optional<QList<QStringList>> DelimitedTextReader::rowsOfData(
    const QByteArray& data, QChar delimiter, Failure* failure)
{
    if (data.size() > maxFileSize)
        return failWith(failure, Failure::TooLarge);
    // NUL is valid UTF-8, so the decoder below would let it through.
    if (data.contains('\0'))
        return failWith(failure, Failure::NotText);
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(data);
    if (decode.hasError())
        return failWith(failure, Failure::NotText);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Pairs go first: replacing "\r" alone first would turn "\r\n" into two line ends and add an
    // empty row.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QList<QStringList> rows;
    if (failure)
        *failure = Failure::None;
    // The loop below makes a row even of empty text. Data holding just "\n" does reach it and
    // gives one row with one empty field.
    if (data.isEmpty())
        return rows;
    qsizetype start = 0;
    for (;;) {
        // Tested before the append, so exactly maxRows lines still pass.
        if (rows.size() == maxRows)
            return failWith(failure, Failure::TooManyLines);
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        if (end - start > maxLineLength)
            return failWith(failure, Failure::LineTooLong);
        rows.append(QStringView(text).sliced(start, end - start).toString().split(delimiter));
        if (end == text.size())
            break;
        start = end + 1;
    }
    return rows;
}

} // namespace platform
