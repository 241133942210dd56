#include "app/worldclocks/ZVClockCombinedContentView.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Dispatch.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Rows are frame-placed by the stack; their insides are laid out by constraints.
void prepareRow(platform::View* view)
{
    view->setTranslatesAutoresizingMaskIntoConstraints(true);
}

void tearDownRow(platform::View* view)
{
    // Each row kind offers the same teardown; call it by name so the stack stays row-agnostic.
    QMetaObject::invokeMethod(view, "removeCustomControl", Qt::DirectConnection);
}

} // namespace

ZVClockCombinedContentView::ZVClockCombinedContentView(QWidget* parent)
    : platform::View(parent)
{
    m_clickTimer.setSingleShot(true);
    m_clickTimer.setInterval(doubleClickInterval);
    connect(&m_clickTimer, &QTimer::timeout, this, [this] {
        // The double-click window closed with only one click: a primary selection.
        const QString id = m_pendingId;
        m_pendingId.clear();
        if (m_delegate && m_isViewSelectable)
            m_delegate->primarySelectionViewDidChangeWith(m_unitViews.value(id), id);
    });
    m_swipeQuietTimer.setSingleShot(true);
    m_swipeQuietTimer.setInterval(swipeQuietInterval);
    connect(&m_swipeQuietTimer, &QTimer::timeout, this, [this] { m_isSwiping = false; });
}

ZVClockCombinedContentView::~ZVClockCombinedContentView()
{
    if (m_shield)
        delete m_shield.data();
}

void ZVClockCombinedContentView::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    updateVisibleNonVisibleViews();
}

void ZVClockCombinedContentView::setRowLength(double length)
{
    m_rowLength = length;
    placeRows(0);
    applyMaxVisibleViews();
}

QStringList ZVClockCombinedContentView::storedOrder() const
{
    QStringList order(m_unitViewsOrder.crbegin(), m_unitViewsOrder.crend());
    return order;
}

QRectF ZVClockCombinedContentView::slotRect(int index) const
{
    const QSizeF s = bounds().size();
    if (!m_isStackingHorizontal)
        return QRectF(0, index * m_rowLength - m_offset, s.width(), m_rowLength);
    double x = index * m_rowLength - m_offset;
    if (platform::View::isRightToLeft())
        x = s.width() - x - m_rowLength;
    return QRectF(x, 0, m_rowLength, s.height());
}

QString ZVClockCombinedContentView::identifierAt(const QPointF& point) const
{
    for (int i = 0; i < m_unitViewsOrder.size(); ++i)
        if (slotRect(i).contains(point))
            return m_unitViewsOrder.at(i);
    return QString();
}

void ZVClockCombinedContentView::placeRows(double)
{
    // Frames change at once; the durations only pace the follow-up steps, so a list that is
    // reordered again before an earlier step ended still settles once, on the latest order.
    for (int i = 0; i < m_unitViewsOrder.size(); ++i) {
        const QString& id = m_unitViewsOrder.at(i);
        platform::View* view = m_unitViews.value(id);
        if (!view || id == m_draggedId)
            continue;
        view->setFrame(slotRect(i));
    }
    updateVisibleNonVisibleViews();
}

void ZVClockCombinedContentView::resizeEvent(QResizeEvent* event)
{
    platform::View::resizeEvent(event);
    setScrollOffset(m_offset);
}

void ZVClockCombinedContentView::updateVisibleNonVisibleViews()
{
    const QRectF visible = bounds();
    for (int i = 0; i < m_unitViewsOrder.size(); ++i) {
        platform::View* view = m_unitViews.value(m_unitViewsOrder.at(i));
        if (!view)
            continue;
        const bool on = m_isActiveVisible && slotRect(i).intersects(QRectF(QPointF(0, 0), visible.size()));
        view->setProperty("isActiveVisible", on);
    }
}

