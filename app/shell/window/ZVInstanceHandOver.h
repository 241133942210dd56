#pragma once

#include "platform/ipc/PeerCredentials.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QLocalServer;

// A second start of the program hands over to the one already running: it connects to a socket
// only this user can reach, in the user's runtime folder, and the running program opens its
// window as a reopen would.
class ZVInstanceHandOver : public QObject {
    Q_OBJECT
public:
    explicit ZVInstanceHandOver(QObject* parent = nullptr);
    ~ZVInstanceHandOver() override;

    // Where the running program listens.
    static QString socketPath();
    // The running program: listens for later starts; `onReopen` runs for each. Only the holder of
    // the instance lock calls this, so a socket left by a crashed run is removed first.
    bool listen(std::function<void()> onReopen);
    // A later start: asks the running program to open its window; true once it confirmed.
    static bool askRunningInstanceToReopen(int timeoutMs = 3000);

    // How often the listener checks on its own that it still listens (before listen()). At 0 it
    // checks only when told to: the program does on each tick of its clock, a wake it has anyway.
    void setRelistenInterval(int milliseconds) { m_relistenIntervalMs = milliseconds; }
    // Listens anew when Qt has stopped listening (it does when accepting fails, out of descriptors).
    void listenAgainIfClosed();
    // A later start that connects and says nothing is cut off after this long.
    void setConnectionTimeout(int milliseconds) { m_connectionTimeoutMs = milliseconds; }
    // Who may hand over: by default only a process of this user, as the kernel names the peer
    // (the folder's modes alone would let anyone in once they were loosened). Tests play others.
    void setPeerCheck(platform::PeerCredentials::Check check) { m_peerCheck = std::move(check); }
    bool isListening() const;

private:
    bool listenNow();

    QLocalServer* m_server = nullptr;
    std::function<void()> m_onReopen;
    platform::PeerCredentials::Check m_peerCheck = platform::PeerCredentials::defaultCheck();
    QTimer m_watch;
    int m_relistenIntervalMs = 30000;
    int m_connectionTimeoutMs = 5000;
    bool m_failureLogged = false;
};
