#pragma once

#include "app/interfacekit/text/QXAttributedString.h"

#include <QRectF>

class QPainter;
namespace platform {
class View;
}

// Text drawing for the drawRect of the kit's views: a text centred vertically on the cap height
// of its attributes. Base views answer their own members through these.
class QXViewTextDrawing {
public:
    QXViewTextDrawing() = delete;

    // x and width of the rectangle; the height of the text with the attributes; y = the
    // rectangle's y plus half of (the view's bounds height - the corrected cap height), in
    // single precision. Callers pass the view's own bounds as the rectangle.
    static QRectF boundsForVerticallyCenteredTextInBoundsWithAttributes(const platform::View& view,
        const QString& text, const QRectF& rect, const QXTextAttributes& attributes);
    // Draws the text in the rectangle the operation above answers, upright whichever way the
    // painter's y axis grows.
    static void drawTextVeticallyCenteredInWithAttributes(QPainter& painter, const platform::View& view,
        const QString& text, const QRectF& rect, const QXTextAttributes& attributes);
    // Draws an attributed string whose box (in the painter's coordinates) is `box`, upright.
    static void drawInBox(QPainter& painter, const QXAttributedString& string, const QRectF& box);
};
