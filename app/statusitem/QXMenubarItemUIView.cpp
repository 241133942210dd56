/*
 * Hosts the module row and turns mouse input on the status item into its action, a menu request or
 * a reorder drag. Adding and removing modules goes straight to the row; the row reports a new size
 * back, and the view then resizes itself around it. A Shift press starts a drag in the row, moves
 * feed it and the release ends it, with m_isReordering tying the three handlers together. Points
 * are flipped on the way, because the row counts y upwards.
 */
#include "app/statusitem/QXMenubarItemUIView.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/interfacekit/views/QXDateTextDrop.h"
#include "app/statusitem/QXMenubarCombinedContentView.h"
#include "app/statusitem/QXMenubarItemUIViewAccessible.h"
#include "app/statusitem/ZVSICommonItem.h"
#include "platform/core/SystemAppearance.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>

QXMenubarItemUIView::QXMenubarItemUIView(QWidget* parent)
    : QXViewLight(parent)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    m_row = new QXMenubarCombinedContentView;
    addSubview(m_row);
    connect(
        m_row, &QXMenubarCombinedContentView::rowSizeDidChange, this, &QXMenubarItemUIView::followRowSize);
    connect(m_row, &QXMenubarCombinedContentView::viewOrderDidUpdate, this,
        &QXMenubarItemUIView::viewOrderDidUpdate);
    setAcceptDrops(true);
    // Qt skips erasing the background for this attribute, so drawRect() has to cover the full
    // bounds with an opaque colour on each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QXMenubarItemUIViewAccessible::install();
    // Gives the view a valid frame before the row has reported any size.
    followRowSize();
}

void QXMenubarItemUIView::followRowSize()
{
    const QSizeF size = m_row->frame().size();
    QRectF ownFrame = frame();
    // The row dictates only the width; the height stays that of the menu bar. An empty row of
    // width 0 still leaves the view 1 wide.
    ownFrame.setSize(QSizeF(qMax(1.0, size.width()), ZVSICommonItem::menubarHeight));
    setFrame(ownFrame);
    // Keeping the row at the origin is what lets rowPoint() convert by a flip alone, without an
    // offset.
    m_row->setFrame(QRectF(QPointF(0, 0), size));
    setAccessibleName(accessibilityLabel());
}

void QXMenubarItemUIView::addUnitViewsForWithArray(const QList<ViewIdentifierDico>& records)
{
    // Each module goes in at the leading end, so the list runs from trailing to leading: for a, b,
    // c the leading module is c.
    for (const ViewIdentifierDico& record : records)
        m_row->addViewForBundleIdentifierIsAnimated(record.keyForView, record.keyForBundleIdentifier, false);
}

void QXMenubarItemUIView::addUnitViewWithBundleIdentifier(const ViewIdentifierDico& record)
{
    m_row->addViewForBundleIdentifierIsAnimated(record.keyForView, record.keyForBundleIdentifier, true);
}

void QXMenubarItemUIView::removeUnitViewWithBundleIdentifier(const QString& identifier)
{
    m_row->removeViewForIdentifierIsAnimated(identifier, true);
}

ZVSICommonItem* QXMenubarItemUIView::viewForIdentifier(const QString& identifier) const
{
    return m_row->unitView(identifier);
}

void QXMenubarItemUIView::removeCustomControl()
{
    m_row->removeCustomControl();
}

void QXMenubarItemUIView::setIsStatusItemHighlighted(bool highlighted)
{
    m_isStatusItemHighlighted = highlighted;
    setNeedsDisplay();
}

QString QXMenubarItemUIView::accessibilityLabel() const
{
    return m_row->accessibilityLabel();
}

