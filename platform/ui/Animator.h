#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVariant>

namespace platform {

// The animator proxy of an object (a view, a layer, a constraint, a clip view): a property set
// through it inside an animation group with a positive duration animates from its current value
// to the new one with the group's duration and timing; otherwise, or when the proxy was made not
// to animate, the value is set at once. Any new value, animated or not, overtakes an animation of
// the same property still running. Properties are the objects' Q_PROPERTYs; numbers, points,
// sizes, rectangles and colours interpolate.
class Animator {
public:
    explicit Animator(QObject* target, bool animated = true);

    QObject* target() const { return m_target; }
    void setValue(const char* property, const QVariant& value);

    // The proxied properties of the program's objects.
    void setAlphaValue(double alpha) { setValue("alphaValue", alpha); }
    void setFrame(const QRectF& frame);
    void setConstant(double constant) { setValue("constant", constant); }
    void setBoundsOrigin(const QPointF& origin) { setValue("boundsOrigin", origin); }

    static bool isAnimating(const QObject* target, const char* property);
    static void stop(const QObject* target, const char* property);

private:
    QPointer<QObject> m_target;
    bool m_animated;
};

} // namespace platform
