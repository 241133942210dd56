/*
 * Sends the four kinds of mouse event that land on the sheet to the list under it through one
 * helper.
 */
#include "app/worldclocks/ZVClockReOrderShieldView.h"

#include "app/worldclocks/ZVClockCombinedCommonContentView.h"

#include <QMouseEvent>

ZVClockReOrderShieldView::ZVClockReOrderShieldView(QWidget* parent)
    : QXViewLight(parent)
{
    setObjectName(QStringLiteral("reorderShield"));
}

void ZVClockReOrderShieldView::pass(QMouseEvent* event)
{
    // An under view that is unset or of another class gives null here too, and the event then
    // stops at the sheet.
    if (auto* list = qobject_cast<ZVClockCombinedCommonContentView*>(m_underView.data()))
        list->forwardMouseEvent(this, event);
}

void ZVClockReOrderShieldView::mousePressEvent(QMouseEvent* event)
{
    pass(event);
}

void ZVClockReOrderShieldView::mouseDoubleClickEvent(QMouseEvent* event)
{
    pass(event);
}

void ZVClockReOrderShieldView::mouseMoveEvent(QMouseEvent* event)
{
    pass(event);
}

void ZVClockReOrderShieldView::mouseReleaseEvent(QMouseEvent* event)
{
    pass(event);
}
