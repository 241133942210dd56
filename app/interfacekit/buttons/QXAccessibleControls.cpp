#include "app/interfacekit/buttons/QXAccessibleControls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Each control says its role through a dynamic property, so that this table does not need to
// know the control classes.
QAccessibleInterface* controlFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property("qxAccessibleRole");
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void qxInstallAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    (void)installed;
}
