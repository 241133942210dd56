/*
 * Routes the closing keys of a pop-up window through the shared QXPopUpPanel instead of closing
 * the window itself, so that its controller and content are dropped too.
 */
#include "app/popups/KVFloatingPanelWindow.h"

#include "app/popups/QXPopUpPanel.h"

#include <QKeyEvent>

KVFloatingPanelWindow::KVFloatingPanelWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::StrongFocus);
    setWindowOpacity(1.0);
}

void KVFloatingPanelWindow::cancelOperation()
{
    QXPopUpPanel::sharedInstance().closePanelAnimated(true);
}

void KVFloatingPanelWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        event->accept();
        cancelOperation();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        // Keypad Enter carries KeypadModifier, which would make the exact comparison with
        // ShiftModifier fail. With Control or Alt added the key is swallowed without closing.
        const Qt::KeyboardModifiers flags = event->modifiers() & ~Qt::KeypadModifier;
        if (flags == Qt::ShiftModifier)
            cancelOperation();
        return;
    }
    QWidget::keyPressEvent(event);
}
