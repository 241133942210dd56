/*
 * Decides once whether to start the main program and logs the outcome. The constructor supplies a
 * lock check, a launcher and the helper's real path, each replaceable through its setter.
 * applicationWillFinishLaunching then uses them in turn: check, derive the program's path, launch.
 */
#include "loginhelper/AppDelegate.h"

#include "platform/core/Log.h"
#include "platform/ipc/InstanceLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace {
const QString kProgramName = QStringLiteral("Zonavia");
}

AppDelegate::AppDelegate()
    : m_isRunning([] {
        return platform::InstanceLock::isHeld(QString::fromLatin1(platform::InstanceLock::kMainProgram));
    })
    , m_launcher([](const QString& program, const QStringList& arguments) {
        // Detached, so the started program outlives this short-lived helper.
        return QProcess::startDetached(program, arguments);
    })
    , m_helperPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
{
}

QString AppDelegate::mainProgramPathForHelper(const QString& helperPath)
{
    // The leading slash yields an empty first component, which keeps the result absolute:
    // /usr/libexec/zonavia/helper is cut to "" and usr, then becomes /usr/bin/zonavia.
    QStringList components = helperPath.split(QLatin1Char('/'));
    // Drop the helper's own name and the folders zonavia and libexec.
    for (int i = 0; i < 3 && !components.isEmpty(); ++i)
        components.removeLast();
    components << QStringLiteral("bin") << QStringLiteral("zonavia");
    return components.join(QLatin1Char('/'));
}

void AppDelegate::applicationWillFinishLaunching()
{
    using platform::Log;
    Log::info(QStringLiteral("%1 %2").arg(kProgramName, QStringLiteral("Login Helper Start Running")));
    // One lock, so at most one running instance to report.
    const bool running = m_isRunning && m_isRunning();
    if (running)
        Log::info(QStringLiteral("%1 %2").arg(kProgramName, QStringLiteral("Already Running")));
    // An empty check counts as not running, so the launch goes ahead.
    if (!running) {
        const QString path = mainProgramPathForHelper(m_helperPath);
        if (m_launcher)
            m_launcher(path, QStringList());
        Log::info(QStringLiteral("App To Launch : %1").arg(path));
    }
    Log::info(QStringLiteral("%1 %2").arg(kProgramName, QStringLiteral("Login Helper Stop Running")));
}
