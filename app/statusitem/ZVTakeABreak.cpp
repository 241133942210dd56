/*
 * Keeps the break cycle's state in one shared object whose setters signal only when the stored
 * value really changes.
 */
#include "app/statusitem/ZVTakeABreak.h"

#include <QtGlobal>

ZVTakeABreak& ZVTakeABreak::sharedInstance()
{
    static ZVTakeABreak engine;
    return engine;
}

void ZVTakeABreak::setElapsedTimePercentage(double value)
{
    // Clamped before the comparison, so 1.4 arriving after 1.0 is no change.
    value = qBound(0.0, value, 1.0);
    if (value == m_elapsed)
        return;
    m_elapsed = value;
    emit elapsedTimePercentageChanged();
}

void ZVTakeABreak::setCurrentTimerType(qint64 type)
{
    // A phase outside the enum, such as 0 or 5, is dropped and the current one stays.
    if (type < Idle || type > LongBreak || type == m_type)
        return;
    m_type = type;
    emit currentTimerTypeChanged();
}

void ZVTakeABreak::setRemainingTime(double seconds)
{
    if (seconds == m_remaining)
        return;
    m_remaining = seconds;
    emit remainingTimeChanged();
}

void ZVTakeABreak::setIsTakeABreakOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    emit isTakeABreakOnChanged();
}
