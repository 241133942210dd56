/*
 * Opens a strip for the add-city card and dims the rest of the window. addAddCityController places
 * the overlay, then builds the controller and puts it in the card; animateVisibility moves the
 * height and the overlay's alpha in one animation. Its completion handler either tears everything
 * down and lifts the close block, or sets the block. An event filter on the overlay's host keeps
 * the overlay at the host's size.
 */
#include "app/addcity/QXAddCityLargeContainerView.h"

#include "app/addcity/QXAddCityLargeOverlayView.h"
#include "app/addcity/QXAddCityLargeSubContainerView.h"
#include "app/addcity/QXAddCityViewmacOSController.h"
#include "app/interfacekit/scroll/QXAnimator.h"

#include <QEvent>
#include <algorithm>

QXAddCityLargeContainerView::QXAddCityLargeContainerView(QWidget* parent)
    : QXAddCityContainerView(parent)
{
    m_card = new QXAddCityLargeSubContainerView(this);
    m_card->setTranslatesAutoresizingMaskIntoConstraints(true);
    awakeFromNib();
}

QXAddCityLargeContainerView::~QXAddCityLargeContainerView()
{
    // The overlay is a child of its host, not of this view, so it would not be destroyed along
    // with it. This class's override removes it.
    removeAddCityController();
}

void QXAddCityLargeContainerView::setOverlayPlacement(QWidget* host, QWidget* below)
{
    m_overlayHost = host;
    m_overlayAbove = below;
}

QWidget* QXAddCityLargeContainerView::overlayHost() const
{
    // Falls back to the parent when no host was set or the given one has been destroyed.
    return m_overlayHost ? m_overlayHost.data() : parentWidget();
}

void QXAddCityLargeContainerView::animateVisibility(bool shown, bool animated)
{
    // Open height is 300 + 2 * 12 = 324, the card with a margin above and below.
    const double target = shown ? kPanelHeight + 2 * kCardMargin : 0.0;
    QPointer<QXAddCityLargeContainerView> self(this);
    QXAnimator::animateWithDurationAnimationCompletionHandler(
        animated ? kAnimationDuration : 0,
        [this, shown, target] {
            QXAnimator::animatorProxyFor(this).setValue("containerHeight", target);
            if (m_overlay)
                QXAnimator::animatorProxyFor(m_overlay).setAlphaValue(shown ? kOverlayAlpha : 0.0);
            qxWindowLayoutIfNeeded();
        },
        [self] {
            if (!self)
                return;
            // The flag is read again: it may have changed back while the animation ran.
            if (!self->isShown()) {
                self->removeAddCityController();
                self->unblockWindowClose();
            } else {
                self->blockWindowClose();
            }
        });
}

void QXAddCityLargeContainerView::addAddCityController()
{
    if (!canAddAddCityController() || !m_card)
        return;
    addOverLay();
    // Made without a parent, because addCardSubview moves it into the card's inner view.
    m_controller = new QXAddCityViewmacOSController();
    // With true the controller builds its own Cancel button, since this container has none.
    m_controller->initCustomControl(true, m_loader);
    m_card->addCardSubview(m_controller);
    m_controller->show();
    placeCard();
}

void QXAddCityLargeContainerView::removeAddCityController()
{
    // Done even when there is no controller, as the base method returns early in that case.
    removeOverLay();
    QXAddCityContainerView::removeAddCityController();
}

void QXAddCityLargeContainerView::addOverLay()
{
    QWidget* host = overlayHost();
    if (m_overlay || !host)
        return;
    m_overlay = new QXAddCityLargeOverlayView(host);
    m_overlay->setTranslatesAutoresizingMaskIntoConstraints(true);
    m_overlay->setAlphaValue(0);
    m_overlay->setLayoutGeometry(QRectF(host->rect()));
    QWidget* above = m_overlayAbove ? m_overlayAbove.data() : this;
    // Directly under the panel, over every other part of the window.
    if (above->parentWidget() == host) {
        // stackUnder needs two widgets with the same parent, which the check ensures. Raising this
        // one first puts the overlay second from the top.
        above->raise();
        m_overlay->stackUnder(above);
    } else {
        m_overlay->raise();
    }
    m_overlay->show();
    host->installEventFilter(this);
}

void QXAddCityLargeContainerView::removeOverLay()
{
    // Qt ignores the removal of a filter that was not installed, so this is harmless without an
    // overlay.
    if (QWidget* host = overlayHost())
        host->removeEventFilter(this);
    if (!m_overlay)
        return;
    QXAddCityLargeOverlayView* overlay = m_overlay;
    m_overlay = nullptr;
    overlay->hide();
    overlay->deleteLater();
}

void QXAddCityLargeContainerView::placeCard()
{
    if (!m_card)
        return;
    const QSizeF size = layoutGeometry().size();
    // At a width of 600 the card is 420 wide and starts at 90; at 300 it shrinks to 276 and starts
    // at 12. Below 24 the width stays at 0.
    const double width = std::min(kCardWidth, std::max(0.0, size.width() - 2 * kCardMargin));
    // The card keeps the panel's full height and is revealed as the container opens.
    m_card->setLayoutGeometry(QRectF((size.width() - width) / 2, kCardMargin, width, kPanelHeight));
}

void QXAddCityLargeContainerView::resizeEvent(QResizeEvent* event)
{
    QXAddCityContainerView::resizeEvent(event);
    placeCard();
}

bool QXAddCityLargeContainerView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_overlay && watched == overlayHost() && event->type() == QEvent::Resize)
        m_overlay->setLayoutGeometry(QRectF(overlayHost()->rect()));
    // The resize is only observed; the host still handles it.
    return QXAddCityContainerView::eventFilter(watched, event);
}