bool QXMenubarItemUIView::isShiftAlone(Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out first, so Shift with a keypad key still counts, while Shift
    // with Control does not.
    return (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

void QXMenubarItemUIView::openItemMenu()
{
    emit action();
}

void QXMenubarItemUIView::drawRect(QPainter& painter, const QRectF&)
{
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    // Without an appearance model the type falls back to 0, the one for which the highlight is
    // painted here.
    const qint64 type = appearance ? appearance->menubarHighlightType() : 0;
    // Outside a panel this view is the bar itself: an opaque bar under the modules' colour.
    painter.fillRect(
        bounds(), platform::SystemAppearance::isDark() ? QColor(0x2a, 0x2a, 0x2e) : QColor(0xee, 0xee, 0xee));
    if (m_isStatusItemHighlighted && type == 0) {
        QColor highlight = palette().color(QPalette::Highlight);
        // Partly transparent, so the bar colour filled in before it still shows through.
        highlight.setAlphaF(0.35f);
        painter.fillRect(bounds(), highlight);
    }
}

QPointF QXMenubarItemUIView::rowPoint(const QPointF& widgetPoint) const
{
    // The row is flush with this view; frames are y-upwards, so flip the widget's y.
    return QPointF(widgetPoint.x(), height() - widgetPoint.y());
}

void QXMenubarItemUIView::mousePressEvent(QMouseEvent* event)
{
    const bool shift = isShiftAlone(event->modifiers());
    if (event->button() == Qt::MiddleButton) {
        event->ignore(); // moves the strip window that holds the item
        return;
    }
    if (event->button() == Qt::RightButton) {
        // With Shift held a right press asks for no menu, yet it still ends here and starts
        // neither a click nor a drag.
        if (!shift)
            emit menuRequested(event->globalPosition().toPoint());
        return;
    }
    if (shift) {
        // The row refuses a drag that begins off its modules or during an animation; the flag then
        // stays false and later moves are not passed on.
        m_isReordering = m_row->qxDragStart(rowPoint(event->position()));
        return;
    }
    // Set before the action is emitted, so a slot connected directly to it already sees
    // isClickDown() as true.
    m_isClickDown = true;
    openItemMenu();
}

bool QXMenubarItemUIView::event(QEvent* event)
{
    // The modules let the mouse through to the item: the tool tip of the one under the pointer
    // (the moon's phase, the break's remaining time) is shown here, or else the item's own.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (const QString& identifier : m_row->unitViewsOrder()) {
            ZVSICommonItem* module = m_row->unitView(identifier);
            // The module's rectangle is mapped into this view because the help position is in this
            // view's coordinates. Modules with an empty tip are passed over, which leaves the base
            // class to answer.
            if (!module || module->toolTip().isEmpty()
                || !QRect(module->mapTo(this, QPoint(0, 0)), module->size()).contains(help->pos()))
                continue;
            QToolTip::showText(help->globalPos(), module->toolTip(), this);
            return true;
        }
    }
    return QXViewLight::event(event);
}

void QXMenubarItemUIView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_isReordering)
        m_row->qxDraggingTo(rowPoint(event->position()));
    else if (event->buttons() & Qt::MiddleButton)
        event->ignore();
}

void QXMenubarItemUIView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        // Ignored like the middle press and move, so the parent receives the whole gesture.
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton)
        return;
    m_isClickDown = false;
    if (!m_isReordering)
        emit clickUp();
    // Cleared before the drag ends, so a slot run by the row's order signal reads isReordering()
    // as false. The end call also follows plain clicks, so the row must accept it without a drag.
    m_isReordering = false;
    m_row->qxDragEnd();
}

void QXMenubarItemUIView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers moves and the drop only after the enter event is accepted, so the check made on
    // moves has to run here as well.
    QXDateTextDrop::dragMoved(event);
}

void QXMenubarItemUIView::dragMoveEvent(QDragMoveEvent* event)
{
    QXDateTextDrop::dragMoved(event);
}

void QXMenubarItemUIView::dropEvent(QDropEvent* event)
{
    QXDateTextDrop::dropped(event);
}
