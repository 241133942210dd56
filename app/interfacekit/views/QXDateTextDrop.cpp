/*
 * Accepts drags that offer text and passes dropped text to the shared converter, while drags
 * without text are ignored.
 */
#include "app/interfacekit/views/QXDateTextDrop.h"

#include "app/core/outsidetext/QXConvertFromExternal.h"

#include <QDropEvent>
#include <QMimeData>

namespace QXDateTextDrop {

void dragMoved(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void dropped(QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QString text = event->mimeData()->text();
    // Offered text can still be empty; such a drop is accepted but changes nothing.
    if (!text.isEmpty())
        QXConvertFromExternal::sharedInstance().updateTimerFromDateFromString(text);
}

} // namespace QXDateTextDrop
