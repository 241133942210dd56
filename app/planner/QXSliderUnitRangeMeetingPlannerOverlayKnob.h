#pragma once

#include "app/interfacekit/views/QXView.h"
#include "app/planner/QXSliderRangeKnobGeometry.h"

#include <QPointer>

class QXTimer;
class ZVClockDigitalEndDate;
class ZVClockHandOver;
class ZVClockDigitalRegular;

// One row's part of the range knob: as wide as the knob, it shades its two sides, tints the
// planned range and shows the row clock's time at the planned time and, when there is room, at
// the end of the range.
class QXSliderUnitRangeMeetingPlannerOverlayKnob : public QXView {
    Q_OBJECT
public:
    explicit QXSliderUnitRangeMeetingPlannerOverlayKnob(QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXSliderUnitRangeMeetingPlannerOverlayKnob() override;

    void addOverlayKnobToContainer(QWidget* container);
    void removeCustomControl();

    void setBundleIdentifier(const QString& identifier);
    QString bundleIdentifier() const { return m_bundleIdentifier; }
    void setIsActiveVisible(bool visible);
    void setIsLocatedInTouchBar(bool value);
    void setRefCityHeight(double height);
    const QXSliderRangeKnobGeometry& knobGeometry() const { return m_geometry; }
    void placeInContainer();
    bool showsEndClock() const;
    ZVClockDigitalRegular* mainClockComplication() const;
    ZVClockDigitalEndDate* secondClockComplication() const;
    // The two time texts as shown (start, end; the end empty while hidden).
    QString mainClockText() const;
    QString secondClockText() const;

    bool isFlipped() const override { return true; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QXTimer& timer() const;
    void addClocks();
    void placeClocks();

    QPointer<QXTimer> m_timer;
    QPointer<QWidget> m_container;
    QXSliderRangeKnobGeometry m_geometry;
    QString m_bundleIdentifier;
    bool m_isActiveVisible = true;
    bool m_isLocatedInTouchBar = false;
    QPointer<ZVClockDigitalRegular> m_mainClock;
    QPointer<ZVClockDigitalEndDate> m_secondClock;
    QPointer<ZVClockHandOver> m_handOver;
};
