#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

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

    // What the hand-off needs of a time source: its planned-time offsets as a record, and a way
    // to apply one. The time source implements it, so the hand-off knows nothing of timers.
    class Source {
    public:
        virtual QVariantMap handOffRecord() const = 0;
        // Answers whether the record was applied.
        virtual bool updateTimerFromHandOff(const QVariantMap& record) = 0;

    protected:
        ~Source() = default;
    };

    static QXHandOff& sharedInstance();

    // The source used when a call names none: the program's shared time source, which registers
    // itself when it is created.
    void setSharedSource(Source* source) { m_sharedSource = source; }

    // Publishes the offsets of `source` (the shared source when null): ends the activity when all
    // are zero, else creates it when needed and sets the record as its user information.
    void updateHandOffForMeetingPlanner(const Source* source = nullptr);
    // Ends the activity.
    void resetHandOffForMeetingPlanner();
    // Hands a continued planner activity to `target` (the shared source when null). Activities of
    // another type are refused. Answers whether the record was applied.
    bool continueUserActivity(const UserActivity& activity, Source* target = nullptr);

    // The current activity, if any.
    const std::optional<UserActivity>& currentActivity() const { return m_activity; }

signals:
    void currentActivityChanged();

private:
    QXHandOff() = default;
    std::optional<UserActivity> m_activity;
    Source* m_sharedSource = nullptr;
};
