#include "app/statusitem/QXMenubarCombinedContentView.h"

#include "app/core/shell/QXOSVersion.h"
#include "app/statusitem/ZVSICommonItem.h"
#include "app/statusitem/ZVSIDigitalClock.h"

#include <QPainter>

QXMenubarCombinedContentView::QXMenubarCombinedContentView(QWidget* parent)
    : QXViewLight(parent)
{
    m_distanceBetweenItems = QXOSVersion::OSVersion() >= 16 ? 8 : 0;
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setFrame(QRectF(0, 0, 0, ZVSICommonItem::menubarHeight));
}

QXMenubarCombinedContentView::~QXMenubarCombinedContentView()
{
    removeCustomControl();
}

void QXMenubarCombinedContentView::addViewForBundleIdentifierIsAnimated(
    ZVSICommonItem* view, const QString& identifier, bool)
{
    if (!view || view->superview() == this || m_unitViews.contains(identifier))
        return;
    m_unitViews.insert(identifier, view);
    if (!m_unitViewsOrder.contains(identifier))
        m_unitViewsOrder.insert(0, identifier);
    addSubview(view);
    if (!view->handlesClicks())
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(view, &ZVSICommonItem::contentDidChange, this, &QXMenubarCombinedContentView::contentDidChange);
    if (auto* digital = qobject_cast<ZVSIDigitalClock*>(view))
        connect(
            digital, &ZVSIDigitalClock::widthDidChange, this, &QXMenubarCombinedContentView::placeModules);
    view->show();
    placeModules();
}

void QXMenubarCombinedContentView::removeViewForIdentifierIsAnimated(const QString& identifier, bool)
{
    QPointer<ZVSICommonItem> view = m_unitViews.value(identifier);
    if (!view)
        return;
    if (m_draggingIdentifier == identifier)
        m_draggingIdentifier.clear();
    view->removeCustomControl();
    view->removeFromSuperview();
    m_unitViews.remove(identifier);
    m_unitViewsOrder.removeAll(identifier);
    delete view.data();
    emit viewWithIdentifierDidRemove(identifier);
    placeModules();
    emit contentDidChange();
}

void QXMenubarCombinedContentView::removeCustomControl()
{
    const QStringList order = m_unitViewsOrder;
    for (const QString& identifier : order)
        removeViewForIdentifierIsAnimated(identifier, false);
}

double QXMenubarCombinedContentView::moduleWidth(const QString& identifier) const
{
    ZVSICommonItem* view = m_unitViews.value(identifier);
    return view ? view->moduleSize().width() : 0;
}

double QXMenubarCombinedContentView::distanceToTopInContainerForBundleIdentifier(
    const QString& identifier) const
{
    double offset = 0;
    for (const QString& id : m_unitViewsOrder) {
        if (id == identifier)
            return offset;
        offset += moduleWidth(id) + m_distanceBetweenItems;
    }
    return offset;
}

double QXMenubarCombinedContentView::totalWidthViews() const
{
    if (m_unitViewsOrder.isEmpty())
        return 0;
    double total = 0;
    for (const QString& id : m_unitViewsOrder)
        total += moduleWidth(id) + m_distanceBetweenItems;
    return total - m_distanceBetweenItems;
}

int QXMenubarCombinedContentView::currentDraggedViewOrder(double offset) const
{
    double start = 0;
    for (int i = 0; i < m_unitViewsOrder.size(); ++i) {
        const double width = moduleWidth(m_unitViewsOrder.at(i));
        if (offset < start + width / 2)
            return i;
        start += width + m_distanceBetweenItems;
    }
    return int(m_unitViewsOrder.size());
}

double QXMenubarCombinedContentView::xForOffset(double offset, double width) const
{
    return isInterfaceRightToLeft() ? totalWidthViews() - offset - width : offset;
}

