#pragma once

class QDragMoveEvent;
class QDropEvent;

// Text dropped on a view that shows times moves the planned time to the date the text names. Views
// that take such drops answer their drag events with these. Main thread.
namespace QXDateTextDrop {

// For drag enter and drag move (a drag-enter event is a drag-move event): offered text is taken.
void dragMoved(QDragMoveEvent* event);
// Takes offered text and moves the planned time to the date found in it, if any.
void dropped(QDropEvent* event);

} // namespace QXDateTextDrop
