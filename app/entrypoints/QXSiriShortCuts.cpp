/*
 * Incoming activity types are matched as exact strings and turned into a settings change, a timer
 * reset or a posted notice. Theme types are tried first, then city intents, then the single
 * actions, and the first match decides the outcome. The tables at the top feed both this matching
 * and the list of known types. Separately, the shared object stores the recorded voice shortcuts,
 * moving each replacement to its own thread before announcing it.
 */
#include "app/entrypoints/QXSiriShortCuts.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"

#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSiri, "zonavia.shortcuts")

namespace {

void postShortcut(const char* name, const QVariantMap& userInfo = {})
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), nullptr, userInfo);
}

QString shortcut(const char* action)
{
    return QString::fromLatin1(QXSiriShortCuts::shortcutPrefix) + QLatin1String(action);
}

const char* const themeActions[] = { "themelight", "themedark", "themedaisyblue", "themedeepdark" };
// This table only feeds knownActivityTypes(); the actions themselves are separate branches in
// shortcutWithActivity(). A name must be spelled identically in both places, as "tooglecalendar"
// is, or a listed type would answer Unknown.
const char* const simpleActions[] = { "tooglecalendar", "showhidecalendar", "openpreferences",
    "resetmeetingplanner", "todayevents", "takeabreakon", "takeabreakoff" };

// Pairs an intent type with the tab number sent along with the city in the notice. A new row is
// enough for the intent to be listed, recognized as a city pop-up and handled.
struct CityIntent {
    const char* type;
    int tab;
};
const CityIntent cityIntents[] = {
    { "QXShowNotesForCityIntent", 4 },
    { "QXTimeFormatForCityIntent", 3 },
    { "QXBusinessHoursForCityIntent", 1 },
    { "QXDaysOffForCityIntent", 2 },
};

} // namespace

bool QXSiriShortCuts::opensCityPopUp(const QString& activityType)
{
    return std::any_of(std::begin(cityIntents), std::end(cityIntents),
        [&](const CityIntent& intent) { return activityType == QLatin1String(intent.type); });
}

