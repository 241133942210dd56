/*
 * Shows a fixed-size button that opens a menu it holds by guarded pointer and does not delete.
 * Clicks arrive through the kit's action and Space, Return and Enter through keyPressEvent; both
 * paths end in showMenu, which does nothing once the menu is gone.
 */
#include "app/shell/window/ZVGearButton.h"

#include "app/interfacekit/menus/QXMenuStyle.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>

ZVGearButton::ZVGearButton(QMenu* menu, QWidget* parent)
    : QXGearPrefButton(parent)
    , m_menu(menu)
{
    setObjectName(QStringLiteral("gearButton"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    resize(sizeHint());
    awakeFromNib();
    updateAccessibility();
    setToolTip(qxDescription());
    addTargetWithActionForControlEvents(this, [this](QXButton*) { showMenu(); });
}

QMenu* ZVGearButton::menu() const
{
    return m_menu;
}

QSize ZVGearButton::sizeHint() const
{
    return QSize(kSide, kSide);
}

void ZVGearButton::showMenu()
{
    if (!m_menu)
        return;
    // The menu takes the window colour's dark or light look, as the window does.
    qxApplyWindowColorMenuStyle(m_menu);
    const QPoint corner = isRightToLeft() ? rect().bottomRight() : rect().bottomLeft();
    // popup returns at once, unlike exec, so neither the click nor the key handler waits while the
    // menu is open.
    m_menu->popup(mapToGlobal(corner + QPoint(0, 3)));
}

void ZVGearButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key sends repeats; they are accepted but open nothing, so one press opens the
        // menu once.
        if (!event->isAutoRepeat())
            showMenu();
        event->accept();
        return;
    default:
        QXGearPrefButton::keyPressEvent(event);
    }
}

void ZVGearButton::changeEvent(QEvent* event)
{
    QXGearPrefButton::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        qxlayout();
}
