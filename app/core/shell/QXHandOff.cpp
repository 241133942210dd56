#include "app/core/shell/QXHandOff.h"

#include "app/core/texts/QXMessagesObject.h"

#include <algorithm>

QXHandOff& QXHandOff::sharedInstance()
{
    static QXHandOff* instance = new QXHandOff; // lives until the process ends
    return *instance;
}

void QXHandOff::updateHandOffForMeetingPlanner(const Source* source)
{
    if (!source)
        source = m_sharedSource;
    const QVariantMap record = source ? source->handOffRecord() : QVariantMap();
    const bool live = std::all_of(
        record.cbegin(), record.cend(), [](const QVariant& value) { return value.toDouble() == 0; });
    if (live) {
        resetHandOffForMeetingPlanner();
        return;
    }
    // Always called on the main thread, so the activity is updated at once: queueing it would let
    // a reset that follows run before the update and leave a stale activity behind.
    if (!m_activity) {
        m_activity = UserActivity {
            QString::fromLatin1(meetingPlannerActivityType),
            QXMessagesObject::QXLocalizeString(QString::fromLatin1(meetingPlannerActivityTitle)),
            {},
            true,
        };
    }
    m_activity->userInfo = record;
    emit currentActivityChanged();
}

void QXHandOff::resetHandOffForMeetingPlanner()
{
    if (!m_activity)
        return;
    m_activity.reset();
    emit currentActivityChanged();
}

bool QXHandOff::continueUserActivity(const UserActivity& activity, Source* target)
{
    if (activity.activityType != QLatin1String(meetingPlannerActivityType))
        return false;
    if (!target)
        target = m_sharedSource;
    if (!target)
        return false;
    const QVariantMap record = activity.userInfo; // applying it republishes the current activity
    return target->updateTimerFromHandOff(record);
}
