/*
 * A top-level window that announces its own closing. Ctrl+W and Escape both go through close(), so
 * they end in closeEvent like the title bar's button, and a listener to windowWillClose hears of
 * each.
 */
#include "app/preferences/window/QXPrefWindowBS.h"

#include "app/core/texts/QXMessagesObject.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>

QXPrefWindowBS::QXPrefWindowBS(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("QXPrefWindowBS"));
    setWindowTitle(title());
    // Closing only hides the window; whoever created it deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Ctrl+W closes it as it closes any document-less window of the desktop.
    auto* close = new QShortcut(QKeySequence::Close, this, this, &QWidget::close);
    close->setContext(Qt::WindowShortcut);
}

QString QXPrefWindowBS::title()
{
    return QXMessagesObject::QXLocalizeString(QStringLiteral("Zonavia Settings"));
}

void QXPrefWindowBS::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QXPrefWindowBS::closeEvent(QCloseEvent* event)
{
    // Emitted before the base class handles the event, so listeners run while the window is still
    // closing and must not delete it directly.
    emit windowWillClose();
    QWidget::closeEvent(event);
}
