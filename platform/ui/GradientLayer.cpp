/*
 * Paints the gradient over whatever the base layer draws; each setter stores its value and calls
 * contentChanged(), which drops the kept pixels and asks for a repaint.
 */
#include "platform/ui/GradientLayer.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform {

GradientLayer::GradientLayer(QObject* parent)
    : Layer(parent)
{
}

void GradientLayer::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    contentChanged();
}

void GradientLayer::setLocations(const QList<double>& locations)
{
    m_locations = locations;
    contentChanged();
}

void GradientLayer::setStartPoint(const QPointF& point)
{
    m_start = point;
    contentChanged();
}

void GradientLayer::setEndPoint(const QPointF& point)
{
    m_end = point;
    contentChanged();
}

void GradientLayer::drawInContext(QPainter& painter)
{
    Layer::drawInContext(painter);
    if (m_colors.isEmpty())
        return;
    const QRectF b = bounds();
    auto unit
        = [&b](const QPointF& p) { return QPointF(b.x() + p.x() * b.width(), b.y() + p.y() * b.height()); };
    QLinearGradient gradient(unit(m_start), unit(m_end));
    // Locations count only when there is one per colour; otherwise three colours land at 0, 0.5
    // and 1, and a single one at 0, avoiding a division by zero.
    const bool placed = m_locations.size() == m_colors.size();
    for (int i = 0; i < m_colors.size(); ++i) {
        const double at
            = placed ? m_locations[i] : (m_colors.size() == 1 ? 0.0 : double(i) / (m_colors.size() - 1));
        // QGradient ignores stops outside 0 to 1, so they are clamped.
        gradient.setColorAt(std::clamp(at, 0.0, 1.0), m_colors[i]);
    }
    painter.fillRect(b, gradient);
}

} // namespace platform
