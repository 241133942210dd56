#pragma once

#include "platform/ipc/Frame.h"
#include "platform/ipc/PeerCredentials.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The serving side of a named local service: a QLocalServer on $XDG_RUNTIME_DIR/zonavia/<name>
// that accepts connections of our own user only, reads request frames, hands each to the handler
// and writes its answer back. Bad frames are answered with an error (or, when the stream cannot
// be trusted any more, by closing that one connection); the service goes on serving the others.
class ServiceListener : public QObject {
    Q_OBJECT

public:
    // The answer to one request: the whole reply message (see reply() and error()), or that
    // message already written as a binary property list by a handler that writes its large
    // answers straight from its own data (see BinaryPlist::Writer).
    struct Answer {
        Answer(QVariantMap message)
            : message(std::move(message))
        {
        }
        static Answer encoded(QByteArray body)
        {
            Answer answer { QVariantMap() };
            answer.body = std::move(body);
            return answer;
        }
        QVariantMap message;
        QByteArray body;
    };
    // Answers one request, or gives nothing for an operation that sends no answer.
    using Handler = std::function<std::optional<Answer>(const QString& op, const QVariantList& args)>;

    static QVariantMap reply(const QVariant& value) { return { { QStringLiteral("reply"), value } }; }
    static QVariantMap error(const QString& text) { return { { QStringLiteral("error"), text } }; }
    static QString socketPathForService(const QString& serviceName);

    explicit ServiceListener(const QString& serviceName, QObject* parent = nullptr);
    ~ServiceListener() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void setPeerCheck(PeerCredentials::Check check) { m_peerCheck = std::move(check); }
    // The largest request accepted (answers may be up to Frame::kMaximumReplySize).
    void setMaximumFrameSize(quint32 bytes) { m_maximumFrameSize = bytes; }
    // A frame that has begun must be complete within this time, or its connection is closed.
    void setReadTimeout(int milliseconds) { m_readTimeoutMs = milliseconds; }
    // With no connection for this long the listener reports idle(); 0 never.
    void setIdleTimeout(int milliseconds);

    // Listens on the service's socket. False when another live process already serves the name
    // or the socket cannot be made.
    bool listen();
    // Serves an already connected socket descriptor (taken over; closed when refused).
    bool addConnection(qintptr descriptor);

    QString socketPath() const;
    int connectionCount() const { return int(m_connections.size()); }

    // Partial requests held for all connections together; past this the connection holding the
    // most is closed.
    static constexpr qint64 kMaximumBufferedBytes = 32 * 1024 * 1024;
    // While a connection has this much of its answers unsent, its further requests wait.
    static constexpr qint64 kReplyBacklogBytes = 1024 * 1024;
    // While this much of all connections' answers is unsent, further requests of connections with
    // answers unsent wait (one answer may pass it), and go on as clients read. A connection with
    // nothing unsent is served: the connections whose answers have gone unread the longest (at
    // least kStalledMs) are closed to make room for it.
    static constexpr qint64 kMaximumUnsentBytes = 64 * 1024 * 1024;
    static constexpr int kStalledMs = 1000;
    // Answers a client leaves unread for this long close its connection.
    void setWriteTimeout(int milliseconds) { m_writeTimeoutMs = milliseconds; }
    qint64 bufferedBytes() const;
    qint64 unsentBytes() const;

signals:
    void idle();
    void connectionRefused();

private:
    struct Connection;
    void adopt(QLocalSocket* socket);
    void readFrom(Connection* connection);
    void drop(Connection* connection);
    void writeMessage(Connection* connection, const Answer& answer);
    void updateIdleTimer();
    void listenAgainIfStopped();
    // False when `reading` was the connection closed.
    bool enforceBufferCap(Connection* reading);
    // Goes on with the requests that waited for the answers of all connections to drain.
    void resumeWaiting();
    // At the cap on unsent answers, closes the connections that read nothing the longest until a
    // connection that has read all its answers can be served. False if there is still no room.
    bool makeRoomFor(Connection* connection);

    QString m_serviceName;
    QLocalServer* m_server = nullptr;
    Handler m_handler;
    PeerCredentials::Check m_peerCheck = PeerCredentials::defaultCheck();
    quint32 m_maximumFrameSize = Frame::kDefaultMaximumSize;
    int m_readTimeoutMs = 10000;
    int m_writeTimeoutMs = 30000;
    std::vector<Connection*> m_waiting; // requests held back by kMaximumUnsentBytes
    qint64 m_unsentPeak = 0; // the most unsent at once since memory was last given back
    QTimer m_idleTimer;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

} // namespace platform
