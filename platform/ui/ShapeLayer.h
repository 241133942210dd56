#pragma once

#include "platform/ui/Layer.h"

namespace platform {

// A layer that fills and strokes a path given in its own coordinates. The fill defaults to opaque
// black and the stroke to none; strokeStart and strokeEnd draw a part of the outline.
class ShapeLayer : public Layer {
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(double strokeStart READ strokeStart WRITE setStrokeStart)
    Q_PROPERTY(double strokeEnd READ strokeEnd WRITE setStrokeEnd)
public:
    explicit ShapeLayer(QObject* parent = nullptr);

    QPainterPath path() const { return m_path; }
    void setPath(const QPainterPath& path);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);
    Qt::FillRule fillRule() const { return m_fillRule; }
    void setFillRule(Qt::FillRule rule);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    Qt::PenCapStyle lineCap() const { return m_lineCap; }
    void setLineCap(Qt::PenCapStyle cap);
    Qt::PenJoinStyle lineJoin() const { return m_lineJoin; }
    void setLineJoin(Qt::PenJoinStyle join);
    QList<qreal> lineDashPattern() const { return m_dashPattern; }
    void setLineDashPattern(const QList<qreal>& pattern);
    double strokeStart() const { return m_strokeStart; }
    void setStrokeStart(double value);
    double strokeEnd() const { return m_strokeEnd; }
    void setStrokeEnd(double value);
    // Whether the layer shares its pictures with the layers that draw the same shape at the same
    // placement (see drawingKey): for layers that draw nothing but their shape, such as clock
    // hands, which then cost one picture per angle whatever the number of clocks. Off by default:
    // a subclass that draws more than its shape must leave it off.
    bool sharesDrawing() const { return m_sharesDrawing; }
    void setSharesDrawing(bool shares);

protected:
    void drawInContext(QPainter& painter) override;
    bool drawsContent() const override { return true; }
    QRectF contentBounds() const override;
    QPainterPath silhouette() const override;
    bool hasSilhouette() const override;
    QByteArray drawingKey() const override;

private:
    QPen pen() const;
    QPainterPath strokedPart() const;

    QPainterPath m_path;
    // Asked for on every change of a hand: kept from the first question after the path is set
    // (null until then).
    mutable QRectF m_pathBounds;
    QColor m_fillColor { Qt::black };
    Qt::FillRule m_fillRule = Qt::WindingFill;
    QColor m_strokeColor;
    double m_lineWidth = 1.0;
    Qt::PenCapStyle m_lineCap = Qt::FlatCap;
    Qt::PenJoinStyle m_lineJoin = Qt::MiterJoin;
    QList<qreal> m_dashPattern;
    double m_strokeStart = 0.0;
    double m_strokeEnd = 1.0;
    bool m_sharesDrawing = false;
};

} // namespace platform
