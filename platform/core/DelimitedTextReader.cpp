#include "platform/core/DelimitedTextReader.h"

#include <QFile>
#include <QStringDecoder>

namespace platform {

std::optional<QList<QStringList>> DelimitedTextReader::rowsOfFile(const QString& path, QChar delimiter)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        return std::nullopt;
    const QByteArray data = file.read(maxFileSize + 1);
    if (file.error() != QFile::NoError || data.size() > maxFileSize)
        return std::nullopt;
    return rowsOfData(data, delimiter);
}

std::optional<QList<QStringList>> DelimitedTextReader::rowsOfData(const QByteArray& data, QChar delimiter)
{
    if (data.contains('\0'))
        return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(data);
    if (decode.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QList<QStringList> rows;
    if (data.isEmpty())
        return rows;
    for (const QString& line : text.split(QLatin1Char('\n')))
        rows.append(line.split(delimiter));
    return rows;
}

} // namespace platform
