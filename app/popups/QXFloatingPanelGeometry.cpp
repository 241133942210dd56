/*
 * Works out where a pop-up goes and what its outline looks like, from numbers alone. positionPanel
 * picks the origin and the pointer side, shifts the panel to fit the visible frame and reports the
 * pointer's place as a raw fraction, which clampedPointerFraction turns into a drawable value or
 * kNoPointer. bodyAndPointerPath and pointerTip both start from bodyRect and the same rounded
 * position, so tip and base stay in line.
 */
#include "app/popups/QXFloatingPanelGeometry.h"

#include <cmath>

namespace qxfloatingpanel {

PositionResult positionPanel(const PositionInput& in)
{
    PositionResult out;
    out.pointerSide = in.pointerSide;
    const QRectF& R = in.sender;
    const QRectF& W = in.window;
    const QRectF& F = in.visible;
    const double pw = in.panel.width();
    const double ph = in.panel.height();
    float x = 0;
    float y = 0;
    float fraction = 0.5f;
    if (in.pointerSide == Left || in.pointerSide == Right) {
        // Left of the main window, overlapping it a little; right of it when there is no room.
        x = static_cast<float>(W.x() - pw + kWindowOverlap);
        // With the visible frame starting at 0, a window at x 500 and a panel 312 wide give 500 -
        // 312 + 6 = 194, and the pointer is on the right. A window at x 200 gives -106, so the
        // panel moves to the window's other side and the pointer to the left.
        if (x < F.x() + kScreenMargin) {
            out.pointerSide = Left;
            out.left = kPointerDepth;
            x = static_cast<float>(W.x() + W.width() - kWindowOverlap);
        } else {
            out.pointerSide = Right;
            out.right = -kPointerDepth;
        }
        // Centred on the sender, then kept on the screen with the pointer following the sender.
        const double cy = W.y() + R.y() + R.height() / 2;
        y = static_cast<float>(cy - ph * fraction);
        // With a frame from 0 to 1000, a panel 200 high and a sender centred at 950, y is 850 and
        // the panel would end at 1050. So y becomes 795 and the fraction (950 - 795) / 200 =
        // 0.775, which keeps the pointer level with the sender.
        if (y + ph > F.y() + F.height()) {
            y = static_cast<float>(F.y() + F.height() - ph - kScreenMargin);
            fraction = ph > 0 ? static_cast<float>((cy - y) / ph) : 0.5f;
        }
        // Checked last, so a panel taller than the screen keeps its lower edge in view.
        if (y < F.y()) {
            y = static_cast<float>(F.y() + kScreenMargin);
            fraction = ph > 0 ? static_cast<float>((cy - y) / ph) : 0.5f;
        }
    } else if (in.pointerSide == Bottom || in.pointerSide == Top) {
        // Under the sender; above it when the screen ends first.
        y = static_cast<float>(W.y() + R.y() - ph);
        if (y < F.y()) {
            out.bottom = -kPointerDepth;
            out.pointerSide = Bottom;
            y = static_cast<float>(W.y() + R.y() + R.height());
        } else {
            out.top = kPointerDepth;
            out.pointerSide = Top;
        }
        const double cx = W.x() + R.x() + R.width() / 2;
        x = static_cast<float>(cx - pw / 2);
        if (x < F.x() + kScreenMargin) {
            x = static_cast<float>(F.x() + kScreenMargin);
            fraction = pw > 0 ? static_cast<float>((cx - x) / pw) : 0.5f;
        }
        // Checked last, so a panel too wide for the screen keeps its right edge in view.
        if (x + pw + kScreenMargin > F.x() + F.width()) {
            x = static_cast<float>(F.x() + F.width() - pw - kScreenMargin);
            fraction = pw > 0 ? static_cast<float>((cx - x) / pw) : 0.5f;
        }
    }
    // A pointer side outside the four leaves the origin at 0, 0 and the fraction at 0.5.
    out.origin = QPointF(x, y);
    out.fraction = fraction;
    return out;
}

float clampedPointerFraction(double fraction)
{
    // The negated range test also sends NaN to kNoPointer, which two plain comparisons would let
    // through.
    if (!(fraction >= 0 && fraction <= 1))
        return kNoPointer;
    if (fraction < 0.05)
        return 0.05f;
    if (fraction > 0.95)
        return 0.95f;
    return static_cast<float>(fraction);
}

QRectF bodyRect(const QSizeF& size, int pointerSide)
{
    const double w = static_cast<float>(size.width());
    const double h = static_cast<float>(size.height());
    switch (pointerSide) {
    case Left:
        return QRectF(kPointerDepth, 0, std::max(0.0, w - kPointerDepth), h);
    case Bottom:
        return QRectF(0, kPointerDepth, w, std::max(0.0, h - kPointerDepth));
    case Right:
        return QRectF(0, 0, std::max(0.0, w - kPointerDepth), h);
    case Top:
        return QRectF(0, 0, w, std::max(0.0, h - kPointerDepth));
    default:
        return QRectF(0, 0, w, h);
    }
}

namespace {
// The pointer's position along its edge: a fraction of the body's right edge (bottom and top
// sides) or of the body's top edge (left and right sides).
double pointerPosition(const QRectF& body, int pointerSide, float fraction)
{
    // The body starts at 0 along the pointer's edge, so its far coordinate is also its length
    // there: 0.775 on a panel 200 high gives 155.
    return (pointerSide == Bottom || pointerSide == Top) ? fraction * body.right() : fraction * body.bottom();
}
} // namespace

QPointF pointerTip(const QSizeF& size, int pointerSide, float fraction)
{
    if (fraction == kNoPointer || pointerSide < Left || pointerSide > Top)
        return QPointF();
    const QRectF body = bodyRect(size, pointerSide);
    const double p = std::round(pointerPosition(body, pointerSide, fraction));
    switch (pointerSide) {
    case Left:
        return QPointF(0, p);
    case Bottom:
        return QPointF(p, 0);
    case Right:
        return QPointF(static_cast<float>(size.width()), p);
    default:
        return QPointF(p, static_cast<float>(size.height()));
    }
}

QPainterPath bodyAndPointerPath(const QSizeF& size, int pointerSide, float fraction, float radius)
{
    const QRectF body = bodyRect(size, pointerSide);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    if (fraction == kNoPointer || pointerSide < Left || pointerSide > Top)
        return path;
    const double p = std::round(pointerPosition(body, pointerSide, fraction));
    // For p 155 the base runs from 145 to 165.
    const double before = std::round(p - kPointerHalfBase);
    const double after = std::round(p + kPointerHalfBase);
    const QPointF tip = pointerTip(size, pointerSide, fraction);
    // The pointer's base reaches one point into the body, so the union has no seam.
    QPointF a;
    QPointF b;
    QPointF inward;
    switch (pointerSide) {
    case Left:
        a = QPointF(body.left(), before);
        b = QPointF(body.left(), after);
        inward = QPointF(1, 0);
        break;
    case Bottom:
        a = QPointF(before, body.top());
        b = QPointF(after, body.top());
        inward = QPointF(0, 1);
        break;
    case Right:
        a = QPointF(body.right(), before);
        b = QPointF(body.right(), after);
        inward = QPointF(-1, 0);
        break;
    default:
        a = QPointF(before, body.bottom());
        b = QPointF(after, body.bottom());
        inward = QPointF(0, -1);
        break;
    }
    // Soft bends at the base and a rounded tip.
    const double tipRound = radius / 2.0 / kPointerDepth;
    // With radius 10, tipRound is 10 / 2 / 12, about 0.42, so the curve begins 5 units behind the
    // tip. The tip is only its control point, so the curve itself stops 2.5 units short of it.
    const QPointF nearTipA = tip + (a - tip) * tipRound;
    const QPointF nearTipB = tip + (b - tip) * tipRound;
    QPainterPath pointer;
    pointer.moveTo(a + inward);
    pointer.lineTo(a);
    pointer.lineTo(nearTipA);
    pointer.quadTo(tip, nearTipB);
    pointer.lineTo(b);
    pointer.lineTo(b + inward);
    pointer.closeSubpath();
    // Uniting the two leaves one outline, so stroking it draws no line across the pointer's base.
    return path.united(pointer).simplified();
}

} // namespace qxfloatingpanel
