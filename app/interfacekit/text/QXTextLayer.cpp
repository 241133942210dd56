/*
 * Places one attributed string inside the layer's bounds and paints it twice, faint then solid. A
 * new string only marks the layer for redisplay; the drawing pass then works out the baseline
 * start from alignment, cap height and screen scale, and draws upright from there. Font and
 * alignment come from the string's first run, so later runs influence placement only through the
 * measured width.
 */
#include "app/interfacekit/text/QXTextLayer.h"

#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "platform/ui/View.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

QXTextLayer::QXTextLayer(QObject* parent)
    : platform::Layer(parent)
{
    setAnchorPoint(QPointF(0, 0));
}

void QXTextLayer::setString(const std::optional<QXAttributedString>& string)
{
    m_string = string;
    updateContent();
}

QSizeF QXTextLayer::minimumBoundingSizeForAttr(const std::optional<QXAttributedString>& string) const
{
    // The argument only decides between zero and a real size. The stored string is what gets
    // measured, so the two should match, as they do in the drawing pass.
    if (!string || !m_string)
        return QSizeF(0, 0);
    const QSizeF size = m_string->boundingSize();
    return QSizeF(size.width() + 4.0, size.height());
}

QPointF QXTextLayer::positionForTextAttributesInBounds(
    const std::optional<QXAttributedString>& string, const QRectF& bounds) const
{
    if (!string || string->isEmpty())
        return QPointF(0, 0);
    const float s = static_cast<float>(contentsScale());
    // Cuts the bounds down to whole device pixels: width 100.3 at scale 2 becomes 200 / 2 = 100.
    const float W = std::trunc(static_cast<float>(bounds.width()) * s) / s;
    const float H = std::trunc(static_cast<float>(bounds.height()) * s) / s;
    const float w = static_cast<float>(minimumBoundingSizeForAttr(string).width());
    const QXTextAttributes attributes = string->firstRunAttributes();
    const float c = QXTextAttribute::sharedInstance().correctedCapHeightForAttributes(attributes);
    float x = 0;
    switch (QXTextAttribute::calayerAlignmentForAttributes(attributes)) {
    case platform::TextLayer::Alignment::Left:
    case platform::TextLayer::Alignment::Natural:
        break;
    case platform::TextLayer::Alignment::Right:
        x = std::ceil(W - w);
        break;
    default:
        // A measured width of 41 in 100 starts at ceil(29.5) = 30. Text wider than the bounds
        // gives a zero or negative x.
        x = std::ceil((W - w) * 0.5f);
        break;
    }
    // Centres the capitals rather than the whole line: height 20 with cap height 9 puts the
    // baseline at ceil(5.5) = 6.
    const float y = std::ceil((H - c) * 0.5f);
    return QPointF(x, y);
}

void QXTextLayer::drawInContext(QPainter& painter)
{
    if (!m_string || m_string->isEmpty())
        return;
    const QRectF b = bounds();
    const QPointF position = positionForTextAttributesInBounds(m_string, b);
    const QFont font = m_string->firstRunAttributes().font.value_or(QFont());
    const qreal ascent = QFontMetricsF(font).ascent();
    const auto drawText = [&](qreal opacity) {
        painter.save();
        painter.setOpacity(opacity);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        if (painter.worldTransform().determinant() < 0) {
            // Upward coordinates: the baseline sits at position.y above the bottom; text reads downwards.
            painter.translate(b.x() + position.x(), b.y() + position.y());
            painter.scale(1, -1);
        } else {
            painter.translate(b.x() + position.x(), b.y() + b.height() - position.y());
        }
        // Starts one ascent above the translated origin, so the baseline lands on it.
        m_string->draw(painter, QPointF(0, -ascent));
        painter.restore();
    };
    // Qt draws text with grey-scale antialiasing and no colour keying, so the faint smoothed
    // copy of the desktop's recipe is the same glyphs at 0.15 beneath the text.
    drawText(0.15);
    drawText(1.0);
}
