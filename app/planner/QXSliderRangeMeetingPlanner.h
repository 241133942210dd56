#pragma once

#include "app/clockfaces/base/ZVShownClock.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/planner/QXSliderRangeMeetingPlannerGeometry.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVector>

class QXTimer;

// One clock's endless strip of business-hours lights, one light per 15 minutes of its local days:
// green within business hours, amber outside, red on days off, holidays and do-not-disturb hours.
// Its centre is the window date, so moving the planned time slides every strip together. Only the
// day whose date at the clock is the user's date at the planned moment is in full colour.
//
// The strip paints the days in sight from a cache of one 1-pixel-high image per day, which is
// rebuilt only when that day's date or colouring changes. It repaints when the window date moved
// more than a minute since its last move (a planner step moves it at once; live time once a
// minute), so a tick that changes nothing paints nothing.
class ZVClockHandOver;

class QXSliderRangeMeetingPlanner : public QXViewLight {
    Q_OBJECT
public:
    explicit QXSliderRangeMeetingPlanner(QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXSliderRangeMeetingPlanner() override;

    void initControl();
    void removeCustomControl();

    QString bundleIdentifier() const { return m_bundleIdentifier; }
    // The strip's clock: read once for the id and handed over again at each change of it, so
    // that a repaint looks nothing up.
    void setBundleIdentifier(const QString& identifier);
    void setClock(const ZVShownClock& clock);
    void clockDidChange(const ZVShownClock& clock);
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);

    // The window date the strip follows, and the one it last moved to.
    double date() const { return m_date; }
    void setDate(double windowDate);
    double movedDate() const { return m_movedDate; }

    // What a day of this clock looks like (tests, the touch strip's snapshot).
    struct Day {
        double index = 0;
        double localMidnight = 0;
        double utcOffset = 0;
        int lights = QXSliderRangeMeetingPlannerGeometry::numberOfLedPerDay;
        bool isSameDay = false;
        QVector<int> status;
        QImage image;
    };
    // The day shown at index i (its lights, its date at the clock), built on demand and cached.
    const Day& dayForIndex(double index);
    // The days in sight with the x where each is drawn, left to right.
    QList<QPair<double, double>> visibleDays();
    // Drops every cached day (settings of the clock, colours or the locale changed).
    void forceRedraw();
    int paintCount() const { return m_paintCount; }

    bool isFlipped() const override { return true; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void qxUINeedRefreshDueToColor() override;

private:
    QXTimer& timer() const;
    QXSliderRangeMeetingPlannerGeometry stripGeometry() const;
    bool isSameDayAsLocal(double localMidnight, const class ZVClockUnitClockTimeZoneObject* zone) const;
    void buildImage(Day& day, const QXSliderRangeMeetingPlannerGeometry& geometry) const;

    QPointer<QXTimer> m_timer;
    QString m_bundleIdentifier;
    QPointer<ZVClockHandOver> m_handOver;
    ZVHeldClock m_clock;
    bool m_isActiveVisible = true;
    bool m_moveScheduled = false;
    double m_date = 0;
    double m_movedDate = -1e18;
    QHash<qint64, Day> m_days;
    double m_cachedHeight = 0;
    float m_cachedScale = 0;
    int m_paintCount = 0;
};
