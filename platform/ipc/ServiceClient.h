#pragma once

#include "platform/ipc/Frame.h"
#include "platform/ipc/PeerCredentials.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

class QLocalSocket;

namespace platform {

// The calling side of a named local service. Calls are queued and sent over one connection;
// when nobody listens yet, the service's executable is started from libexec/zonavia/ and the
// connection is tried again with growing pauses. Every call gets exactly one result: the reply,
// the service's error, or the transport's failure (disconnect, time-out, service unavailable).
class ServiceClient : public QObject {
    Q_OBJECT

public:
    enum class Status { Ok, ServiceError, Disconnected, TimedOut, Unavailable };
    struct Result {
        Status status = Status::Unavailable;
        QVariant value; // the reply when Ok
        QString message; // the service's error text when ServiceError
        bool ok() const { return status == Status::Ok; }
    };
    using Callback = std::function<void(const Result&)>;
    // Starts a program without a shell; true when it could be started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    // `executableName` is the file in libexec/zonavia/ that serves `serviceName`; empty never launches.
    ServiceClient(const QString& serviceName, const QString& executableName, QObject* parent = nullptr);
    ~ServiceClient() override;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // The pauses between connection attempts after the service was started.
    void setRetryDelays(const QList<int>& milliseconds) { m_retryDelays = milliseconds; }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    void setPeerCheck(PeerCredentials::Check check) { m_peerCheck = std::move(check); }

    void call(const QString& op, const QVariantList& args, Callback callback);
    // An operation that sends no answer (it may end the service).
    void send(const QString& op, const QVariantList& args = {});
    // Closes the connection; calls still waiting get Disconnected.
    void close();

    bool isConnected() const;

private:
    struct Pending {
        QByteArray frame;
        Callback callback; // empty for send()
        QElapsedTimer started;
    };
    void enqueue(Pending pending);
    void connectNow();
    void onConnected();
    void onConnectFailed();
    void onReadyRead();
    void flushQueue();
    void failAll(Status status);
    void checkTimeouts();
    void resetSocket();

    QString m_serviceName;
    QString m_executableName;
    QLocalSocket* m_socket = nullptr;
    bool m_connecting = false;
    bool m_launched = false;
    int m_attempt = 0;
    int m_timeoutMs = 10000;
    // Short and even for the time a started service takes to listen (a tenth to a quarter of a
    // second, longer on a busy machine), so that a first query does not wait out a pause it no
    // longer needs; growing after that. A failed attempt costs next to nothing.
    QList<int> m_retryDelays = defaultRetryDelays();
    static QList<int> defaultRetryDelays();
    Launcher m_launcher;
    PeerCredentials::Check m_peerCheck = PeerCredentials::defaultCheck();
    FrameReader m_reader { Frame::kMaximumReplySize };
    std::deque<Pending> m_queued; // not yet written
    std::deque<Pending> m_awaiting; // written, waiting for their answers in order
    QTimer m_timeoutTimer;
    QTimer m_retryTimer;
};

} // namespace platform
