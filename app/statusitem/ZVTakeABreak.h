#pragma once

#include <QObject>

// The take-a-break engine as the menu-bar module reads it: the phase of the cycle, its progress and
// the time left. This form runs no cycle: it reports the idle phase and "off" until the engine that
// schedules work and breaks sets these properties; the module follows whatever it sets.
class ZVTakeABreak : public QObject {
    Q_OBJECT
    Q_PROPERTY(double elapsedTimePercentage READ elapsedTimePercentage WRITE setElapsedTimePercentage NOTIFY
            elapsedTimePercentageChanged)
    Q_PROPERTY(qint64 currentTimerType READ currentTimerType WRITE setCurrentTimerType NOTIFY
            currentTimerTypeChanged)
    Q_PROPERTY(double remainingTime READ remainingTime WRITE setRemainingTime NOTIFY remainingTimeChanged)
    Q_PROPERTY(bool isTakeABreakOn READ isTakeABreakOn WRITE setIsTakeABreakOn NOTIFY isTakeABreakOnChanged)
public:
    // The phases (`TakeABreakTimerType`).
    enum TimerType : qint64 { Idle = 1, Work = 2, ShortBreak = 3, LongBreak = 4 };

    static ZVTakeABreak& sharedInstance();

    double elapsedTimePercentage() const { return m_elapsed; }
    qint64 currentTimerType() const { return m_type; }
    double remainingTime() const { return m_remaining; }
    bool isTakeABreakOn() const { return m_on; }

    void setElapsedTimePercentage(double value);
    void setCurrentTimerType(qint64 type);
    void setRemainingTime(double seconds);
    void setIsTakeABreakOn(bool on);

signals:
    void elapsedTimePercentageChanged();
    void currentTimerTypeChanged();
    void remainingTimeChanged();
    void isTakeABreakOnChanged();

private:
    double m_elapsed = 0;
    qint64 m_type = Idle;
    double m_remaining = 0;
    bool m_on = false;
};
