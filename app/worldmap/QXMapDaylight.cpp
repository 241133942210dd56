/*
 * Shades the night side of the map for the timer's date. A large enough date change starts a path
 * computation on the global thread pool, and the result comes back through the application's event
 * queue to be stored and painted. Two counters, one for requests and one for the newest result
 * applied, keep a late result from replacing a newer one.
 */
#include "app/worldmap/QXMapDaylight.h"

#include "app/core/astronomy/QXTerminatorModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/scroll/QXAnimator.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThreadPool>
#include <cmath>

QXMapDaylight::QXMapDaylight(QWidget* parent)
    : QXViewLightPlus(parent)
    , m_color(QXColor::qxInvNonaryLabelColor())
{
}

QXMapDaylight::~QXMapDaylight() = default;

QPainterPath QXMapDaylight::nightPathForDate(double secondsSince1970)
{
    return QXTerminatorModel::daylightMapForForDateInBounds(
        platform::Date(secondsSince1970), mapLayerBoundingRect())
        .painterPath();
}

void QXMapDaylight::initCustomControl(QXTimer* timer)
{
    m_timer = timer;
    if (!timer)
        return;
    m_binding = connect(timer, &QXTimer::windowDateChanged, this, [this] {
        if (m_timer)
            setDate(m_timer->windowDate());
    });
    setDate(timer->windowDate());
}

void QXMapDaylight::removeCustomControl()
{
    disconnect(m_binding);
    m_timer = nullptr;
    // From here on, results still being computed are dropped in applyResult() and new requests
    // return early.
    m_tornDown = true;
    m_path = QPainterPath();
    setNeedsDisplay();
}

void QXMapDaylight::setDate(double date)
{
    m_date = date;
    // The comparison is with the last date that passed it, so small steps add up: after 1000,
    // dates 1200 and 1300 are skipped and 1301 recomputes.
    if (std::abs(date - m_lastDateUpdate) > 300.0) {
        updateComplication();
        m_lastDateUpdate = date;
    }
}

void QXMapDaylight::updateComplication()
{
    if (m_isInBackgroundModeOnly || m_tornDown)
        return;
    const std::uint64_t generation = ++m_requested;
    const double date = m_date;
    // The worker touches no view: it computes, then hands the result to the main thread, where
    // the guarded pointer tells whether the view still exists.
    QPointer<QXMapDaylight> self(this);
    QThreadPool::globalInstance()->start([self, generation, date] {
        QPainterPath path = nightPathForDate(date);
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, path = std::move(path)] {
                if (self)
                    self->applyResult(generation, path);
            },
            Qt::QueuedConnection);
    });
}

bool QXMapDaylight::applyResult(std::uint64_t generation, const QPainterPath& path)
{
    // Pool jobs may finish out of order: if request 2 arrives before request 1, m_applied is
    // already 2 and 1 is refused.
    if (m_tornDown || generation <= m_applied)
        return false;
    m_applied = generation;
    m_path = path;
    setNeedsDisplay();
    return true;
}

void QXMapDaylight::setIsInBackgroundModeOnly(bool on)
{
    if (on == m_isInBackgroundModeOnly)
        return;
    // Must change before updateComplication(), which returns while the flag is set; that call
    // catches up with dates stored in the meantime.
    m_isInBackgroundModeOnly = on;
    if (!on)
        updateComplication();
    QPointer<QXMapDaylight> self(this);
    QXAnimator::animateWithDurationAnimation(0.25, [self, on] {
        if (self)
            QXAnimator::animatorProxyFor(self).setAlphaValue(on ? 0.0 : 1.0);
    });
}

void QXMapDaylight::setNightColor(const QColor& color)
{
    m_color = color;
    setNeedsDisplay();
}

void QXMapDaylight::drawRect(QPainter& painter, const QRectF&)
{
    if (m_path.isEmpty() || width() <= 0)
        return;
    m_cache.draw(painter, bounds().size(), m_path, m_color, m_applied);
}
