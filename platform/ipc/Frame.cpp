/*
 * Builds and cuts the frames of the local service protocol. Outgoing messages are encoded, then
 * checked against the cap and given their length prefix by withBody(), where an empty array means
 * nothing can be sent. On the incoming side next() works on the reader's accumulated buffer and
 * takes one complete frame off it per call. The FrameArgs functions then check the types of the
 * values inside a message.
 */
#include "platform/ipc/Frame.h"

#include "platform/ipc/BinaryPlist.h"

#include <QtEndian>

namespace platform {

QByteArray Frame::encode(const QVariantMap& message, quint32 maximumSize)
{
    return withBody(BinaryPlist::encode(message), maximumSize);
}

QByteArray Frame::withBody(const QByteArray& body, quint32 maximumSize)
{
    // The cap counts the body alone, so a frame may be four bytes longer than maximumSize.
    if (body.isEmpty() || quint64(body.size()) > maximumSize)
        return QByteArray();
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    frame.append(body);
    return frame;
}

QByteArray Frame::request(const QString& op, const QVariantList& args)
{
    return encode(QVariantMap { { QStringLiteral("op"), op }, { QStringLiteral("args"), args } });
}

FrameReader::Status FrameReader::next(QVariantMap* message)
{
    if (m_buffer.size() < 4)
        return Status::NeedMore;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    // Checked before waiting for the body. The buffer stays untouched, so later calls report
    // Oversized again.
    if (length > m_maximumSize)
        return Status::Oversized;
    if (quint64(m_buffer.size()) < 4 + quint64(length))
        return Status::NeedMore;
    const QByteArray body = m_buffer.mid(4, length);
    // Removed before decoding, so a bad body costs only its own frame: with 310 bytes buffered and
    // a length of 300, 6 bytes remain for the next call.
    m_buffer.remove(0, 4 + length);

    // Only binary property lists travel here, read by our own strict reader.
    const std::optional<QVariant> value = BinaryPlist::decode(body);
    if (!value)
        return Status::Malformed;
    if (value->typeId() != QMetaType::QVariantMap)
        return Status::NotADictionary;
    if (message)
        *message = value->toMap();
    return Status::Message;
}

namespace FrameArgs {

std::optional<double> number(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> string(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> stringList(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const QVariant& item : value.toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

} // namespace FrameArgs

} // namespace platform
