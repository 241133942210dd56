/*
 * Adds shortcuts that are children of the window, so they are deleted with it, and that work
 * whichever of its widgets has the focus.
 */
#include "app/interfacekit/views/QXWindowCloseKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void QXWindowCloseKeys::install(QWidget* window)
{
    for (const QKeySequence& keys : { QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close) }) {
        auto* shortcut = new QShortcut(keys, window, window, &QWidget::close);
        shortcut->setContext(Qt::WindowShortcut);
    }
}
