#include "app/worldclocks/ZVClockUnitViewAccessible.h"

#include "app/worldclocks/ZVClockUnitViewBase.h"

namespace {

QAccessibleInterface* rowFactory(const QString&, QObject* object)
{
    if (auto* row = qobject_cast<ZVClockUnitViewBase*>(object))
        return new ZVClockUnitViewAccessible(row);
    return nullptr;
}

} // namespace

ZVClockUnitViewAccessible::ZVClockUnitViewAccessible(ZVClockUnitViewBase* row)
    : QAccessibleWidget(row, QAccessible::Button)
{
}

void ZVClockUnitViewAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(rowFactory);
        return true;
    }();
    (void)installed;
}

ZVClockUnitViewBase* ZVClockUnitViewAccessible::row() const
{
    return static_cast<ZVClockUnitViewBase*>(widget());
}

QString ZVClockUnitViewAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return row()->accessibilityLabelText();
    case QAccessible::Description:
    case QAccessible::Help:
        return row()->accessibilityHelpText();
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList ZVClockUnitViewAccessible::actionNames() const
{
    return { pressAction(), showMenuAction() };
}

void ZVClockUnitViewAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        row()->accessibilityPerformPress();
    else if (actionName == showMenuAction())
        row()->accessibilityPerformShowMenu();
}
