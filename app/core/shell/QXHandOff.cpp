#include "app/core/shell/QXHandOff.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"

QXHandOff& QXHandOff::sharedInstance()
{
    static QXHandOff* instance = new QXHandOff; // lives until the process ends
    return *instance;
}

void QXHandOff::updateHandOffForMeetingPlanner(const QXTimer* source)
{
    const QXTimer& timer = source ? *source : QXTimer::sharedTimer();
    if (timer.doubleRealTimeScrubRightValue() == 0 && timer.doubleDateValue() == 0
        && timer.doubleTimeValue() == 0) {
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
    m_activity->userInfo = timer.handOffRecord();
    emit currentActivityChanged();
}

void QXHandOff::resetHandOffForMeetingPlanner()
{
    if (!m_activity)
        return;
    m_activity.reset();
    emit currentActivityChanged();
}

bool QXHandOff::continueUserActivity(const UserActivity& activity, QXTimer* target)
{
    if (activity.activityType != QLatin1String(meetingPlannerActivityType))
        return false;
    QXTimer& timer = target ? *target : QXTimer::sharedTimer();
    const QVariantMap record = activity.userInfo; // applying it republishes the current activity
    return timer.updateTimerFromHandOff(record);
}
