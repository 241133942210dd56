#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

class QXTimer;

// Publishes the planned-time offsets of the time source as the application's current user
// activity, so that another device (or, here, another part of the program) can continue it. It
// holds at most one activity. Main thread only.
class QXHandOff : public QObject {
    Q_OBJECT
public:
    static constexpr const char* meetingPlannerActivityType = "com.korvane.zonavia.slider";
    static constexpr const char* meetingPlannerActivityTitle = "Meeting Planner";

    // The in-process stand-in of a user activity.
    struct UserActivity {
        QString activityType;
        QString title;
        QVariantMap userInfo;
        bool isCurrent = false;
    };

    static QXHandOff& sharedInstance();

    // Publishes the three offsets of `source` (the shared timer when null): ends the activity when
    // all are zero, else creates it when needed and sets the record as its user information.
    void updateHandOffForMeetingPlanner(const QXTimer* source = nullptr);
    // Ends the activity.
    void resetHandOffForMeetingPlanner();
    // Hands a continued planner activity to `target` (the shared timer when null). Activities of
    // another type are refused. Answers whether the record was applied.
    bool continueUserActivity(const UserActivity& activity, QXTimer* target = nullptr);

    // The current activity, if any.
    const std::optional<UserActivity>& currentActivity() const { return m_activity; }

signals:
    void currentActivityChanged();

private:
    QXHandOff() = default;
    std::optional<UserActivity> m_activity;
};
