/*
 * Holds the item's view through a QPointer, so a view destroyed elsewhere reads as null and is not
 * deleted again.
 */
#include "platform/ui/touchstrip/TouchBarItem.h"

#include "platform/ui/View.h"

namespace platform {

TouchBarItem::TouchBarItem(const QString& identifier, QObject* parent)
    : QObject(parent)
    , m_identifier(identifier)
{
}

TouchBarItem::~TouchBarItem()
{
    delete m_view.data();
}

void TouchBarItem::setView(View* view)
{
    if (m_view == view)
        return;
    delete m_view.data();
    m_view = view;
}

} // namespace platform
