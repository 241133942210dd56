/*
 * Gives the planner slider an accessible interface that reads its values live and passes changes
 * on to the slider's own increment and decrement. Qt reaches it through the factory, which the
 * slider's constructor installs; nothing is stored here, so role, state and text follow the menu
 * settings and the timer at the moment they are read.
 */
#include "app/planner/QXSliderMeetingPlannerAccessible.h"

#include "app/planner/QXSliderMeetingPlanner.h"

#include <QAccessibleWidget>

namespace {

class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(QXSliderMeetingPlanner* slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    // The cast holds because the factory builds this class only for an object that qobject_cast
    // has confirmed to be the slider.
    QXSliderMeetingPlanner* slider() const { return static_cast<QXSliderMeetingPlanner*>(widget()); }

    QAccessible::Role role() const override
    {
        return slider()->isAccessibilityElement() ? QAccessible::Slider : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Adds to the widget's own state instead of replacing it, so a slider hidden for another
        // reason stays invisible.
        s.invisible = s.invisible || !slider()->isAccessibilityElement();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt finds the value interface only through this cast; without it the value, range and
        // step below would not be reachable.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The planned time the knob stands for is its value and its description, worked out when read.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value || t == QAccessible::Description ? slider()->plannedTimeText()
                                                                         : QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return slider()->doubleValue(); }
    void setCurrentValue(const QVariant& value) override
    {
        // Only the direction of the request counts: at 0, asking for 50 moves the timer one step,
        // to about 1.04, and asking for the present value does nothing.
        const double step = value.toDouble() - slider()->doubleValue();
        if (step > 0)
            slider()->accessibilityPerformIncrement();
        else if (step < 0)
            slider()->accessibilityPerformDecrement();
    }
    QVariant maximumValue() const override { return slider()->maxValue(); }
    QVariant minimumValue() const override { return slider()->minValue(); }
    // About 1.0417, the size of the step that increment and decrement take; the two have to change
    // together.
    QVariant minimumStepSize() const override { return 100.0 / 96; }

    QStringList actionNames() const override { return { increaseAction(), decreaseAction() }; }
    void doAction(const QString& name) override
    {
        if (name == increaseAction())
            slider()->accessibilityPerformIncrement();
        else if (name == decreaseAction())
            slider()->accessibilityPerformDecrement();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QXSliderMeetingPlanner"))
        if (auto* slider = qobject_cast<QXSliderMeetingPlanner*>(object))
            return new SliderAccessible(slider);
    // Null tells Qt that this factory does not handle the object, so it goes on looking elsewhere.
    return nullptr;
}

} // namespace

void qxInstallMeetingPlannerAccessible()
{
    // The static's initializer runs on the first call only, so every slider can call this from its
    // constructor.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}
