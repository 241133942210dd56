#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

// The one object on the session bus through which the outside reaches the program: shortcut
// activities and intents, the continuation of a planned time handed off from elsewhere, the
// text-to-local-time command and the window toggle of the desktop file's actions.
// Bad arguments are answered with a D-Bus error and change nothing. Main thread only.
class ZVOutsideEntryPoint : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.korvane.zonavia")
    // The activity the program offers (the planned time), so that other programs can follow it:
    // "activityType", "title" and "userInfo", or an empty dictionary while none is offered. Its
    // changes are announced with the standard PropertiesChanged signal.
    Q_PROPERTY(QVariantMap CurrentActivity READ currentActivity)
public:
    static constexpr const char* serviceName = "com.korvane.zonavia";
    static constexpr const char* objectPath = "/com/korvane/zonavia";
    static constexpr const char* unknownActivityError = "com.korvane.zonavia.Error.UnknownActivity";
    static constexpr const char* invalidArgumentsError = "com.korvane.zonavia.Error.InvalidArguments";

    explicit ZVOutsideEntryPoint(std::function<void()> toggleWindow, QObject* parent = nullptr);

    // Registers the object and claims the service name on `connection`. Answers whether both
    // succeeded (another instance holding the name makes it fail).
    bool registerOn(QDBusConnection connection);
    // Opens the main window; a planned time handed over and today's events are shown in it, so
    // they open it first.
    void setOpenWindowHandler(std::function<void()> openWindow) { m_openWindow = std::move(openWindow); }
    QVariantMap currentActivity() const;

public slots:
    // Answers true when the activity was handled; an unknown type or unusable user information
    // gives an error instead.
    bool ContinueActivity(const QString& activityType, const QVariantMap& userInfo);
    // The same without user information, for callers that cannot build a dictionary of variants
    // (dbus-send, and so the desktop file's actions).
    bool ContinueActivity(const QString& activityType);
    // Shows the date found in the text as a notification in local time.
    void TextToLocalTime(const QString& text);
    void ToggleWindow();

private:
    void fail(const char* name, const QString& message);
    void announceActivity();
    std::function<void()> m_toggleWindow;
    std::function<void()> m_openWindow;
    QString m_connectionName;
};
