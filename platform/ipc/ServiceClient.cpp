/*
 * Queues framed requests, connects to the service's socket, starting the service if needed, and
 * matches answers to callbacks purely by order. A request moves from m_queued to m_awaiting when
 * it is written, and the oldest awaiting one takes the next answer. Failures of the connection end
 * in failAll(), which resets the state before it reports to callbacks. Callbacks may therefore
 * issue new calls, close the client or delete it.
 */
#include "platform/ipc/ServiceClient.h"

#include "platform/core/Bundle.h"
#include "platform/core/Log.h"
#include "platform/ipc/ServiceListener.h"

#include <QLocalSocket>
#include <QPointer>
#include <QProcess>

namespace platform {

ServiceClient::ServiceClient(const QString& serviceName, const QString& executableName, QObject* parent)
    : QObject(parent)
    , m_serviceName(serviceName)
    , m_executableName(executableName)
    , m_launcher([](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    })
{
    m_timeoutTimer.setInterval(50);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &ServiceClient::checkTimeouts);
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &ServiceClient::connectNow);
}

QList<int> ServiceClient::defaultRetryDelays()
{
    // Sixty pauses of 10 ms make 600 ms, and the growing ones add 6350 ms: 67 retries over about 7
    // seconds, within the default time-out of 10 seconds.
    QList<int> delays(60, 10);
    delays << 50 << 100 << 200 << 400 << 800 << 1600 << 3200;
    return delays;
}

ServiceClient::~ServiceClient()
{
    // The socket is a child and outlives this destructor's body; its signals must not reach a
    // half-destroyed client.
    if (m_socket)
        m_socket->disconnect(this);
}

bool ServiceClient::isConnected() const
{
    // A connected socket does not count until onConnected() has accepted the peer and cleared
    // m_connecting.
    return m_socket && !m_connecting && m_socket->state() == QLocalSocket::ConnectedState;
}

void ServiceClient::call(const QString& op, const QVariantList& args, Callback callback)
{
    enqueue(Pending { Frame::request(op, args), std::move(callback), {} });
}

void ServiceClient::send(const QString& op, const QVariantList& args)
{
    enqueue(Pending { Frame::request(op, args), Callback(), {} });
}

void ServiceClient::enqueue(Pending pending)
{
    if (pending.frame.isEmpty()) {
        // Arguments without a property-list form never leave the process.
        if (pending.callback) {
            Callback callback = std::move(pending.callback);
            // Queued, so the callback never runs before call() has returned.
            QMetaObject::invokeMethod(
                this,
                [callback] {
                    callback(Result { Status::ServiceError, {}, QStringLiteral("arguments cannot be sent") });
                },
                Qt::QueuedConnection);
        }
        return;
    }
    // The clock starts here rather than at the write, so starting the service and connecting count
    // towards the time-out.
    pending.started.start();
    m_queued.push_back(std::move(pending));
    m_timeoutTimer.start();
    if (isConnected())
        flushQueue();
    else if (!m_connecting)
        connectNow();
}

void ServiceClient::connectNow()
{
    resetSocket();
    const QString path = ServiceListener::socketPathForService(m_serviceName);
    if (path.isEmpty()) {
        failAll(Status::Unavailable);
        return;
    }
    m_connecting = true;
    // A fresh reader, so half a frame from an earlier connection cannot be joined to bytes of this
    // one.
    m_reader = FrameReader(Frame::kMaximumReplySize);
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::connected, this, &ServiceClient::onConnected);
    connect(m_socket, &QLocalSocket::readyRead, this, &ServiceClient::onReadyRead);
    // Queued because connectToServer() can report an error before it returns, and the handler may
    // discard the socket. Errors after connecting are left to the disconnected handler.
    connect(
        m_socket, &QLocalSocket::errorOccurred, this,
        [this] {
            if (m_connecting)
                onConnectFailed();
        },
        Qt::QueuedConnection);
    connect(
        m_socket, &QLocalSocket::disconnected, this,
        [this] {
            if (!m_connecting)
                failAll(Status::Disconnected);
        },
        Qt::QueuedConnection);
    m_socket->connectToServer(path);
}

