#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The geometry of a pop-up panel, as plain functions in the desktop's y-up space (origin at the
// lower left of the screens, y growing upwards): where the panel goes beside the main window or
// under its sender, and the outline of its body with the pointer toward the sender.
namespace qxfloatingpanel {

inline constexpr double kPointerDepth = 12;
inline constexpr double kPointerHalfBase = 10;
inline constexpr double kScreenMargin = 5;
inline constexpr double kWindowOverlap = 6;
inline constexpr float kNoPointer = -1;

// Which edge carries the pointer.
enum PointerSide { Left = 0, Bottom = 1, Right = 2, Top = 3 };

struct PositionInput {
    QRectF sender; // the sender's frame in the calling window's content coordinates, y-up
    QRectF window; // the calling window's frame
    QSizeF panel; // the size of the panel's content
    QRectF visible; // the visible frame of the window's screen
    int pointerSide = Right; // asked for: Left/Right beside the window, Bottom/Top under the sender
};

struct PositionResult {
    QPointF origin;
    int pointerSide = Right;
    float fraction = 0.5f; // where the pointer sits along its edge, before clamping
    // Insets of the hosted view from the content's edges (the pointer's depth on its side).
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

PositionResult positionPanel(const PositionInput& in);

// The pointer position kept on the panel: a fraction outside 0 to 1 means the sender lies beyond
// the panel's span, and no pointer is drawn (kNoPointer); otherwise it is kept 0.05 to 0.95.
float clampedPointerFraction(double fraction);

// The panel's body: the bounds less the pointer's depth on the pointer side.
QRectF bodyRect(const QSizeF& size, int pointerSide);
// The outline of body and pointer, y-up, for a content of `size`; no pointer for kNoPointer.
QPainterPath bodyAndPointerPath(const QSizeF& size, int pointerSide, float fraction, float radius);
// Where the pointer's tip touches the outer bound; none (a null point) without a pointer.
QPointF pointerTip(const QSizeF& size, int pointerSide, float fraction);

} // namespace qxfloatingpanel
