#include "platform/ipc/ServiceListener.h"

#include <malloc.h>

#include "platform/core/Log.h"
#include "platform/core/StandardPaths.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>

namespace platform {

struct ServiceListener::Connection {
    QLocalSocket* socket = nullptr; // owned by the listener (QObject child)
    FrameReader reader;
    QTimer readTimer;
    QTimer writeTimer; // runs while answers wait for the client to read them
    QElapsedTimer sinceProgress; // since the client last read, or was last given an answer
};

QString ServiceListener::socketPathForService(const QString& serviceName)
{
    if (serviceName.isEmpty() || serviceName.contains(QLatin1Char('/'))
        || serviceName.startsWith(QLatin1Char('.')))
        return QString();
    const QString folder = StandardPaths::runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + serviceName;
}

ServiceListener::ServiceListener(const QString& serviceName, QObject* parent)
    : QObject(parent)
    , m_serviceName(serviceName)
{
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        if (m_connections.empty())
            emit idle();
    });
}

ServiceListener::~ServiceListener()
{
    for (auto& connection : m_connections)
        connection->socket->disconnect(this);
}

QString ServiceListener::socketPath() const
{
    return socketPathForService(m_serviceName);
}

void ServiceListener::setIdleTimeout(int milliseconds)
{
    m_idleTimer.setInterval(milliseconds);
    updateIdleTimer();
}

void ServiceListener::updateIdleTimer()
{
    if (m_connections.empty() && m_idleTimer.interval() > 0)
        m_idleTimer.start();
    else
        m_idleTimer.stop();
}

bool ServiceListener::listen()
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    {
        // A socket file may be left over from a service that died; only a live one keeps it.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) {
            probe.abort();
            return false;
        }
    }
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        Log::error(
            QStringLiteral("Service %1 cannot listen: %2").arg(m_serviceName, m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            adopt(socket);
    });
    updateIdleTimer();
    return true;
}

void ServiceListener::listenAgainIfStopped()
{
    // The server stops for good, its socket file removed, when a connection cannot be accepted
    // (no descriptor free): later clients would find no service while this one lives on. It
    // listens again once a connection has gone; if another instance serves meanwhile, this one
    // serves its own connections and ends when idle.
    if (!m_server || m_server->isListening())
        return;
    Log::warning(QStringLiteral("Service %1 stopped listening (%2); it listens again")
                     .arg(m_serviceName, m_server->errorString()));
    delete m_server;
    m_server = nullptr;
    listen();
}

bool ServiceListener::addConnection(qintptr descriptor)
{
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return false;
    }
    const int before = connectionCount();
    adopt(socket);
    return connectionCount() > before;
}

