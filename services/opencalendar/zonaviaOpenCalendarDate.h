#pragma once

#include "platform/core/Date.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

// Shows a day in the user's desktop calendar application. The day-view script of the original
// platform is still built (and logged) so its text stays the reference for what is asked; it is
// carried out by starting the first installed calendar application of a known list with the date
// on its command line, each argument on its own and never through a shell.
class zonaviaOpenCalendarDate {
public:
    static constexpr const char* kServiceName = "com.korvane.zonaviaOpenCalendarDate";
    static constexpr const char* kExecutableName = "zonaviaOpenCalendarDate";
    static constexpr const char* kOpenOperation = "openCalendarAtDate:withReply:";
    static constexpr const char* kCloseOperation = "closeService";

    struct CalendarApplication {
        QString desktopId; // the desktop-file id, without ".desktop"
        QString program; // looked up on PATH
        std::function<QStringList(QDate)> arguments;
    };
    // Finds the program of an installed application; empty when it is not installed.
    using Finder = std::function<QString(const CalendarApplication&)>;
    // Starts a program with an argument list (no shell); true when it started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
    // The reply: nothing on success, else the error text.
    using Reply = std::function<void(const std::optional<QString>& error)>;

    static zonaviaOpenCalendarDate& sharedObject();

    static const std::vector<CalendarApplication>& knownApplications();
    // An application is installed when its desktop file is in the applications folders and its
    // program is on PATH.
    static QString installedProgram(const CalendarApplication& application);

    // The day-view script for the day of `date` in the local calendar; no date means today.
    static QString scriptForDate(std::optional<platform::Date> date);
    static QString scriptForDay(unsigned long year, unsigned long month, unsigned long day);

    void openCalendarAtDateWithReply(std::optional<platform::Date> date, const Reply& reply);
    void closeService();

    // The wire form: ["openCalendarAtDate:withReply:", [] or [seconds since 1970]] answers
    // {"reply": {}} or {"reply": {"error": text}}.
    std::optional<QVariantMap> handle(const QString& op, const QVariantList& args);

    void setFinder(Finder finder) { m_finder = std::move(finder); }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

    zonaviaOpenCalendarDate();

private:
    Finder m_finder;
    Launcher m_launcher;
};
