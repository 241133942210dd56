#pragma once

#include <QWidget>

class ZVTakeABreak;

// The time left in a break, minutes and seconds on either side of a colon that stays put while
// the digits change. Follows the engine's remaining time once bound.
class ZVTakeBreakShieldTimerView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double remainingTime READ remainingTime WRITE setRemainingTime)
public:
    explicit ZVTakeBreakShieldTimerView(QWidget* parent = nullptr);
    ~ZVTakeBreakShieldTimerView() override;

    void bindToEngine(ZVTakeABreak* engine);
    double remainingTime() const { return m_remainingTime; }
    // Repaints only when the shown text changes.
    void setRemainingTime(double seconds);
    bool isForcedDark() const { return m_isForcedDark; }
    void setIsForcedDark(bool value);

    // "MM:SS" in the locale's digits.
    static QString notifierTimeRemaining(double seconds);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_remainingTime = 0;
    bool m_isForcedDark = false;
    QString m_text;
};