void ServiceListener::adopt(QLocalSocket* socket)
{
    socket->setParent(this);
    if (!m_peerCheck || !m_peerCheck(socket->socketDescriptor())) {
        Log::warning(QStringLiteral("Service %1 refused a connection from another user").arg(m_serviceName));
        socket->abort();
        socket->deleteLater();
        emit connectionRefused();
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->reader = FrameReader(m_maximumFrameSize);
    connection->readTimer.setSingleShot(true);
    connection->readTimer.setInterval(m_readTimeoutMs);
    Connection* raw = connection.get();
    m_connections.push_back(std::move(connection));
    connect(&raw->readTimer, &QTimer::timeout, this, [this, raw] {
        Log::warning(
            QStringLiteral("Service %1 closed a connection that sent half a frame").arg(m_serviceName));
        drop(raw);
    });
    raw->writeTimer.setSingleShot(true);
    raw->writeTimer.setInterval(m_writeTimeoutMs);
    connect(&raw->writeTimer, &QTimer::timeout, this, [this, raw] {
        Log::warning(QStringLiteral("Service %1 closed a connection that does not read its answers")
                         .arg(m_serviceName));
        drop(raw);
    });
    // Qt would otherwise read whatever the peer sends into memory, even while its requests wait.
    socket->setReadBufferSize(qint64(m_maximumFrameSize) + 4);
    connect(socket, &QLocalSocket::readyRead, this, [this, raw] { readFrom(raw); });
    raw->sinceProgress.start();
    connect(socket, &QLocalSocket::bytesWritten, this, [this, raw] {
        raw->sinceProgress.restart();
        if (raw->socket->bytesToWrite() == 0)
            raw->writeTimer.stop();
        else
            raw->writeTimer.start(); // progress: the client reads
        // Requests that waited for the answers to drain go on now.
        if (raw->socket->bytesToWrite() < kReplyBacklogBytes)
            readFrom(raw);
        resumeWaiting();
    });
    connect(
        socket, &QLocalSocket::disconnected, this, [this, raw] { drop(raw); }, Qt::QueuedConnection);
    updateIdleTimer();
    if (socket->bytesAvailable() > 0)
        readFrom(raw);
}

qint64 ServiceListener::bufferedBytes() const
{
    qint64 total = 0;
    for (const auto& connection : m_connections)
        total += connection->reader.bufferedBytes() + connection->socket->bytesAvailable();
    return total;
}

qint64 ServiceListener::unsentBytes() const
{
    qint64 total = 0;
    for (const auto& connection : m_connections)
        total += connection->socket->bytesToWrite();
    return total;
}

bool ServiceListener::enforceBufferCap(Connection* reading)
{
    const auto held = [](const std::unique_ptr<Connection>& c) {
        return c->reader.bufferedBytes() + c->socket->bytesAvailable();
    };
    bool readingAlive = true;
    while (bufferedBytes() > kMaximumBufferedBytes && !m_connections.empty()) {
        const auto largest = std::max_element(m_connections.begin(), m_connections.end(),
            [&](const auto& a, const auto& b) { return held(a) < held(b); });
        Log::warning(QStringLiteral("Service %1 closed the connection holding the most unfinished requests")
                         .arg(m_serviceName));
        readingAlive = readingAlive && largest->get() != reading;
        drop(largest->get());
    }
    return readingAlive;
}

void ServiceListener::readFrom(Connection* connection)
{
    for (;;) {
        // The answers already waiting must reach the client before it may ask for more.
        if (connection->socket->bytesToWrite() >= kReplyBacklogBytes)
            return;
        // Clients that do not read must not make the service hold more than a bound for them all;
        // nor may they keep a client that reads from being served.
        if (unsentBytes() >= kMaximumUnsentBytes && !makeRoomFor(connection)) {
            if (std::find(m_waiting.begin(), m_waiting.end(), connection) == m_waiting.end())
                m_waiting.push_back(connection);
            return;
        }
        QVariantMap message;
        switch (connection->reader.next(&message)) {
        case FrameReader::Status::NeedMore:
            // One frame's worth at a time, so a flood waits in the socket rather than in memory.
            if (connection->socket->bytesAvailable() > 0) {
                connection->reader.append(connection->socket->read(qint64(m_maximumFrameSize) + 4));
                if (!enforceBufferCap(connection))
                    return;
                continue;
            }
            if (connection->reader.hasPartialFrame()) {
                if (!connection->readTimer.isActive())
                    connection->readTimer.start();
            } else {
                connection->readTimer.stop();
            }
            return;
        case FrameReader::Status::Oversized:
            // The rest of the stream cannot be framed again: answer once and hang up.
            writeMessage(connection, error(QStringLiteral("frame too large")));
            connection->socket->flush();
            drop(connection);
            return;
        case FrameReader::Status::Malformed:
            writeMessage(connection, error(QStringLiteral("malformed frame")));
            continue;
        case FrameReader::Status::NotADictionary:
            writeMessage(connection, error(QStringLiteral("request is not a dictionary")));
            continue;
        case FrameReader::Status::Message:
            break;
        }
        connection->readTimer.stop();
        const std::optional<QString> op = FrameArgs::string(message.value(QStringLiteral("op")));
        const QVariant args = message.value(QStringLiteral("args"), QVariantList());
        if (!op || args.typeId() != QMetaType::QVariantList) {
            writeMessage(connection, error(QStringLiteral("bad request")));
            continue;
        }
        QPointer<QLocalSocket> alive(connection->socket);
        std::optional<Answer> answer = m_handler ? m_handler(*op, args.toList())
                                                 : std::optional<Answer>(error(QStringLiteral("no handler")));
        if (!alive)
            return;
        if (answer)
            writeMessage(connection, *answer);
    }
}

void ServiceListener::writeMessage(Connection* connection, const Answer& answer)
{
    QByteArray frame = answer.body.isEmpty() ? Frame::encode(answer.message, Frame::kMaximumReplySize)
                                             : Frame::withBody(answer.body, Frame::kMaximumReplySize);
    if (frame.isEmpty())
        frame = Frame::encode(error(QStringLiteral("reply too large")));
    if (connection->socket->bytesToWrite() == 0)
        connection->sinceProgress.restart();
    connection->socket->write(frame);
    m_unsentPeak = std::max(m_unsentPeak, unsentBytes());
    if (!connection->writeTimer.isActive())
        connection->writeTimer.start();
}

bool ServiceListener::makeRoomFor(Connection* connection)
{
    if (connection->socket->bytesToWrite() > 0)
        return false;
    while (unsentBytes() >= kMaximumUnsentBytes) {
        Connection* stalled = nullptr;
        for (const auto& c : m_connections) {
            if (c.get() == connection || c->socket->bytesToWrite() == 0
                || c->sinceProgress.elapsed() < kStalledMs)
                continue;
            if (!stalled || c->sinceProgress.elapsed() > stalled->sinceProgress.elapsed())
                stalled = c.get();
        }
        if (!stalled)
            return false;
        Log::warning(
            QStringLiteral("Service %1 closed a connection that does not read its answers, to serve another")
                .arg(m_serviceName));
        drop(stalled);
    }
    return true;
}

void ServiceListener::resumeWaiting()
{
    while (!m_waiting.empty() && unsentBytes() < kMaximumUnsentBytes) {
        Connection* next = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        const bool alive = std::any_of(m_connections.begin(), m_connections.end(),
            [next](const std::unique_ptr<Connection>& c) { return c.get() == next; });
        if (alive)
            readFrom(next);
    }
}

void ServiceListener::drop(Connection* connection)
{
    auto it = std::find_if(m_connections.begin(), m_connections.end(),
        [connection](const std::unique_ptr<Connection>& c) { return c.get() == connection; });
    if (it == m_connections.end())
        return;
    std::unique_ptr<Connection> owned = std::move(*it);
    m_connections.erase(it);
    m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), connection), m_waiting.end());
    owned->readTimer.stop();
    owned->writeTimer.stop();
    owned->socket->disconnect(this);
    // Once its answers are gone with it, memory a burst of large answers took goes back to the
    // system: the allocator would otherwise keep it for the life of the service.
    connect(owned->socket, &QObject::destroyed, this, [this] {
        if (m_unsentPeak > 8 * 1024 * 1024 && unsentBytes() == 0) {
            m_unsentPeak = 0;
            ::malloc_trim(0);
        }
    });
    owned->socket->disconnectFromServer();
    owned->socket->deleteLater();
    updateIdleTimer();
    // Once the socket is gone its descriptor is free again.
    QTimer::singleShot(50, this, &ServiceListener::listenAgainIfStopped);
    QMetaObject::invokeMethod(this, &ServiceListener::resumeWaiting, Qt::QueuedConnection);
}

} // namespace platform