double ZVClockCombinedContentView::maxScrollOffset() const
{
    const double total = m_unitViewsOrder.size() * m_rowLength;
    const double visible = m_isStackingHorizontal ? bounds().width() : bounds().height();
    return std::max(0.0, total - visible);
}

void ZVClockCombinedContentView::setScrollOffset(double offset)
{
    const double clamped = std::clamp(offset, 0.0, maxScrollOffset());
    const bool changed = clamped != m_offset;
    m_offset = clamped;
    placeRows(0);
    if (changed && isDragging())
        dragTo(m_dragOrigin);
}

void ZVClockCombinedContentView::addViewForBundleIdentifierIsAnimated(
    platform::View* view, const QString& identifier, bool animated)
{
    if (!view || identifier.isEmpty() || m_unitViews.contains(identifier) || view->superview() == this)
        return;
    prepareRow(view);
    m_unitViews.insert(identifier, view);
    if (!m_unitViewsOrder.contains(identifier))
        m_unitViewsOrder.prepend(identifier);
    addSubview(view);
    if (m_shield)
        m_shield->raise();
    placeRows(animated ? animationDuration : 0);
    applyMaxVisibleViews();
}

void ZVClockCombinedContentView::finishRow(const QString& identifier)
{
    platform::View* view = m_unitViews.value(identifier);
    if (view) {
        tearDownRow(view);
        QXViewLight::removeView(view);
        view->deleteLater();
    }
    m_unitViewsOrder.removeAll(identifier);
    m_unitViews.remove(identifier);
    m_removing.removeAll(identifier);
    if (m_delegate)
        m_delegate->viewWithIdentifierDidRemove(nullptr, identifier);
}

void ZVClockCombinedContentView::removeViewForIdentifierIsAnimated(const QString& identifier, bool animated)
{
    QXMessagesObject::qxAccessibilityMessage(QXMessagesObject::QXLocalizeString("successfully deleted"));
    if (m_unitViews.isEmpty())
        return;
    const int index = m_unitViewsOrder.indexOf(identifier);
    if (platform::View* view = m_unitViews.value(identifier); view && index >= 0) {
        // Slide out sideways by the row's own size.
        QRectF r = slotRect(index);
        if (m_isStackingHorizontal)
            r.translate(0, -r.height());
        else
            r.translate(-r.width(), 0);
        view->setFrame(r);
    }
    if (!animated) {
        finishRow(identifier);
        placeRows(0);
        applyMaxVisibleViews();
        return;
    }
    m_removing.append(identifier);
    platform::Dispatch::after(animationDuration, this, [this, identifier] {
        finishRow(identifier);
        placeRows(animationDuration);
        applyMaxVisibleViews();
    });
}

void ZVClockCombinedContentView::modifyViewsWithAddAndRemoveWithOrderIsAnimated(
    const QList<ViewIdentifierDico>& additions, const QStringList& removals, const QStringList& order,
    bool animated)
{
    for (const ViewIdentifierDico& dico : additions) {
        if (!dico.view || m_unitViews.contains(dico.bundleIdentifier))
            continue;
        prepareRow(dico.view);
        m_unitViews.insert(dico.bundleIdentifier, dico.view);
        if (!m_unitViewsOrder.contains(dico.bundleIdentifier))
            m_unitViewsOrder.prepend(dico.bundleIdentifier);
        addSubview(dico.view);
    }
    if (!removals.isEmpty() && m_unitViews.isEmpty())
        return;
    QStringList removed;
    for (const QString& id : removals) {
        m_unitViewsOrder.removeAll(id);
        removed.append(id);
    }
    // The given order runs from the last row to the first; rows of ids it lacks keep their place
    // at the end so that no row is lost from the list.
    QStringList next;
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (m_unitViews.contains(*it) && !removed.contains(*it) && !next.contains(*it))
            next.append(*it);
    for (const QString& id : m_unitViewsOrder)
        if (!next.contains(id))
            next.append(id);
    m_unitViewsOrder = next;
    if (m_shield)
        m_shield->raise();
    auto finish = [this, removed] {
        placeRows(0);
        applyMaxVisibleViews();
        for (const QString& id : removed)
            finishRow(id);
    };
    placeRows(animated ? animationDuration : 0);
    if (animated && !removed.isEmpty())
        platform::Dispatch::after(animationDuration, this, finish);
    else
        finish();
}

