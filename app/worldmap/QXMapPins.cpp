/*
 * Keeps one pin view per identifier, positions the pins for the current size and has the sides of
 * their cards computed on a pool thread. A request copies the geometry into plain values, the
 * worker computes from those, and the answer returns to the main thread with its generation
 * number, where stale ones are dropped. Animated removals carry a token so that adding the pin
 * again can cancel them. After removeCustomControl the view accepts no more pins or results.
 */
#include "app/worldmap/QXMapPins.h"

#include "app/interfacekit/scroll/QXAnimator.h"
#include "app/worldmap/QXMapClockSource.h"
#include "app/worldmap/QXMapUnitPin.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QThreadPool>

QXMapPins::QXMapPins(QWidget* parent)
    : QXViewLight(parent)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
}

QXMapPins::~QXMapPins() = default;

void QXMapPins::addPinWithIdentifier(const QString& id)
{
    if (m_tornDown)
        return;
    if (QXMapUnitPin* existing = m_pinsDico.value(id)) {
        // Added again while fading out: the fade is cancelled and the pin stays.
        if (existing->isFadingOut()) {
            // Tokens start at 1, so 0 matches no running fade and its completion handler leaves
            // the pin alone.
            existing->setFadeToken(0);
            QXAnimator::animatorProxyForWithDuration(existing, 0).setAlphaValue(1.0);
            // The card is a sibling of the pin, not its child, and was faded separately; this call
            // restores both.
            existing->qxSetAlphaValue(1.0);
        }
        return;
    }
    const auto& source = QXMapClockSource::current();
    auto* pin = new QXMapUnitPin(this);
    pin->setBundleIdentifier(
        id, source.record ? source.record(id) : QVariantMap(), source.timer ? source.timer() : nullptr);
    pin->setIsInBackgroundModeOnly(m_isInBackgroundModeOnly);
    pin->show();
    m_pinsDico.insert(id, pin);
    // Needed even though the next call also lays out: that one returns early while the map is
    // hidden or not initialised, and the new pin would have no position.
    layoutPins();
    optimiseLabelPlacement();
}

void QXMapPins::removePinWithIdentifier(const QString& id)
{
    QXMapUnitPin* pin = m_pinsDico.value(id);
    if (!pin || pin->isFadingOut()) {
        if (!pin)
            optimiseLabelPlacement();
        return;
    }
    if (!m_isAddRemoveAnimated) {
        completeRemoval(id, true);
        return;
    }
    // Remove, add and remove again gives tokens 1, 0 and 2: the first fade's handler still holds
    // 1, finds 2 and leaves the removal to the second fade.
    const std::uint64_t token = ++m_nextFadeToken;
    pin->setFadeToken(token);
    QPointer<QXMapPins> self(this);
    QPointer<QXMapUnitPin> guarded(pin);
    QXAnimator::animateWithDurationAnimationCompletionHandler(
        0.25,
        [guarded] {
            if (guarded) {
                QXAnimator::animatorProxyFor(guarded).setAlphaValue(0.0);
                if (guarded->card())
                    QXAnimator::animatorProxyFor(guarded->card()).setAlphaValue(0.0);
            }
        },
        [self, guarded, id, token] {
            // A pin added again during the fade has a new token (or none): it stays.
            if (self && guarded && guarded->fadeToken() == token && self->m_pinsDico.value(id) == guarded)
                self->completeRemoval(id, true);
        });
}

void QXMapPins::completeRemoval(const QString& id, bool replace)
{
    // Taken out of the hash before deletion, so no lookup can return a dying pin.
    QXMapUnitPin* pin = m_pinsDico.take(id);
    if (!pin)
        return;
    pin->removeCustomControl();
    pin->removeFromSuperview();
    delete pin;
    if (replace)
        optimiseLabelPlacement();
}

void QXMapPins::removeCustomControl()
{
    m_tornDown = true;
    ++m_placementRequested; // results still under way are dropped
    // A copy of the keys, because completeRemoval changes the hash during the loop.
    const QStringList ids = m_pinsDico.keys();
    for (const QString& id : ids)
        completeRemoval(id, false);
    m_pinsDico.clear();
}

