/*
 * Computes a box that centres text on its cap height within a view, then draws an attributed
 * string into such a box. The painter's transform decides whether the text must be flipped to read
 * upright.
 */
#include "app/interfacekit/text/QXViewTextDrawing.h"

#include "app/interfacekit/text/QXTextAttribute.h"
#include "platform/ui/View.h"

#include <QPainter>

QRectF QXViewTextDrawing::boundsForVerticallyCenteredTextInBoundsWithAttributes(
    const platform::View& view, const QString& text, const QRectF& rect, const QXTextAttributes& attributes)
{
    const float capHeight = QXTextAttribute::sharedInstance().correctedCapHeightForAttributes(attributes);
    // Height comes from the view and only the offset from the rectangle: view height 20, cap
    // height 9 and y 2 give 2 + 5.5 = 7.5. A cap height above the view's height makes this
    // negative.
    const float half = (static_cast<float>(view.bounds().height()) - capHeight) * 0.5f;
    const float height = QXTextAttribute::minimumHeightForText(text, attributes);
    return QRectF(rect.x(), rect.y() + half, rect.width(), height);
}

void QXViewTextDrawing::drawTextVeticallyCenteredInWithAttributes(QPainter& painter,
    const platform::View& view, const QString& text, const QRectF& rect, const QXTextAttributes& attributes)
{
    const QRectF box = boundsForVerticallyCenteredTextInBoundsWithAttributes(view, text, rect, attributes);
    drawInBox(painter, QXAttributedString(text, attributes), box);
}

void QXViewTextDrawing::drawInBox(QPainter& painter, const QXAttributedString& string, const QRectF& box)
{
    painter.save();
    if (painter.worldTransform().determinant() < 0) {
        // Upward coordinates: the box's top is its larger y; turn the text the right way up there.
        painter.translate(box.x(), box.y() + box.height());
        painter.scale(1, -1);
    } else {
        painter.translate(box.topLeft());
    }
    // Either branch has moved the origin to the box's visual top left, so drawing starts at zero.
    // Only the width is passed on; the box height does not limit the text.
    string.draw(painter, QPointF(0, 0), box.width());
    painter.restore();
}