void ZVClockCombinedContentView::reorderUnitViewsWithExternalNewOrder(const QStringList& order)
{
    modifyViewsWithAddAndRemoveWithOrderIsAnimated({}, {}, order, false);
}

void ZVClockCombinedContentView::setMaxVisibleViews(qint64 count)
{
    m_maxVisibleViews = count;
    applyMaxVisibleViews();
}

void ZVClockCombinedContentView::applyMaxVisibleViews()
{
    if (m_isStackingHorizontal)
        return;
    const qint64 n = std::min<qint64>(m_maxVisibleViews, m_unitViewsOrder.size());
    setWantedHeight(std::max<qint64>(0, n) * (m_unitViewsOrder.isEmpty() ? 0 : m_rowLength));
}

void ZVClockCombinedContentView::setWantedHeight(double wanted)
{
    if (wanted != m_wantedHeight) {
        m_wantedHeight = wanted;
        if (wantedHeightChanged)
            wantedHeightChanged(wanted);
    }
}

float ZVClockCombinedContentView::swipeIncrementForDelta(double horizontalDelta)
{
    float h = static_cast<float>(horizontalDelta * 0.5);
    if (h > 10)
        h = 15;
    return h < -10 ? -3.75f : h * 0.25f;
}

void ZVClockCombinedContentView::wheelEvent(QWheelEvent* event)
{
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 8.0;
    const bool noPhase = event->phase() == Qt::NoScrollPhase;
    if (noPhase) {
        // X11 touchpads send no phases: the first event starts a gesture, a quiet period ends it.
        if (!m_isSwiping && m_delegate)
            m_isSwiping = true;
        m_swipeQuietTimer.start();
    }
    const bool changedPhase = noPhase || event->phase() == Qt::ScrollUpdate;
    if (changedPhase && std::abs(delta.y()) < std::abs(delta.x()) && !m_isStackingHorizontal && m_delegate)
        m_delegate->viewSwipeWithIncrementOf(swipeIncrementForDelta(delta.x()));
    const double along = m_isStackingHorizontal ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y();
    if (along != 0)
        setScrollOffset(m_offset - along);
    event->accept();
}

void ZVClockCombinedContentView::mousePressEvent(QMouseEvent* event)
{
    if (m_delegate)
        m_delegate->startPrimarySelection();
    const QPointF p = event->position();
    const QString id = identifierAt(p);
    platform::View* view = m_unitViews.value(id);
    if (event->button() == Qt::RightButton) {
        if (m_delegate && !id.isEmpty())
            m_delegate->secondarySelectionViewDidChangeWith(view, id);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressPoint = p;
    if (event->modifiers() & Qt::ControlModifier) {
        if (m_delegate && !id.isEmpty())
            m_delegate->doublePrimarySelectionViewDidChangeWith(view, id);
        return;
    }
    if (m_clickTimer.isActive()) {
        // Second click inside the window: a double click, and no single click any more.
        m_clickTimer.stop();
        m_pendingId.clear();
        if (!m_delegate)
            return;
        if (id.isEmpty())
            m_delegate->viewDidReceiveDoubleTapViewDidChangeWith(nullptr, QString());
        else
            m_delegate->doublePrimarySelectionViewDidChangeWith(view, id);
        return;
    }
    m_pendingId = id;
    m_clickTimer.start();
}

void ZVClockCombinedContentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt turns the second press into this event; it is the second click of the state machine.
    mousePressEvent(event);
}

void ZVClockCombinedContentView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPointF p = event->position();
    if (!isDragging()) {
        if ((p - m_pressPoint).manhattanLength() < 4 || m_unitViewsOrder.size() < 2 || !canReorder())
            return;
        m_clickTimer.stop();
        m_pendingId.clear();
        beginDragAt(m_pressPoint);
    }
    dragTo(p);
}