QXSiriShortCuts& QXSiriShortCuts::sharedInstance()
{
    static QXSiriShortCuts* instance = [] {
        auto* made = new QXSiriShortCuts; // lives until the process ends
        // The first call may come from a worker thread, and a new object belongs to the thread
        // that made it. Moving it to the application's thread lets queued calls run there. Without
        // an application object it stays with its creator, so the application should exist before
        // the first call.
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *instance;
}

QStringList QXSiriShortCuts::intentList()
{
    return { QStringLiteral("QXJoinMyCurrentVideoCallIntent"),
        QStringLiteral("QXWhenMyNextVideoCallIntent") };
}

bool QXSiriShortCuts::ismacOSSiriShortCut(const QString& activityType)
{
    return !activityType.isEmpty() && intentList().contains(activityType);
}

QStringList QXSiriShortCuts::knownActivityTypes()
{
    QStringList types;
    for (const char* action : themeActions)
        types << shortcut(action);
    for (const char* action : simpleActions)
        types << shortcut(action);
    for (const CityIntent& intent : cityIntents)
        types << QString::fromLatin1(intent.type);
    types << intentList() << QStringLiteral("QXChangeConfigurationIntent");
    return types;
}

QXSiriShortCuts::Outcome QXSiriShortCuts::shortcutWithActivity(
    const QString& type, const QVariantMap& userInfo)
{
    // The user information can carry what the user typed; only the type is logged.
    qCInfo(lcSiri) << "activity" << type;
    auto& models = QXPreferencesModel::sharedInstance();

    for (const char* action : themeActions) {
        if (type != shortcut(action))
            continue;
        // The colour comes from the user information, not from the theme's name: all four theme
        // types run the same code. A missing value or one that does not convert to a number is
        // refused before the model is touched.
        const QVariant value = userInfo.value(QString::fromLatin1(backgroundColorKey));
        bool ok = false;
        const qlonglong color = value.toLongLong(&ok);
        if (!value.isValid() || !ok)
            return Outcome::BadArguments;
        RBPrefAppearanceModel* model = models.worldClockModel();
        if (!model)
            return Outcome::Unknown;
        // Out-of-range numbers are pulled to the nearest end instead of being refused: 7 becomes 3
        // and -2 becomes 0.
        model->setWindowColor(std::clamp<qlonglong>(color, 0, 3));
        return Outcome::Handled;
    }

    for (const CityIntent& intent : cityIntents) {
        if (type != QLatin1String(intent.type))
            continue;
        const QVariant city = userInfo.value(QStringLiteral("city"));
        // The type is checked strictly because toString() would also turn a number into text. A
        // number or an empty string is therefore a bad argument, and no notice is posted.
        if (city.typeId() != QMetaType::QString || city.toString().isEmpty())
            return Outcome::BadArguments;
        postShortcut(ZVNotices::showPreferencesWorldClockWithCity,
            { { QStringLiteral("city"), city.toString() }, { QStringLiteral("tab"), intent.tab } });
        return Outcome::Handled;
    }

    // The model may be null here. Only the branches that use it check it, so notices and the
    // planner reset work without it.
    ZVMainMenuModel* menus = models.menusModel();
    if (type == shortcut("tooglecalendar")) {
        postShortcut(ZVNotices::toggleCalendar);
    } else if (type == shortcut("showhidecalendar")) {
        if (!menus)
            return Outcome::Unknown;
        menus->setIsCalendarPanelVisible(!menus->isCalendarPanelVisible());
    } else if (type == shortcut("openpreferences")) {
        postShortcut(ZVNotices::showPreferences);
    } else if (type == shortcut("resetmeetingplanner")) {
        QXTimer::sharedTimer().resetDoubleTimeValue();
    } else if (type == shortcut("todayevents")) {
        // Takes the present moment, not the planner's date, so the panel opens on today even while
        // the planner is moved.
        const auto today = QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date::now());
        postShortcut(ZVNotices::showEventsPanelAtDate,
            today ? QVariantMap { { QStringLiteral("date"), today->timeIntervalSince1970() } }
                  : QVariantMap());
    } else if (type == shortcut("takeabreakon") || type == shortcut("takeabreakoff")) {
        if (!menus)
            return Outcome::Unknown;
        // Sets the state named by the type, so a repeated request changes nothing further: the
        // "on" type gives true and the "off" type false.
        menus->setIsTakeABreakOn(type == shortcut("takeabreakon"));
    } else if (type == QLatin1String("QXJoinMyCurrentVideoCallIntent")) {
        postShortcut(ZVNotices::showQXJoinMyCurrentVideoCall);
    } else if (type == QLatin1String("QXWhenMyNextVideoCallIntent")) {
        postShortcut(ZVNotices::showQXWhenMyNextVideoCall);
    } else if (type == QLatin1String("QXChangeConfigurationIntent")) {
        // Nothing to change: the configuration is read by the widgets themselves.
    } else {
        return Outcome::Unknown;
    }
    return Outcome::Handled;
}

// On the object's own thread the list is replaced before this returns. From another thread the
// call is queued with its own copy of the records, and existingVoiceShortcut() keeps answering the
// old list until the event loop runs it.
void QXSiriShortCuts::setExistingVoiceShortcut(const QVariantList& records)
{
    if (QThread::currentThread() == thread()) {
        replaceOnMainThread(records);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, records] { replaceOnMainThread(records); }, Qt::QueuedConnection);
}

void QXSiriShortCuts::replaceOnMainThread(const QVariantList& records)
{
    // The list is stored before the notice goes out, so an observer that reads it at once gets the
    // new records.
    m_existingVoiceShortcut = records;
    postShortcut(didUpdateNotice);
}
