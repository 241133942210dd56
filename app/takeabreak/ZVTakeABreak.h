#pragma once

#include "platform/ui/notifications/UserNotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class QXTimer;
class RBPrefTakeABreakModel;

// Paces the user's work: while switched on it runs a repeating cycle of work periods and breaks
// counted from the cycle start, evaluates it on every tick, warns before a break with a
// notification offering "Snooze", and at each change of phase announces the start or end of a
// break shown on the screens or delivers a notification, as the user chose for that phase. The
// shields, the menu-bar module, the touch strip's button and the shields' timer follow it; it
// knows none of them.
class ZVTakeABreak : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTakeABreakOn READ isTakeABreakOn WRITE setIsTakeABreakOn NOTIFY isTakeABreakOnChanged)
    Q_PROPERTY(double takeabreakDate READ takeabreakDate WRITE setTakeabreakDate NOTIFY takeabreakDateChanged)
    Q_PROPERTY(
        float workDurationSecond READ workDurationSecond WRITE setWorkDurationSecond NOTIFY durationsChanged)
    Q_PROPERTY(float shortBreakDurationSecond READ shortBreakDurationSecond WRITE setShortBreakDurationSecond
            NOTIFY durationsChanged)
    Q_PROPERTY(float longBreakDurationSecond READ longBreakDurationSecond WRITE setLongBreakDurationSecond
            NOTIFY durationsChanged)
    Q_PROPERTY(bool isPomodoroStyleUsed READ isPomodoroStyleUsed WRITE setIsPomodoroStyleUsed NOTIFY
            durationsChanged)
    Q_PROPERTY(qint64 shortBreakIteration READ shortBreakIteration WRITE setShortBreakIteration NOTIFY
            durationsChanged)
    Q_PROPERTY(qint64 endBreakSound READ endBreakSound WRITE setEndBreakSound NOTIFY soundsChanged)
    Q_PROPERTY(qint64 endWorkSound READ endWorkSound WRITE setEndWorkSound NOTIFY soundsChanged)
    Q_PROPERTY(qint64 currentTimerType READ currentTimerType WRITE setCurrentTimerType NOTIFY
            currentTimerTypeChanged)
    Q_PROPERTY(double elapsedTime READ elapsedTime NOTIFY elapsedTimeChanged)
    Q_PROPERTY(double elapsedTimePercentage READ elapsedTimePercentage WRITE setElapsedTimePercentage NOTIFY
            elapsedTimePercentageChanged)
    Q_PROPERTY(double remainingTime READ remainingTime WRITE setRemainingTime NOTIFY remainingTimeChanged)
