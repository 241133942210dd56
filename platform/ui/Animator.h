#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVariant>

namespace platform {

// The animator proxy of an object (a view, a layer, a constraint, a clip view): a property set
// through it inside an animation group with a positive duration animates from its current value
// to the new one with the group's duration and timing; otherwise, or when the proxy was made not
// to animate, the value is set at once. Any new value, animated or not, overtakes an animation of
// the same property still running. Numbers, points, sizes, rectangles and colours interpolate.
//
// Use the typed setters: each names one property, so a misspelt one does not compile. setValue
// is for the rest of the objects' Q_PROPERTYs; it refuses, with a logged warning, a name the
// target does not declare or cannot write, rather than inventing a dynamic property.
//
// Coordinates: setFrame takes the frame in the superview's coordinates, y upwards unless the
// superview is flipped (as View::frame); setBoundsOrigin takes the view's own bounds
// coordinates (y upwards unless the view is flipped); the "layoutGeometry" property the layout
// pass animates is in the superview's widget coordinates, y downwards.
class Animator {
public:
    explicit Animator(QObject* target, bool animated = true);

    QObject* target() const { return m_target; }
    // Answers false, changing nothing, when the target has no such writable property.
    bool setValue(const char* property, const QVariant& value);

    // The proxied properties of the program's objects.
    void setAlphaValue(double alpha) { setValue("alphaValue", alpha); }
    void setFrame(const QRectF& frame);
    void setConstant(double constant) { setValue("constant", constant); }
    void setBoundsOrigin(const QPointF& origin) { setValue("boundsOrigin", origin); }
    void setLayoutGeometry(const QRectF& geometry) { setValue("layoutGeometry", geometry); }
    // Layers.
    void setOpacity(double opacity) { setValue("opacity", opacity); }
    void setPosition(const QPointF& position) { setValue("position", position); }
    void setBounds(const QRectF& bounds) { setValue("bounds", bounds); }
    void setBackgroundColor(const QColor& color) { setValue("backgroundColor", color); }

    static bool isAnimating(const QObject* target, const char* property);
    static void stop(const QObject* target, const char* property);

private:
    QPointer<QObject> m_target;
    bool m_animated;
};

} // namespace platform
