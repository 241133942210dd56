/*
 * Writes a property at once, or animates it when the animator is animated and a group with a
 * positive duration is running. A shared table, keyed by target and property name, lets a new
 * value find and replace the animation in progress. Frames of views are first converted to layout
 * geometry and then take the same path through setValue.
 */
#include "platform/ui/Animator.h"

#include "platform/ui/AnimationContext.h"
#include "platform/ui/View.h"

#include <QDebug>
#include <QHash>
#include <QMetaProperty>
#include <QVariantAnimation>

namespace platform {

namespace {
using Key = QPair<const QObject*, QByteArray>;
QHash<Key, QPointer<QVariantAnimation>>& running()
{
    static QHash<Key, QPointer<QVariantAnimation>> animations;
    return animations;
}
} // namespace

Animator::Animator(QObject* target, bool animated)
    : m_target(target)
    , m_animated(animated)
{
}

bool Animator::isAnimating(const QObject* target, const char* property)
{
    // An entry can outlast its animation, which is a child of the target and dies with it; the
    // QPointer is then null.
    auto it = running().find(Key(target, QByteArray(property)));
    return it != running().end() && it.value() && it.value()->state() == QAbstractAnimation::Running;
}

void Animator::stop(const QObject* target, const char* property)
{
    QPointer<QVariantAnimation> animation = running().take(Key(target, QByteArray(property)));
    if (animation) {
        // Stopping midway leaves the property at its intermediate value, and tells the group,
        // whose completion may run inside this call.
        animation->stop();
        animation->deleteLater();
    }
}

void Animator::setFrame(const QRectF& frame)
{
    // Frames animate in the superview's widget coordinates so that a superview resizing at the same
    // time does not bend the path; the end point is the requested frame.
    auto* view = qobject_cast<View*>(m_target.data());
    if (!view) {
        setValue("frame", frame);
        return;
    }
    const QRectF current = view->layoutGeometry();
    // Applies the frame just to measure where it ends up, then puts the old geometry back as the
    // starting point. The animation is filed under "layoutGeometry", so stop and isAnimating do
    // not find it under "frame".
    view->setFrame(frame);
    const QRectF target = view->layoutGeometry();
    view->setLayoutGeometry(current);
    setValue("layoutGeometry", target);
}

bool Animator::setValue(const char* property, const QVariant& value)
{
    if (!m_target)
        return false;
    const QMetaObject* meta = m_target->metaObject();
    const int index = meta->indexOfProperty(property);
    if (index < 0 || !meta->property(index).isWritable()) {
        qWarning() << "Animator: no writable property" << property << "on" << m_target.data()
                   << "; the change is refused";
        return false;
    }
    const Key key(m_target.data(), QByteArray(property));
    AnimationContext* context = AnimationContext::current();
    const bool animate = m_animated && context && context->duration() > 0;
    if (animate) {
        auto it = running().find(key);
        // The running animation keeps its own timing and group; the present group does not wait
        // for it.
        if (it != running().end() && it.value() && it.value()->state() == QAbstractAnimation::Running
            && it.value()->endValue() == value)
            return true; // already on its way there
    }
    // Needed for direct writes too, or the old animation would overwrite the new value on its next
    // step.
    stop(m_target, property);
    const QVariant from = m_target->property(property);
    if (!animate || from == value) {
        m_target->setProperty(property, value);
        return true;
    }
    auto* animation = new QVariantAnimation(m_target);
    animation->setStartValue(from);
    animation->setEndValue(value);
    animation->setDuration(static_cast<int>(context->duration() * 1000.0));
    animation->setEasingCurve(easingCurveFor(context->timingFunction()));
    QPointer<QObject> target = m_target;
    const QByteArray name(property);
    QObject::connect(
        animation, &QVariantAnimation::valueChanged, m_target, [target, name](const QVariant& v) {
            if (target)
                target->setProperty(name.constData(), v);
        });
    QObject::connect(
        animation, &QVariantAnimation::finished, animation, [animation, target, name, value, key] {
            if (target)
                target->setProperty(name.constData(), value);
            // The write above may have started a successor under the same key, whose entry must
            // stay.
            if (running().value(key) == animation)
                running().remove(key);
            animation->deleteLater();
        });
    // Registered before starting because start() can finish within the call: 0.0005 s truncates to
    // 0 ms, and the finished handler must find the entry to remove it.
    running().insert(key, animation);
    context->track(animation);
    animation->start();
    return true;
}

} // namespace platform
