#pragma once

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace zvtest {

// A private X server for tests of the key grabs, and xdotool to press keys on it as a user
// would. available() is false when Xvfb or xdotool is missing (tools/install-deps installs both).
class XvfbServer {
public:
    static bool toolsPresent()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    XvfbServer()
    {
        if (!toolsPresent())
            return;
        // A display number of our own; a taken one makes the server exit at once and we move on.
        for (int attempt = 0; attempt < 20 && m_display.isEmpty(); ++attempt) {
            const QByteArray number
                = QByteArray::number(400 + (QCoreApplication::applicationPid() + attempt * 37) % 500);
            const QString socket = QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number);
            if (QFile::exists(socket))
                continue;
            auto server = std::make_unique<QProcess>();
            server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Without -noreset the server resets when its last client leaves, and refuses the
            // clients that come while it does: a hot key that connects only while it holds a key
            // is often the only client here.
            server->start(QStringLiteral("Xvfb"),
                { QStringLiteral(":") + QString::fromLatin1(number), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset") });
            if (waitUntil([&] { return QFile::exists(socket) || server->state() == QProcess::NotRunning; })
                && server->state() == QProcess::Running) {
                m_server = std::move(server);
                m_display = ":" + number;
            }
        }
    }
    ~XvfbServer()
    {
        if (m_server) {
            m_server->terminate();
            m_server->waitForFinished(5000);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool available() const { return !m_display.isEmpty(); }
    QByteArray display() const { return m_display; }

    // Presses a key chord in xdotool's notation ("ctrl+shift+k"); answers whether xdotool ran.
    bool press(const QString& keys) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), { QStringLiteral("key"), keys });
        return tool.waitForFinished(10000) && tool.exitCode() == 0;
    }

private:
    QByteArray m_display;
    std::unique_ptr<QProcess> m_server;
};

} // namespace zvtest
