#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace platform {

// One message between the program and its services: a 4-byte big-endian length followed by that
// many bytes of a binary property list whose top object is a dictionary. Requests are
// {"op": string, "args": array}; replies are {"reply": value} or {"error": string}.
class Frame {
public:
    // Larger declared lengths are refused before anything is buffered.
    static constexpr quint32 kDefaultMaximumSize = 4 * 1024 * 1024;
    // Answers may be far larger than requests (a year of a busy calendar); they come from our own
    // service, yet a cap still bounds what a broken one can make the program buffer.
    static constexpr quint32 kMaximumReplySize = 64 * 1024 * 1024;

    // Empty when the message has no property-list form or is larger than the cap.
    static QByteArray encode(const QVariantMap& message, quint32 maximumSize = kDefaultMaximumSize);
    // The frame of a message already written as a binary property list; empty when it is larger
    // than the cap.
    static QByteArray withBody(const QByteArray& body, quint32 maximumSize = kDefaultMaximumSize);
    static QByteArray request(const QString& op, const QVariantList& args = {});
};

// Cuts a byte stream into messages. Bytes are appended as they arrive; next() hands out one
// message at a time. After Oversized the stream cannot be resynchronised and must be closed; a
// Malformed or NotADictionary frame was skipped whole and the stream goes on.
class FrameReader {
public:
    enum class Status { NeedMore, Message, Oversized, Malformed, NotADictionary };

    explicit FrameReader(quint32 maximumSize = Frame::kDefaultMaximumSize)
        : m_maximumSize(maximumSize)
    {
    }

    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    Status next(QVariantMap* message);
    // True while part of a frame has arrived and the rest has not.
    bool hasPartialFrame() const { return !m_buffer.isEmpty(); }
    qsizetype bufferedBytes() const { return m_buffer.size(); }

private:
    quint32 m_maximumSize;
    QByteArray m_buffer;
};

// Strict readers of request arguments: nothing unless the value has exactly the expected type.
namespace FrameArgs {
std::optional<double> number(const QVariant& value);
std::optional<QString> string(const QVariant& value);
std::optional<QStringList> stringList(const QVariant& value);
} // namespace FrameArgs

} // namespace platform
