/*
 * Keeps no state: texts, visibility and actions are asked of the row at the moment a tool wants
 * them.
 */
#include "app/worldclocks/ZVClockUnitViewAccessible.h"

#include "app/worldclocks/ZVClockUnitViewBase.h"

ZVClockUnitViewAccessible::ZVClockUnitViewAccessible(ZVClockUnitViewBase* row)
    : QXAccessibleLeafButton(row)
{
}

void ZVClockUnitViewAccessible::install()
{
    installFor<ZVClockUnitViewBase, ZVClockUnitViewAccessible>();
}

ZVClockUnitViewBase* ZVClockUnitViewAccessible::row() const
{
    // The static cast holds because the constructor accepts nothing but a ZVClockUnitViewBase.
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

QAccessible::State ZVClockUnitViewAccessible::state() const
{
    QAccessible::State s = QXAccessibleLeafButton::state();
    // The panel can only add invisibility; a row the base class already reports as invisible stays
    // so.
    s.invisible = s.invisible || row()->isCoveredByAddCityPanel();
    return s;
}

QStringList ZVClockUnitViewAccessible::actionNames() const
{
    return { pressAction(), showMenuAction() };
}

// Other action names are ignored, and the results of the row's methods are not passed back.
void ZVClockUnitViewAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        row()->accessibilityPerformPress();
    else if (actionName == showMenuAction())
        row()->accessibilityPerformShowMenu();
}