public:
    // The phases (`TakeABreakTimerType`).
    enum TimerType : qint64 { Idle = 1, Work = 2, ShortBreak = 3, LongBreak = 4 };
    // How a break is shown (`TakeABreakStyle`).
    enum Style : qint64 { QuotesShield = 0, WorldMapShield = 1, NotificationOnly = 2 };

    static constexpr double warningLeadTime = 20;
    static constexpr double snoozeLength = 540;
    static constexpr const char* snoozeActionKey = "snooze";

    // What the engine asks of the desktop; tests give fakes.
    struct Services {
        std::function<void(const platform::UserNotification&)> deliver;
        std::function<void()> removeAllDelivered;
        std::function<double()> secondsSinceLastInput;
        std::function<QStringList()> systemSounds;
        std::function<void(const QString& name)> playSoundNamed;
        // The short message shown when the user switches the cycle on or off.
        std::function<void(const QString& text, const QString& iconName)> showMessage;
    };
    // The desktop's own: the notification centre, the idle time, the sound theme, no message.
    static Services systemServices();
    // Where the switching message goes in the running program (the window's temporary message).
    static void setMessagePresenter(
        std::function<void(const QString& text, const QString& iconName)> presenter);

    // The engine of the program, bound to the settings models and the shared timer on first use.
    static ZVTakeABreak& sharedInstance();

    // An engine bound to the given models (any may be null: that value then stays at its default).
    ZVTakeABreak(RBPrefTakeABreakModel* model, QObject* menusModel, QObject* timer, Services services,
        QObject* parent = nullptr);
    ~ZVTakeABreak() override;

    bool isTakeABreakOn() const { return m_isTakeABreakOn; }
    void setIsTakeABreakOn(bool on);
    double takeabreakDate() const { return m_takeabreakDate; }
    void setTakeabreakDate(double date);
    float workDurationSecond() const { return m_work; }
    void setWorkDurationSecond(float seconds);
    float shortBreakDurationSecond() const { return m_short; }
    void setShortBreakDurationSecond(float seconds);
    float longBreakDurationSecond() const { return m_long; }
    void setLongBreakDurationSecond(float seconds);
    bool isPomodoroStyleUsed() const { return m_pomodoro; }
    void setIsPomodoroStyleUsed(bool on);
    qint64 shortBreakIteration() const { return m_iterations; }
    void setShortBreakIteration(qint64 count);
    qint64 endBreakSound() const { return m_endBreakSound; }
    void setEndBreakSound(qint64 index);
    qint64 endWorkSound() const { return m_endWorkSound; }
    void setEndWorkSound(qint64 index);

    qint64 currentTimerType() const { return m_type; }
    // A phase change: leaving or entering idle never acts; any other change runs the phase's action.
    void setCurrentTimerType(qint64 type);
    double elapsedTime() const { return m_elapsedTime; }
    // Progress within the phase: warns when due, then publishes the fraction and the time left.
    void setElapsedTime(double seconds);
    double elapsedTimePercentage() const { return m_percentage; }
    void setElapsedTimePercentage(double value);
    double remainingTime() const { return m_remaining; }
    void setRemainingTime(double seconds);

    double currentMaxElapsed() const;
    double totalCycleLength() const;
    struct Position {
        qint64 type;
        double time;
    };
    Position typeForTimeDiff(double seconds) const;

    // One evaluation of the cycle at the present time.
    void updateComplication();
    void resetTakeABreak();
    // The shields' Cancel: the current phase ends now.
    void terminateBreakFromUserAction();
    void snoozeTime();

    // What the notification centre reports.
    void didDeliverNotification(const QString& identifier);
    void didActivateNotification(const QString& identifier, const QString& actionKey);

    // Whether a break is shown on the screens: from breakStarted to breakEnded.
    bool isBreakShown() const { return m_isBreakShown; }
    static QString generateRandomInternalRef();
    static QString notificationTitle() { return QStringLiteral("Zonavia"); }
    static double warningTime() { return warningLeadTime; }
    QString warningIdentifierNotification() const { return m_warningIdentifier; }
    bool isDeviceSleeping() const { return m_isDeviceSleeping; }
    double activationDate() const { return m_activationDate; }

signals:
    void isTakeABreakOnChanged();
    void takeabreakDateChanged();
    void durationsChanged();
    void soundsChanged();
    void currentTimerTypeChanged();
    void elapsedTimeChanged();
    void elapsedTimePercentageChanged();
    void remainingTimeChanged();
    // A break to be shown on the screens begins, in the given style (QuotesShield or
    // WorldMapShield); it lasts until breakEnded.
    void breakStarted(qint64 style);
    void breakEnded();

private:
    void willSleep();
    void didWake();
    void updateModuleStateAsPerTakeABreakState();
    void startCycle();
    void stopCycle();
    qint64 styleForType(qint64 type) const;
    void endTimerActionShieldOrNotif(qint64 newType, qint64 oldType);
    void openShield(qint64 style);
    void closeShield();
    void checkIfNeedPresentWarning();
    void presentWarningBeforeScreenSaver();
    platform::UserNotification notificationForWarning();
    platform::UserNotification notificationForType(qint64 type);
    QString soundForSoundTag(qint64 index) const;
    template <typename T> void storeCycleValue(T& field, T value);
    void playSoundTag(qint64 index);
    void playEndWorkSound();
    void playEndBreakSound();
    void deliver(const platform::UserNotification& notification);
    void removeAllDelivered();

    QPointer<RBPrefTakeABreakModel> m_model;
    Services m_services;
    // The application's clock when it is the one ticking here: it ticks every second while the
    // cycle is on, whose countdown and break times are to the second.
    QPointer<QXTimer> m_clock;
    bool m_isBreakShown = false;
    bool m_isCreating = true;
    bool m_isTakeABreakOn = false;
    double m_takeabreakDate = 0;
    float m_work = 1500;
    float m_short = 300;
    float m_long = 900;
    bool m_pomodoro = false;
    qint64 m_iterations = 4;
    qint64 m_endBreakSound = 0;
    qint64 m_endWorkSound = 0;
    qint64 m_type = Idle;
    double m_elapsedTime = 0;
    double m_percentage = 0;
    double m_remaining = 0;
    double m_activationDate = -1;
    bool m_isAuthorizedDisplayNotification = false;
    QString m_warningIdentifier;
    QSet<QString> m_ownIdentifiers;
    bool m_isWarningBeingPresented = false;
    bool m_shouldWarningBeingPresented = false;
    bool m_isDeviceSleeping = false;
    bool m_evaluationPending = false;
};
