/*
 * Receives calls from the session bus and passes them to the hand-off, shortcut and
 * text-conversion singletons or to the window functions it was given. In the other direction it
 * announces changes of the offered activity, which starts only once registerOn has succeeded and
 * stored the connection's name. Slots report bad input through fail, which picks a bus error or a
 * log line depending on the caller.
 */
#include "app/entrypoints/ZVOutsideEntryPoint.h"

#include "app/core/outsidetext/QXConvertFromExternal.h"
#include "app/core/shell/QXHandOff.h"
#include "app/entrypoints/QXSiriShortCuts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEntry, "zonavia.entrypoint")

ZVOutsideEntryPoint::ZVOutsideEntryPoint(std::function<void()> toggleWindow, QObject* parent)
    : QObject(parent)
    , m_toggleWindow(std::move(toggleWindow))
{
    // Connected from construction on; until the name is claimed, announceActivity returns without
    // sending.
    connect(&QXHandOff::sharedInstance(), &QXHandOff::currentActivityChanged, this,
        &ZVOutsideEntryPoint::announceActivity);
}

QVariantMap ZVOutsideEntryPoint::currentActivity() const
{
    const std::optional<QXHandOff::UserActivity>& activity = QXHandOff::sharedInstance().currentActivity();
    if (!activity)
        return {};
    return { { QStringLiteral("activityType"), activity->activityType },
        { QStringLiteral("title"), activity->title }, { QStringLiteral("userInfo"), activity->userInfo } };
}

void ZVOutsideEntryPoint::announceActivity()
{
    if (m_connectionName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The standard signal carries the interface, the changed properties with their new values and
    // the names of invalidated ones. The interface declared in the header has the same text as
    // serviceName, so that constant serves here; the two must stay equal or listeners will not
    // match the change to this object.
    signal << QString::fromLatin1(serviceName)
           << QVariantMap { { QStringLiteral("CurrentActivity"), currentActivity() } } << QStringList();
    QDBusConnection(m_connectionName).send(signal);
}

bool ZVOutsideEntryPoint::registerOn(QDBusConnection connection)
{
    if (!connection.isConnected())
        return false;
    // The object goes up before the name is claimed, so a caller that sees the name appear already
    // finds something to call.
    if (!connection.registerObject(QString::fromLatin1(objectPath), this,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)) {
        qCWarning(lcEntry) << "cannot register the outside entry point object";
        return false;
    }
    if (!connection.registerService(QString::fromLatin1(serviceName))) {
        qCWarning(lcEntry) << "the bus name is held by another process";
        // Takes the first step back, so a failed claim leaves nothing exported and
        // m_connectionName stays empty.
        connection.unregisterObject(QString::fromLatin1(objectPath));
        return false;
    }
    m_connectionName = connection.name();
    return true;
}

void ZVOutsideEntryPoint::fail(const char* name, const QString& message)
{
    // The slots can also be called from inside the process, where there is no message to answer.
    // For a bus call the error reply replaces the normal one, so the false returned afterwards is
    // not sent as well.
    if (calledFromDBus())
        sendErrorReply(QString::fromLatin1(name), message);
    else
        qCWarning(lcEntry) << name << message;
}

bool ZVOutsideEntryPoint::ContinueActivity(const QString& activityType, const QVariantMap& userInfo)
{
    // These kinds show their result in the main window, so it is opened before the action runs;
    // for other types the window is left as it is.
    const bool showsInWindow = activityType == QLatin1String(QXHandOff::meetingPlannerActivityType)
        || activityType == QString::fromLatin1(QXSiriShortCuts::shortcutPrefix) + QLatin1String("todayevents")
        || QXSiriShortCuts::opensCityPopUp(activityType);
    if (showsInWindow && m_openWindow)
        m_openWindow();
    if (activityType == QLatin1String(QXHandOff::meetingPlannerActivityType)) {
        // The timer validates the record and applies nothing of a bad one.
        QXHandOff::UserActivity activity { activityType, {}, userInfo, false };
        if (QXHandOff::sharedInstance().continueUserActivity(activity))
            return true;
        fail(invalidArgumentsError, QStringLiteral("the planned-time record was refused"));
        return false;
    }
    // Handled and BadArguments return from inside the switch; only Unknown leaves it and reaches
    // the error below.
    switch (QXSiriShortCuts::sharedInstance().shortcutWithActivity(activityType, userInfo)) {
    case QXSiriShortCuts::Outcome::Handled:
        return true;
    case QXSiriShortCuts::Outcome::BadArguments:
        fail(invalidArgumentsError, QStringLiteral("the activity lacks what its action needs"));
        return false;
    case QXSiriShortCuts::Outcome::Unknown:
        break;
    }
    fail(unknownActivityError, QStringLiteral("no action for this activity type"));
    return false;
}

bool ZVOutsideEntryPoint::ContinueActivity(const QString& activityType)
{
    return ContinueActivity(activityType, QVariantMap());
}

void ZVOutsideEntryPoint::TextToLocalTime(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        fail(invalidArgumentsError, QStringLiteral("no text given"));
        return;
    }
    QXConvertFromExternal::sharedInstance().displayLocalDateFromString(text);
}

void ZVOutsideEntryPoint::ToggleWindow()
{
    if (m_toggleWindow)
        m_toggleWindow();
}