double QXMenubarCombinedContentView::moduleX(const QString& identifier, double width) const
{
    const double offset = identifier == m_draggingIdentifier
        ? m_dragOffset
        : distanceToTopInContainerForBundleIdentifier(identifier);
    return xForOffset(offset, width);
}

void QXMenubarCombinedContentView::placeModules()
{
    const double total = totalWidthViews();
    const QSizeF oldSize = frame().size();
    QRectF rowFrame = frame();
    rowFrame.setSize(QSizeF(total, ZVSICommonItem::menubarHeight));
    setFrame(rowFrame);
    for (const QString& id : m_unitViewsOrder) {
        ZVSICommonItem* view = m_unitViews.value(id);
        if (!view)
            continue;
        const double width = view->moduleSize().width();
        view->setFrame(QRectF(moduleX(id, width), 0, width, ZVSICommonItem::menubarHeight));
    }
    if (oldSize != rowFrame.size())
        emit rowSizeDidChange();
}

QString QXMenubarCombinedContentView::bundleIdentifierAtPoint(const QPointF& point) const
{
    for (const QString& id : m_unitViewsOrder) {
        ZVSICommonItem* view = m_unitViews.value(id);
        if (view && view->frame().contains(point))
            return id;
    }
    return QString();
}

bool QXMenubarCombinedContentView::qxDragStart(const QPointF& point)
{
    if (isDragging())
        return false;
    const QString identifier = bundleIdentifierAtPoint(point);
    if (identifier.isEmpty())
        return false;
    m_draggingIdentifier = identifier;
    m_dragPointOrigin = point;
    m_dragOrderOrigin = int(m_unitViewsOrder.indexOf(identifier));
    m_dragAnchorAtStart = distanceToTopInContainerForBundleIdentifier(identifier);
    m_dragOffset = m_dragAnchorAtStart;
    if (ZVSICommonItem* view = m_unitViews.value(identifier))
        view->raise();
    return true;
}

void QXMenubarCombinedContentView::qxDraggingTo(const QPointF& point)
{
    if (!isDragging())
        return;
    const double difference = point.x() - m_dragPointOrigin.x();
    m_dragOffset = m_dragAnchorAtStart + (isInterfaceRightToLeft() ? -difference : difference);
    const int slot = qBound(0, currentDraggedViewOrder(m_dragOffset), int(m_unitViewsOrder.size()) - 1);
    if (slot != m_dragOrderOrigin) {
        m_unitViewsOrder.move(m_dragOrderOrigin, slot);
        m_dragOrderOrigin = slot;
    }
    placeModules();
    emit contentDidChange();
}

void QXMenubarCombinedContentView::qxDragEnd()
{
    if (!isDragging())
        return;
    m_draggingIdentifier.clear();
    placeModules();
    emit contentDidChange();
    QStringList reversed(m_unitViewsOrder.crbegin(), m_unitViewsOrder.crend());
    emit viewOrderDidUpdate(reversed);
}

QString QXMenubarCombinedContentView::accessibilityLabel() const
{
    if (m_unitViewsOrder.isEmpty())
        return QString();
    QStringList labels;
    for (const QString& id : m_unitViewsOrder)
        if (ZVSICommonItem* view = m_unitViews.value(id))
            labels << view->accessibilityLabel();
    return QStringLiteral("%1, %2").arg(QStringLiteral("Zonavia"), labels.join(QStringLiteral(", ")));
}

QImage QXMenubarCombinedContentView::renderRow(qreal scale) const
{
    const double total = totalWidthViews();
    QImage image(qMax(1, qCeil(total * scale)), qCeil(ZVSICommonItem::menubarHeight * scale),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const QString& id : m_unitViewsOrder) {
        ZVSICommonItem* view = m_unitViews.value(id);
        if (!view)
            continue;
        painter.drawImage(QPointF(moduleX(id, view->moduleSize().width()) * scale, 0), view->render(scale));
    }
    return image;
}