void QXMapPins::setIsInBackgroundModeOnly(bool on)
{
    if (on == m_isInBackgroundModeOnly)
        return;
    m_isInBackgroundModeOnly = on;
    for (QXMapUnitPin* pin : std::as_const(m_pinsDico)) {
        QPointer<QXMapUnitPin> guarded(pin);
        QPointer<QXMapPins> self(this);
        // Each pin is switched in its own event loop turn and reads the flag at that moment, so a
        // quick on and off leaves it in the latest state. The pointers cover a pin or view deleted
        // in between.
        QMetaObject::invokeMethod(
            this,
            [self, guarded] {
                if (self && guarded)
                    guarded->setIsInBackgroundModeOnly(self->m_isInBackgroundModeOnly);
            },
            Qt::QueuedConnection);
    }
    // Requests made in background mode were ignored, so the cards may be out of date on return.
    if (!on)
        optimiseLabelPlacement();
    QPointer<QXMapPins> self(this);
    QXAnimator::animateWithDurationAnimation(0.25, [self, on] {
        if (self)
            QXAnimator::animatorProxyFor(self).setAlphaValue(on ? 0.0 : 1.0);
    });
}

void QXMapPins::setIsLargeContainerVisible(bool visible)
{
    m_isLargeContainerVisible = visible;
    if (visible)
        optimiseLabelPlacement();
}

void QXMapPins::setIsInitCompleted(bool completed)
{
    m_isInitCompleted = completed;
    if (completed)
        optimiseLabelPlacement();
}

void QXMapPins::qxlayout()
{
    layoutPins();
}

void QXMapPins::layoutPins()
{
    const QSizeF size = bounds().size();
    for (QXMapUnitPin* pin : std::as_const(m_pinsDico)) {
        // In a 960 x 480 view, longitude 90 and latitude 45 give the centre (720, 360), with y
        // growing upward.
        const QPointF centre = QXMapUnitPin::centreInSize(size, pin->longitude(), pin->latitude());
        const double half = QXMapUnitPin::pinSize / 2;
        pin->setFrame(
            QRectF(centre.x() - half, centre.y() - half, QXMapUnitPin::pinSize, QXMapUnitPin::pinSize));
        // The same side is applied again because the card's frame is derived from the pin's frame,
        // which must be set first.
        pin->setLabelPlacement(pin->labelPlacement());
    }
}

void QXMapPins::optimiseLabelPlacement()
{
    if (m_tornDown || !m_isInitCompleted || !m_isLargeContainerVisible || m_isInBackgroundModeOnly
        || m_pinsDico.isEmpty())
        return;
    // The rectangles collected below are read from the pins' frames, so these have to be current.
    layoutPins();
    QXMapLabelPlacement::PinRects rects;
    // A stable order (by id) so that the same pins always give the same answer.
    QStringList ids = m_pinsDico.keys();
    ids.sort();
    for (const QString& id : ids) {
        QXMapUnitPin* pin = m_pinsDico.value(id);
        pin->updateGeometryProterty();
        rects.push_back({ id, pin->pinPlacementRectangle() });
    }
    const QRectF bounds = this->bounds();
    const std::uint64_t generation = ++m_placementRequested;
    QPointer<QXMapPins> self(this);
    // The worker gets values only and merely carries the view's pointer; it is dereferenced back
    // on the main thread. The reply is posted to qApp because the view may be gone by then.
    QThreadPool::globalInstance()->start([self, generation, rects = std::move(rects), bounds] {
        auto result = QXMapLabelPlacement::optimisedLabelPlacementForInBounds(rects, bounds);
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, result = std::move(result)] {
                if (self)
                    self->applyPlacement(generation, result);
            },
            Qt::QueuedConnection);
    });
}

void QXMapPins::applyPlacement(std::uint64_t generation, const QHash<QString, std::int32_t>& result)
{
    // An answer older than one already applied, or arriving after teardown, is stale.
    if (m_tornDown || generation <= m_placementApplied || generation > m_placementRequested)
        return;
    // If generation 3 arrives before 2, 2 is dropped later; if 2 comes first, both are applied in
    // turn.
    m_placementApplied = generation;
    for (auto it = result.begin(); it != result.end(); ++it) {
        if (!m_isLargeContainerVisible)
            return;
        // A pin removed since the request is no longer in the hash and is skipped.
        if (QXMapUnitPin* pin = m_pinsDico.value(it.key()))
            pin->setLabelPlacement(it.value());
    }
    layoutPins();
}

// Only moves the pins and their cards with the new size; choosing new sides is requested by the
// map that owns this view.
void QXMapPins::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    qxlayout();
}
