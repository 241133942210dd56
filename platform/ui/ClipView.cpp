/*
 * Holds one document view as a subview and limits proposed scroll origins to that document's
 * extent.
 */
#include "platform/ui/ClipView.h"

#include <algorithm>

namespace platform {

ClipView::ClipView(QWidget* parent)
    : View(parent)
{
}

View* ClipView::documentView() const
{
    return m_documentView;
}

void ClipView::setDocumentView(View* view)
{
    if (view == m_documentView)
        return;
    // A document that has since moved to another superview stays there.
    if (m_documentView && m_documentView->superview() == this)
        m_documentView->removeFromSuperview();
    m_documentView = view;
    if (view)
        addSubview(view);
}

QPointF ClipView::constrainBoundsOrigin(const QPointF& origin) const
{
    const QSizeF document = m_documentView ? m_documentView->layoutGeometry().size() : QSizeF();
    const QSizeF visible = layoutGeometry().size();
    // The inner max keeps clamp's upper bound from going below 0, which would be undefined: a
    // document 300 wide in a view 400 wide gives x = 0.
    return QPointF(std::clamp(origin.x(), 0.0, std::max(0.0, document.width() - visible.width())),
        std::clamp(origin.y(), 0.0, std::max(0.0, document.height() - visible.height())));
}

} // namespace platform
