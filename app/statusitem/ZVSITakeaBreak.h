#pragma once

#include "app/statusitem/ZVSICommonItem.h"

// The take-a-break cycle in the status item: a stopwatch dial whose pie grows with the progress of
// the current phase, or a timer-off glyph while the cycle is off. It ignores the menu-bar tick and
// redraws on each hundredth of progress and on each change of phase. A click switches the cycle
// on or off and never opens the main window.
class ZVSITakeaBreak : public ZVSICommonItem {
    Q_OBJECT
    Q_PROPERTY(double elapsedTimePercentage READ elapsedTimePercentage WRITE setElapsedTimePercentage)
    Q_PROPERTY(qint64 currentTimerType READ currentTimerType WRITE setCurrentTimerType)
public:
    explicit ZVSITakeaBreak(QWidget* parent = nullptr);

    QSizeF moduleSize() const override { return QSizeF(26, menubarHeight); }
    bool handlesClicks() const override { return true; }
    void removeCustomControl() override;
    void updateComplication() override;
    QString accessibilityLabel() const override;

    double elapsedTimePercentage() const { return m_elapsed; }
    void setElapsedTimePercentage(double value);
    qint64 currentTimerType() const { return m_type; }
    void setCurrentTimerType(qint64 type);
    float drawnElapsedTime() const { return m_drawnElapsedTime; }
    // "Remaining time:" and the time left in the phase as hh:mm:ss.
    static QString toolTipForRemainingTime(double seconds);
    QRectF outerRect() const;
    QRectF innerRect() const { return outerRect().adjusted(1.5, 1.5, -1.5, -1.5); }
    // The fill of the progress pie for a phase.
    static QColor progressColor(qint64 type);

protected:
    void dateProcessing() override { }
    void drawItem(QPainter& painter) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage updateImage() const;
    void updateToolTip();

    double m_elapsed = 0;
    qint64 m_type = 1;
    float m_drawnElapsedTime = 0;
    bool m_isClickDown = false;
    bool m_updatePending = false;
};
