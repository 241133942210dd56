#include "app/statusitem/QXMenubarItemUIViewAccessible.h"

#include "app/statusitem/QXMenubarItemUIView.h"

namespace {

QAccessibleInterface* itemFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<QXMenubarItemUIView*>(object))
        return new QXMenubarItemUIViewAccessible(view);
    return nullptr;
}

} // namespace

QXMenubarItemUIViewAccessible::QXMenubarItemUIViewAccessible(QXMenubarItemUIView* view)
    : QAccessibleWidget(view, QAccessible::Button)
{
}

void QXMenubarItemUIViewAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(itemFactory);
        return true;
    }();
    (void)installed;
}

QString QXMenubarItemUIViewAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return static_cast<QXMenubarItemUIView*>(widget())->accessibilityLabel();
    return QAccessibleWidget::text(t);
}

void QXMenubarItemUIViewAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction() || actionName == showMenuAction())
        static_cast<QXMenubarItemUIView*>(widget())->openItemMenu();
}
