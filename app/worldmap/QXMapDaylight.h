#pragma once

#include "app/interfacekit/views/QXViewLightPlus.h"

#include "app/worldmap/QXMapFillCache.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <cstdint>

class QXTimer;

// The night side of the world map at the shown time, in map units (960 x 480, y north), drawn
// scaled to the view's width. The terminator is computed on a background thread; each request
// carries a generation number, and a result older than the one already shown, or arriving after
// teardown, is dropped (computations may finish out of order).
class QXMapDaylight : public QXViewLightPlus {
    Q_OBJECT
public:
    explicit QXMapDaylight(QWidget* parent = nullptr);
    ~QXMapDaylight() override;

    static QRectF mapLayerBoundingRect() { return QRectF(0, 0, 960, 480); }
    // The night area for a date: the pure computation the background thread runs.
    static QPainterPath nightPathForDate(double secondsSince1970);

    // Follows the timer's window date (set at once, then on every change).
    void initCustomControl(QXTimer* timer);
    void removeCustomControl();

    double date() const { return m_date; }
    double lastDateUpdate() const { return m_lastDateUpdate; }
    void setDate(double date);
    void updateComplication();
    bool isInBackgroundModeOnly() const { return m_isInBackgroundModeOnly; }
    void setIsInBackgroundModeOnly(bool on);

    QPainterPath nightPath() const { return m_path; }
    void setNightColor(const QColor& color);
    QColor nightColor() const { return m_color; }
    // Results requested and applied so far (tests follow the background work with these).
    std::uint64_t requestedGeneration() const { return m_requested; }
    std::uint64_t appliedGeneration() const { return m_applied; }
    // Applies a computed path if it is newer than the one shown; answers whether it did.
    bool applyResult(std::uint64_t generation, const QPainterPath& path);

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;

private:
    QPointer<QXTimer> m_timer;
    QMetaObject::Connection m_binding;
    QPainterPath m_path;
    QXMapFillCache m_cache;
    QColor m_color;
    double m_date = 0;
    double m_lastDateUpdate = 0;
    std::uint64_t m_requested = 0;
    std::uint64_t m_applied = 0;
    bool m_isInBackgroundModeOnly = false;
    bool m_tornDown = false;
};