void ServiceClient::onConnected()
{
    // The peer is checked before flushQueue(), so no request reaches a service of another user.
    if (!m_peerCheck || !m_peerCheck(m_socket->socketDescriptor())) {
        Log::warning(QStringLiteral("The service %1 runs as another user; not using it").arg(m_serviceName));
        m_connecting = false;
        failAll(Status::Unavailable);
        return;
    }
    m_connecting = false;
    m_attempt = 0;
    flushQueue();
}

void ServiceClient::onConnectFailed()
{
    m_connecting = false;
    // The service is launched at most once until failAll() clears m_launched; further failures
    // only use up the retry pauses. With an empty executable name the retries run without a
    // launch.
    if (!m_launched && !m_executableName.isEmpty()) {
        m_launched = true;
        const QString program = Bundle::helperPath(m_executableName);
        if (!m_launcher || !m_launcher(program, QStringList())) {
            Log::warning(QStringLiteral("Cannot start the service %1").arg(program));
            failAll(Status::Unavailable);
            return;
        }
        m_attempt = 0;
    }
    if (m_attempt >= m_retryDelays.size()) {
        failAll(Status::Unavailable);
        return;
    }
    m_retryTimer.start(m_retryDelays.at(m_attempt++));
}

void ServiceClient::flushQueue()
{
    while (!m_queued.empty()) {
        Pending pending = std::move(m_queued.front());
        m_queued.pop_front();
        m_socket->write(pending.frame);
        // A send() gets no answer, so keeping it in m_awaiting would shift each later answer to
        // the wrong callback.
        if (pending.callback)
            m_awaiting.push_back(std::move(pending));
    }
    m_socket->flush();
}

void ServiceClient::onReadyRead()
{
    m_reader.append(m_socket->readAll());
    // One read may bring several answers, or only part of one, which stays in the reader until
    // more arrives.
    for (;;) {
        QVariantMap message;
        const FrameReader::Status status = m_reader.next(&message);
        if (status == FrameReader::Status::NeedMore)
            return;
        if (status != FrameReader::Status::Message || m_awaiting.empty()) {
            // A service that breaks the framing or answers what nobody asked cannot be followed.
            failAll(Status::Disconnected);
            return;
        }
        // Taken off the list before its callback runs, since the callback may change the lists
        // through call() or close().
        Pending pending = std::move(m_awaiting.front());
        m_awaiting.pop_front();
        Result result;
        if (message.contains(QStringLiteral("reply"))) {
            result.status = Status::Ok;
            result.value = message.value(QStringLiteral("reply"));
        } else {
            result.status = Status::ServiceError;
            result.message = message.value(QStringLiteral("error")).toString();
        }
        // The callback may delete the client, or close it and leave m_socket null; in both cases
        // the loop must stop.
        QPointer<ServiceClient> alive(this);
        pending.callback(result);
        if (!alive || !m_socket)
            return;
    }
}

void ServiceClient::checkTimeouts()
{
    const auto expired = [this](const std::deque<Pending>& list) {
        // Requests are appended in the order they started, so the front one is the oldest and the
        // only one to check.
        return !list.empty() && list.front().started.elapsed() > m_timeoutMs;
    };
    if (m_queued.empty() && m_awaiting.empty()) {
        m_timeoutTimer.stop();
        return;
    }
    // Answers come in order, so once one is late the connection cannot be trusted for the rest.
    if (expired(m_awaiting) || expired(m_queued))
        failAll(Status::TimedOut);
}

void ServiceClient::failAll(Status status)
{
    // Both lists are emptied into a local one first, written requests before unwritten ones, so
    // callbacks run in call order and a request made by a callback is not failed along with them.
    std::deque<Pending> failed;
    for (auto& pending : m_awaiting)
        failed.push_back(std::move(pending));
    for (auto& pending : m_queued)
        failed.push_back(std::move(pending));
    m_awaiting.clear();
    m_queued.clear();
    m_retryTimer.stop();
    m_timeoutTimer.stop();
    m_connecting = false;
    m_launched = false;
    resetSocket();
    QPointer<ServiceClient> alive(this);
    for (auto& pending : failed) {
        if (pending.callback)
            pending.callback(Result { status, {}, {} });
        if (!alive)
            return;
    }
}

void ServiceClient::close()
{
    failAll(Status::Disconnected);
}

void ServiceClient::resetSocket()
{
    if (!m_socket)
        return;
    // Disconnected first, or abort() would signal a lost connection back to this client. Deletion
    // is deferred because this can run inside one of the socket's own signals.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

} // namespace platform
