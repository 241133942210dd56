#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts the main program when the user logs in, unless it already runs, and says so in the log.
class AppDelegate {
public:
    // Whether the main program runs: by default, whether its single-instance lock is held.
    using RunningCheck = std::function<bool()>;
    // Starts a program without a shell; its success is not looked at.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    AppDelegate();

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching() { }

    // The helper lies at <root>/libexec/zonavia/<helper>; the program at <root>/bin/zonavia.
    static QString mainProgramPathForHelper(const QString& helperPath);

    void setRunningCheck(RunningCheck check) { m_isRunning = std::move(check); }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    void setHelperPath(const QString& path) { m_helperPath = path; }

private:
    RunningCheck m_isRunning;
    Launcher m_launcher;
    QString m_helperPath;
};
