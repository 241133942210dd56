#include "app/addcity/QXAddCityLargeContainerView.h"

#include "app/addcity/QXAddCityLargeOverlayView.h"
#include "app/addcity/QXAddCityLargeSubContainerView.h"
#include "app/addcity/QXAddCityViewmacOSController.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/scroll/QXAnimator.h"

#include <QEvent>
#include <algorithm>

QXAddCityLargeContainerView::QXAddCityLargeContainerView(QWidget* parent)
    : QXViewLight(parent)
{
    setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Add City")));
    m_card = new QXAddCityLargeSubContainerView(this);
    m_card->setTranslatesAutoresizingMaskIntoConstraints(true);
    awakeFromNib();
}

QXAddCityLargeContainerView::~QXAddCityLargeContainerView()
{
    removeAddCityController();
}

void QXAddCityLargeContainerView::awakeFromNib()
{
    setContainerHeight(0);
}

bool QXAddCityLargeContainerView::isShown() const
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    return menus && menus->isAddCityPanelVisible();
}

void QXAddCityLargeContainerView::setContainerHeight(double height)
{
    height = std::max(0.0, height);
    if (height == m_height)
        return;
    m_height = height;
    emit containerHeightChanged(height);
}

void QXAddCityLargeContainerView::setOverlayPlacement(QWidget* host, QWidget* below)
{
    m_overlayHost = host;
    m_overlayAbove = below;
}

QWidget* QXAddCityLargeContainerView::overlayHost() const
{
    return m_overlayHost ? m_overlayHost.data() : parentWidget();
}

void QXAddCityLargeContainerView::initCustomControl()
{
    m_isValueUpdatedOnce = false;
    updateVisibilityState();
}

void QXAddCityLargeContainerView::updateVisibilityState()
{
    changeVisibilityIsAnimated(m_isValueUpdatedOnce);
    m_isValueUpdatedOnce = true;
}

void QXAddCityLargeContainerView::changeVisibilityIsAnimated(bool animated)
{
    const bool shown = isShown();
    if (shown)
        addAddCityController();
    QXTimer::sharedTimer().setDoubleTimeValue(0);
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
                self->m_closeBlock.reset();
            } else if (!self->m_closeBlock) {
                self->m_closeBlock = std::make_unique<QXWindowCloseBlock>(self->window());
            }
        });
}

void QXAddCityLargeContainerView::addAddCityController()
{
    if (m_controller || !window() || window() == this || !m_card)
        return;
    addOverLay();
    m_controller = new QXAddCityViewmacOSController();
    m_controller->initCustomControl(true, m_loader);
    m_card->addCardSubview(m_controller);
    m_controller->show();
    placeCard();
}

void QXAddCityLargeContainerView::removeAddCityController()
{
    removeOverLay();
    if (!m_controller)
        return;
    QXAddCityViewmacOSController* controller = m_controller;
    m_controller = nullptr;
    controller->removeCustomControl();
    controller->removeFromSuperview();
    controller->deleteLater();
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
    if (QWidget* host = overlayHost())
        host->removeEventFilter(this);
    if (!m_overlay)
        return;
    QXAddCityLargeOverlayView* overlay = m_overlay;
    m_overlay = nullptr;
    overlay->hide();
    overlay->deleteLater();
}

void QXAddCityLargeContainerView::removeCustomControl()
{
    removeAddCityController();
    m_closeBlock.reset();
}

void QXAddCityLargeContainerView::placeCard()
{
    if (!m_card)
        return;
    const QSizeF size = layoutGeometry().size();
    const double width = std::min(kCardWidth, std::max(0.0, size.width() - 2 * kCardMargin));
    // The card keeps the panel's full height and is revealed as the container opens.
    m_card->setLayoutGeometry(QRectF((size.width() - width) / 2, kCardMargin, width, kPanelHeight));
}

void QXAddCityLargeContainerView::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    placeCard();
}

bool QXAddCityLargeContainerView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_overlay && watched == overlayHost() && event->type() == QEvent::Resize)
        m_overlay->setLayoutGeometry(QRectF(overlayHost()->rect()));
    return QXViewLight::eventFilter(watched, event);
}