void ZVClockCombinedContentView::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    if (isDragging())
        endDrag();
}

void ZVClockCombinedContentView::beginDragAt(const QPointF& point)
{
    const QString id = identifierAt(point);
    if (id.isEmpty() || isDragging())
        return;
    m_draggedId = id;
    m_dragOrigin = point;
    const QRectF slot = slotRect(m_unitViewsOrder.indexOf(id));
    m_dragGrab = m_isStackingHorizontal ? point.x() - slot.x() : point.y() - slot.y();
    if (platform::View* view = m_unitViews.value(id)) {
        view->raise();
        // The lifted row floats a little above the others.
        view->setAlphaValue(0.85);
    }
    // The shield takes every pointer event while a row is lifted; it refers to this view only
    // through a guarded pointer, so a press after teardown reaches nothing.
    auto* shield = new platform::View(this);
    shield->setTranslatesAutoresizingMaskIntoConstraints(true);
    shield->setObjectName(QStringLiteral("reorderShield"));
    addSubview(shield);
    shield->setFrame(QRectF(QPointF(0, 0), bounds().size()));
    shield->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shield = shield;
    if (m_delegate)
        m_delegate->viewDragDidStart();
}

void ZVClockCombinedContentView::dragTo(const QPointF& point)
{
    if (!isDragging())
        return;
    m_dragOrigin = point;
    platform::View* view = m_unitViews.value(m_draggedId);
    const bool rtl = m_isStackingHorizontal && platform::View::isRightToLeft();
    double along = m_isStackingHorizontal ? point.x() : point.y();
    double start = along - m_dragGrab;
    if (view) {
        QRectF r = slotRect(m_unitViewsOrder.indexOf(m_draggedId));
        if (m_isStackingHorizontal)
            r.moveLeft(start);
        else
            r.moveTop(start);
        view->setFrame(r);
    }
    // The lifted row's centre, in list coordinates from the first row's edge, picks its slot.
    double centre = start + m_rowLength / 2;
    if (rtl)
        centre = bounds().width() - centre;
    int target = static_cast<int>(std::floor((centre + m_offset) / m_rowLength));
    target = std::clamp(target, 0, static_cast<int>(m_unitViewsOrder.size()) - 1);
    const int current = m_unitViewsOrder.indexOf(m_draggedId);
    if (target != current) {
        m_unitViewsOrder.move(current, target);
        placeRows(settleDuration);
    }
}

void ZVClockCombinedContentView::endDrag()
{
    if (!isDragging())
        return;
    const QString id = m_draggedId;
    m_draggedId.clear();
    if (platform::View* view = m_unitViews.value(id))
        view->setAlphaValue(1);
    placeRows(settleDuration);
    const int generation = ++m_settleGeneration;
    // Overlapping settle animations report once: only the latest one reaches the delegate.
    platform::Dispatch::after(settleDuration, this, [this, generation] {
        if (generation != m_settleGeneration)
            return;
        settleDrag();
    });
}

void ZVClockCombinedContentView::settleDrag()
{
    if (m_shield) {
        QXViewLight::removeView(m_shield);
        m_shield->deleteLater();
    }
    if (m_delegate) {
        m_delegate->viewOrderDidUpdate(storedOrder());
        m_delegate->viewDragDidEnd();
    }
}

void ZVClockCombinedContentView::removeCustomControl()
{
    m_clickTimer.stop();
    m_swipeQuietTimer.stop();
    ++m_settleGeneration;
    m_draggedId.clear();
    if (m_shield) {
        QXViewLight::removeView(m_shield);
        delete m_shield.data();
    }
    const QStringList ids = m_unitViewsOrder;
    for (const QString& id : ids)
        finishRow(id);
    m_unitViews.clear();
    m_unitViewsOrder.clear();
}
