#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

namespace platform {
class TouchBarButton;
}
class ZVTakeABreak;

// The touch strip's take-a-break button: its usual picture while the cycle is idle, otherwise a
// progress ring whose pie grows clockwise from twelve o'clock, white during work, amber during a
// short break and red during a long one. Rides on the strip's button and follows the engine.
class QXButtonTakeABreak : public QObject {
    Q_OBJECT
    Q_PROPERTY(double elapsedTimePercentage READ elapsedTimePercentage WRITE setElapsedTimePercentage)
    Q_PROPERTY(qint64 currentTimerType READ currentTimerType WRITE setCurrentTimerType)
public:
    explicit QXButtonTakeABreak(platform::TouchBarButton* button);
    ~QXButtonTakeABreak() override;

    // Keeps the button's present picture as the idle one, then follows the engine.
    void completeInit(ZVTakeABreak* engine);

    double elapsedTimePercentage() const { return m_elapsed; }
    // Redraws only when the progress rounded to hundredths changes.
    void setElapsedTimePercentage(double value);
    qint64 currentTimerType() const { return m_type; }
    void setCurrentTimerType(qint64 type);
    float drawnElapsedTime() const { return m_drawnElapsedTime; }
    int redrawCount() const { return m_redraws; }

    // The picture for the present state at the given size and pixel scale.
    QImage updateImage(const QSizeF& size, qreal scale) const;
    static QString qxDescription();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateComplication();

    QPointer<platform::TouchBarButton> m_button;
    QImage m_offImage;
    double m_elapsed = 0;
    qint64 m_type = 1;
    float m_drawnElapsedTime = 0;
    QRectF m_oldBounds;
    bool m_redrawPending = false;
    int m_redraws = 0;
};
