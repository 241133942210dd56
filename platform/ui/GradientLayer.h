#pragma once

#include "platform/ui/Layer.h"

namespace platform {

// A layer filled with a linear gradient between two points given in unit coordinates of its
// bounds (by default from the middle of one horizontal edge to the other). Locations default to
// evenly spread stops.
class GradientLayer : public Layer {
    Q_OBJECT
public:
    explicit GradientLayer(QObject* parent = nullptr);

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    QList<double> locations() const { return m_locations; }
    void setLocations(const QList<double>& locations);
    QPointF startPoint() const { return m_start; }
    void setStartPoint(const QPointF& point);
    QPointF endPoint() const { return m_end; }
    void setEndPoint(const QPointF& point);

protected:
    void drawInContext(QPainter& painter) override;
    bool drawsContent() const override { return true; }

private:
    QList<QColor> m_colors;
    QList<double> m_locations;
    QPointF m_start { 0.5, 0.0 };
    QPointF m_end { 0.5, 1.0 };
};

} // namespace platform
