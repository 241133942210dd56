#include "app/shell/window/ZVInstanceHandOver.h"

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
    return QFileInfo(lock).absolutePath() + QStringLiteral("/zonavia.handover");
}

bool ZVInstanceHandOver::listen(std::function<void()> onReopen)
{
    m_onReopen = std::move(onReopen);
    const QString path = socketPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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

bool ZVInstanceHandOver::askRunningInstanceToReopen(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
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
