#include "app/shell/window/ZVInstanceHandOver.h"

#include "platform/core/Log.h"
#include "platform/ipc/InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QByteArray kReopen = QByteArrayLiteral("reopen\n");
const QByteArray kDone = QByteArrayLiteral("ok\n");
} // namespace

ZVInstanceHandOver::ZVInstanceHandOver(QObject* parent)
    : QObject(parent)
{
}

ZVInstanceHandOver::~ZVInstanceHandOver() = default;

QString ZVInstanceHandOver::socketPath()
{
    // Next to the instance lock, in the user-private runtime folder.
    const QString lock
        = platform::InstanceLock::lockPath(QString::fromLatin1(platform::InstanceLock::kMainProgram));
    // No private runtime folder, no hand-over: never a socket at the root or somewhere shared.
    if (lock.isEmpty())
        return QString();
    return QFileInfo(lock).absolutePath() + QStringLiteral("/zonavia.handover");
}

bool ZVInstanceHandOver::listen(std::function<void()> onReopen)
{
    m_onReopen = std::move(onReopen);
    // Qt stops listening, and removes the socket, when accepting fails (out of descriptors):
    // look again now and then and listen anew, or later starts could never reach us. Loosely
    // timed: a program at rest should wake for little else than its clock.
    if (m_relistenIntervalMs > 0) {
        m_watch.setTimerType(m_relistenIntervalMs >= 1000 ? Qt::VeryCoarseTimer : Qt::CoarseTimer);
        m_watch.setInterval(m_relistenIntervalMs);
        connect(&m_watch, &QTimer::timeout, this, &ZVInstanceHandOver::listenAgainIfClosed);
        m_watch.start();
    }
    return listenNow();
}

void ZVInstanceHandOver::listenAgainIfClosed()
{
    if (!m_server || !m_server->isListening())
        listenNow();
}

bool ZVInstanceHandOver::listenNow()
{
    const QString path = socketPath();
    if (path.isEmpty()) {
        if (!m_failureLogged)
            platform::Log::warning(
                QStringLiteral("No private runtime folder: a later start cannot hand over"));
        m_failureLogged = true;
        return false;
    }
    delete m_server;
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        if (!m_failureLogged)
            platform::Log::warning(QStringLiteral("Cannot listen for later starts on %1: %2; trying again")
                                       .arg(path, m_server->errorString()));
        m_failureLogged = true;
        return false;
    }
    if (m_failureLogged)
        platform::Log::info(QStringLiteral("Listening for later starts on %1 again").arg(path));
    m_failureLogged = false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            if (!m_peerCheck || !m_peerCheck(socket->socketDescriptor())) {
                platform::Log::warning(QStringLiteral("Refused a hand-over from another user"));
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A client that says nothing must not hold a descriptor for ever.
            QTimer::singleShot(m_connectionTimeoutMs, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // Anything but the one request is ignored; a stray client gets no answer.
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > 64)
                        socket->abort();
                    return;
                }
                if (socket->readLine(64) == kReopen) {
                    if (m_onReopen)
                        m_onReopen();
                    socket->write(kDone);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool ZVInstanceHandOver::isListening() const
{
    return m_server && m_server->isListening();
}

bool ZVInstanceHandOver::askRunningInstanceToReopen(int timeoutMs)
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kReopen);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(64) == kDone;
}
