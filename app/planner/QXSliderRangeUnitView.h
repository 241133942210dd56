#pragma once

#include "app/clockfaces/deletebutton/QXDeleteButton.h"
#include "app/interfacekit/views/QXViewLightPlus.h"
#include "app/planner/QXSliderRangeMeetingPlanner.h"
#include "app/planner/QXSliderUnitRangeMeetingPlannerOverlayKnob.h"

#include <QPointer>

class QXTimer;

// One row of the extended planner: the clock's strip of business-hours lights across the row, its
// name over the strip's leading end with a selection mark under it, the row's part of the range
// knob, and in delete-city mode a delete button at the trailing end. The row is as tall as the
// city-name line plus 7 points, so it follows the user's text size.
class QXSliderRangeUnitView : public QXViewLightPlus {
    Q_OBJECT
public:
    explicit QXSliderRangeUnitView(QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXSliderRangeUnitView() override;

    void initCustomControl();
    void removeCustomControl();

    QString bundleIdentifier() const { return m_bundleIdentifier; }
    void setBundleIdentifier(const QString& identifier);
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);
    bool isDeleteCityModeVisible() const { return m_isDeleteCityModeVisible; }
    void setIsDeleteCityModeVisible(bool visible);
    bool isInitCompleted() const { return m_isInitCompleted; }

    double refCityHeight() const { return m_refCityHeight; }
    double rowHeight() const { return m_refCityHeight + 7; }
    QSize sizeHint() const override;

    QXSliderRangeMeetingPlanner* strip() const { return m_strip; }
    QXSliderUnitRangeMeetingPlannerOverlayKnob* overlayKnob() const { return m_overlay; }
    QXDeleteButton* deleteButton() const { return m_deleteButton; }
    // Where the parts sit (row coordinates), for tests and the layout.
    QRectF stripContainerFrame() const;
    QRectF leftOverlayFrame() const;
    QRectF rightOverlayFrame() const;
    QString cityName() const;
    // What assistive technologies hear: the clock and its time at the planned time (and at the end
    // of a planned range).
    QString accessibleNameWithTime() const;
    bool isSelected() const;
    // The focus ring shows (keyboard focus only).
    bool isFocusRingVisible() const;

    bool isFlipped() const override { return true; }

signals:
    void clicked(const QString& bundleIdentifier);
    void doubleClicked(const QString& bundleIdentifier);
    void swiped(double points);
    // A press that moves mostly up or down carries the row to a new place in the list.
    void reorderDragStarted(const QString& bundleIdentifier);
    void reorderDragMoved(double pointsDown);
    void reorderDragEnded();
    // Alt with Up or Down on the focused row carries it one place (step -1 or 1).
    void reorderStepRequested(const QString& bundleIdentifier, int step);

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void qxUINeedRefreshDueToDynamicFont() override;

private:
    QXTimer& timer() const;
    void layoutParts();
    void addDeleteButton();
    void removeDeleteButton();
    void showFocusRing(bool shown);

    QPointer<QXTimer> m_timer;
    QString m_bundleIdentifier;
    bool m_isActiveVisible = true;
    bool m_isDeleteCityModeVisible = false;
    bool m_isInitCompleted = false;
    double m_refCityHeight = 20;
    QPointer<QWidget> m_stripContainer;
    QPointer<QXSliderRangeMeetingPlanner> m_strip;
    QPointer<QXSliderUnitRangeMeetingPlannerOverlayKnob> m_overlay;
    QPointer<QXDeleteButton> m_deleteButton;
    QPointer<QWidget> m_focusRing;
    bool m_focusRingWanted = false;
    bool m_pressed = false;
    bool m_swiping = false;
    bool m_reordering = false;
    double m_pressX = 0;
    double m_lastX = 0;
    QPointF m_pressGlobal;
};
