#pragma once

#include <QRectF>
#include <QString>
#include <optional>

// Where the attached window goes, worked out in the program's stored coordinate space: y grows
// upwards from the bottom of the primary screen (so saved frames stay valid across desktops that
// count y downwards). Pure functions, so the rules can be checked without a display.
namespace ZVWindowPlacement {

// The widest the attached window may be.
constexpr double kMaxAttachedWidth = 549;

// The attached window's frame. `proposed` gives the size (its origin is ignored); `screen` is the
// whole screen and `available` the part panels leave free, both y-up. With a panel at the top
// the window hangs one point under it; with the item in a bottom panel it stands one point above
// it. The x comes from the unclamped width so the window stays under the item at the right edge;
// the width is clamped afterwards. Without an item the window goes to the top right of the
// available area.
QRectF attachedFrame(const QRectF& proposed, const std::optional<QRectF>& itemFrame, const QRectF& screen,
    const QRectF& available);

// The most height the attached window has where attachedFrame places it: from the point it hangs
// or stands at to the far edge of the available area.
double attachedRoom(const std::optional<QRectF>& itemFrame, const QRectF& screen, const QRectF& available);

// A width proposed while the user drags the attached window's edge.
double constrainedAttachedWidth(double proposedWidth);

// y-down (Qt's global space) <-> y-up, given the height of the primary screen.
QRectF toYUp(const QRectF& yDown, double primaryScreenHeight);
QRectF toYDown(const QRectF& yUp, double primaryScreenHeight);

// The stored text form of a rectangle, "{{x, y}, {w, h}}"; parsing answers nothing for text that
// is not one (a damaged setting then leaves the window where it is).
QString frameString(const QRectF& frame);
std::optional<QRectF> parseFrameString(const QString& text);

} // namespace ZVWindowPlacement
