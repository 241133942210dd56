/*
 * Installs an accessibility factory, once per process, that presents widgets of this class as a
 * grouping.
 */
#include "app/interfacekit/views/QXAccessibilityView.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {
QAccessibleInterface* groupFactory(const QString& className, QObject* object)
{
    // Qt also asks with the names of superclasses, so a subclass can match here too.
    if (className == QLatin1String("QXAccessibilityView") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}
} // namespace

QXAccessibilityView::QXAccessibilityView(QWidget* parent)
    : QXViewLight(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(groupFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
