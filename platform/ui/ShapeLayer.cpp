/*
 * Draws a path with an optional fill and stroke as a layer, and reports its bounds, its silhouette
 * and a key for sharing equal drawings. Setters store a property and call contentChanged.
 * drawInContext and silhouette both take the stroke from pen and strokedPart, so dashes and
 * trimming agree between them. A new property that alters the picture has to go into drawingKey
 * too, or different shapes would get equal keys.
 */
#include "platform/ui/ShapeLayer.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>

namespace platform {

ShapeLayer::ShapeLayer(QObject* parent)
    : Layer(parent)
{
}

void ShapeLayer::setPath(const QPainterPath& path)
{
    m_path = path;
    // QPainterPath carries its own fill rule, so the assignment brought in the caller's; the
    // layer's rule is put back.
    m_path.setFillRule(m_fillRule);
    // A null rectangle marks the cached bounds as stale; contentBounds measures the path again.
    m_pathBounds = QRectF();
    contentChanged();
}

void ShapeLayer::setFillColor(const QColor& color)
{
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    contentChanged();
}

void ShapeLayer::setFillRule(Qt::FillRule rule)
{
    m_fillRule = rule;
    m_path.setFillRule(rule);
    contentChanged();
}

void ShapeLayer::setStrokeColor(const QColor& color)
{
    if (color == m_strokeColor)
        return;
    m_strokeColor = color;
    contentChanged();
}

void ShapeLayer::setLineWidth(double width)
{
    // A negative width becomes 0, which means no stroke. The drawing code tests for that because
    // Qt would draw a zero-width pen as a hairline.
    m_lineWidth = std::max(0.0, width);
    contentChanged();
}

void ShapeLayer::setLineCap(Qt::PenCapStyle cap)
{
    m_lineCap = cap;
    contentChanged();
}

void ShapeLayer::setLineJoin(Qt::PenJoinStyle join)
{
    m_lineJoin = join;
    contentChanged();
}

void ShapeLayer::setLineDashPattern(const QList<qreal>& pattern)
{
    m_dashPattern = pattern;
    contentChanged();
}

void ShapeLayer::setStrokeStart(double value)
{
    // Clamped without regard to the end, so the start may lie past it; strokedPart then gives an
    // empty path.
    m_strokeStart = std::clamp(value, 0.0, 1.0);
    contentChanged();
}

void ShapeLayer::setStrokeEnd(double value)
{
    m_strokeEnd = std::clamp(value, 0.0, 1.0);
    contentChanged();
}

void ShapeLayer::setSharesDrawing(bool shares)
{
    m_sharesDrawing = shares;
    contentChanged();
}

QByteArray ShapeLayer::drawingKey() const
{
    // An empty key stands for a drawing that is not shared; what a draw handler paints could not
    // be told from the properties below.
    if (!m_sharesDrawing || hasDrawHandler())
        return {};
    QByteArray key = ownDrawingKey();
    const auto add = [&key](auto value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(m_path.fillRule());
    add(m_path.elementCount());
    for (int i = 0; i < m_path.elementCount(); ++i) {
        const QPainterPath::Element e = m_path.elementAt(i);
        add(e.type);
        add(e.x);
        add(e.y);
    }
    // An invalid QColor would give the bytes of opaque black, so it gets a value of its own.
    add(m_fillColor.isValid() ? m_fillColor.rgba64() : QRgba64());
    add(m_strokeColor.isValid() ? m_strokeColor.rgba64() : QRgba64());
    add(m_lineWidth);
    add(m_lineCap);
    add(m_lineJoin);
    for (qreal d : m_dashPattern)
        add(d);
    add(m_dashPattern.size());
    add(m_strokeStart);
    add(m_strokeEnd);
    return key;
}

QPen ShapeLayer::pen() const
{
    QPen pen(m_strokeColor, m_lineWidth, Qt::SolidLine, m_lineCap, m_lineJoin);
    if (!m_dashPattern.isEmpty() && m_lineWidth > 0) {
        // Dash lengths are in points; Qt counts them in line widths.
        QList<qreal> pattern;
        // A single length of 6 at line width 2 becomes 3, and is then doubled to 3, 3, because Qt
        // expects dashes and gaps in pairs.
        for (qreal d : m_dashPattern)
            pattern.append(d / m_lineWidth);
        if (pattern.size() % 2)
            pattern.append(pattern.last());
        pen.setDashPattern(pattern);
    }
    return pen;
}

QPainterPath ShapeLayer::strokedPart() const
{
    // The full range returns the path itself, which keeps its true curves and separate subpaths.
    if (m_strokeStart <= 0.0 && m_strokeEnd >= 1.0)
        return m_path;
    QPainterPath part;
    if (m_strokeEnd <= m_strokeStart)
        return part;
    // Walk the outline in small steps by length: enough for arcs and progress rings.
    const double length = m_path.length();
    // A length of 100 trimmed to 0.25 and 0.75 gives 100 steps, so 101 points half a unit apart.
    // Very short paths still get two steps.
    const int steps = std::max(2, static_cast<int>(length));
    const double from = m_strokeStart, to = m_strokeEnd;
    for (int i = 0; i <= steps; ++i) {
        const double t = from + (to - from) * i / steps;
        // Equal percentages are not equal distances along a curve, so the length is converted to a
        // percentage first.
        const QPointF p = m_path.pointAtPercent(m_path.percentAtLength(t * length));
        if (i == 0)
            part.moveTo(p);
        else
            part.lineTo(p);
    }
    return part;
}

void ShapeLayer::drawInContext(QPainter& painter)
{
    if (m_path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill goes first, so the inner half of the stroke lies over it.
    if (m_fillColor.isValid() && m_fillColor.alpha() > 0)
        painter.fillPath(m_path, m_fillColor);
    if (m_strokeColor.isValid() && m_strokeColor.alpha() > 0 && m_lineWidth > 0)
        painter.strokePath(strokedPart(), pen());
    // Restored before the base class draws, so it gets the painter without the antialiasing hint
    // set here.
    painter.restore();
    Layer::drawInContext(painter);
}

QRectF ShapeLayer::contentBounds() const
{
    // The path is not clipped to the bounds; a stroke reaches out by its width (more at mitred corners).
    const double margin
        = (m_strokeColor.isValid() && m_strokeColor.alpha() > 0 && m_lineWidth > 0) ? m_lineWidth * 2 : 0.0;
    if (m_pathBounds.isNull())
        m_pathBounds = m_path.boundingRect();
    // A stroke 3 wide reaches 1.5 beyond a straight edge; the margin here is 6 on each side.
    return m_pathBounds.adjusted(-margin, -margin, margin, margin);
}

QPainterPath ShapeLayer::silhouette() const
{
    QPainterPath shape;
    if (hasSilhouette() && Layer::hasSilhouette())
        shape = Layer::silhouette();
    if (m_fillColor.isValid() && m_fillColor.alpha() > 0)
        shape = shape.united(m_path);
    if (m_strokeColor.isValid() && m_strokeColor.alpha() > 0 && m_lineWidth > 0) {
        // Turns the stroke into an outline that can be united with the fill, with gaps between
        // dashes left open.
        QPainterPathStroker stroker(pen());
        shape = shape.united(stroker.createStroke(strokedPart()));
    }
    return shape;
}

bool ShapeLayer::hasSilhouette() const
{
    return Layer::hasSilhouette()
        || (!m_path.isEmpty() && (m_fillColor.alpha() > 0 || m_strokeColor.alpha() > 0));
}

} // namespace platform
