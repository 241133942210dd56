/*
 * Registers an accessible interface for the status item's view, which reads its name from the view
 * and routes both offered actions to openItemMenu().
 */
#include "app/statusitem/QXMenubarItemUIViewAccessible.h"

#include "app/statusitem/QXMenubarItemUIView.h"

QXMenubarItemUIViewAccessible::QXMenubarItemUIViewAccessible(QXMenubarItemUIView* view)
    : QXAccessibleLeafButton(view)
{
}

void QXMenubarItemUIViewAccessible::install()
{
    installFor<QXMenubarItemUIView, QXMenubarItemUIViewAccessible>();
}

QString QXMenubarItemUIViewAccessible::text(QAccessible::Text t) const
{
    // The label is fetched on each query, so it follows the current modules.
    if (t == QAccessible::Name)
        return static_cast<QXMenubarItemUIView*>(widget())->accessibilityLabel();
    return QAccessibleWidget::text(t);
}

void QXMenubarItemUIViewAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction() || actionName == showMenuAction())
        static_cast<QXMenubarItemUIView*>(widget())->openItemMenu();
}
