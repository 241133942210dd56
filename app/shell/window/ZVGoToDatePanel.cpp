/*
 * Opens and closes the go-to-date control inside a container of the main window, with a dimming
 * veil over the rest. The main-menu model's flag enters through initCustomControl or
 * updateVisibilityState, passes through setIsGoToDateVisible and is carried out by
 * changeVisibilityIsAnimated. That method creates the control and veil before a fade in and
 * removes them after a fade out. The close block lives exactly as long as the control, so both go
 * through the same add and remove pair.
 */
#include "app/shell/window/ZVGoToDatePanel.h"

#include "app/addcity/QXAddCityLargeOverlayView.h"
#include "app/addcity/QXWindowCloseBlock.h"
#include "app/calendar/QXGoToDate.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"

#include <QResizeEvent>
#include <QVariantAnimation>

ZVGoToDatePanel::ZVGoToDatePanel(bool large, QWidget* parent)
    : ZVMainWindowContainer(Kind::GoToDate, parent)
    , m_large(large)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ZVGoToDatePanel::~ZVGoToDatePanel()
{
    // The veil is a child of the parent widget, not of this container, so it would stay behind if
    // it were not removed here.
    removeGoToDateControl();
}

void ZVGoToDatePanel::registerAsGoToDateContainer()
{
    setFactory(Kind::GoToDate, [](bool large, QWidget* parent) -> ZVMainWindowContainer* {
        return new ZVGoToDatePanel(large, parent);
    });
}

QSize ZVGoToDatePanel::sizeHint() const
{
    // The large layout asks for 290 + 10 = 300 pixels of width; the compact one states no width of
    // its own. The height is 136 when shown and 0 when closed.
    return QSize(m_large ? kLargePanelWidth + 10 : 0, int(m_height));
}

void ZVGoToDatePanel::initCustomControl()
{
    m_height = 0;
    m_isValueUpdatedOnce = false;
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    setIsGoToDateVisible(menus && menus->isGoToDateVisible());
    ZVMainWindowContainer::initCustomControl();
}

void ZVGoToDatePanel::removeCustomControl()
{
    // Stopping a fade midway does not emit finished, so its closing step will not run and the
    // control is removed explicitly below.
    if (m_animation)
        m_animation->stop();
    removeGoToDateControl();
    m_height = 0;
    updateGeometry();
    ZVMainWindowContainer::removeCustomControl();
}

void ZVGoToDatePanel::updateVisibilityState()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    const bool visible = menus && menus->isGoToDateVisible();
    // An unchanged flag is ignored, so a call caused by some other setting does not restart the
    // fade.
    if (isInitCompleted() && visible != m_isGoToDateVisible)
        setIsGoToDateVisible(visible);
}

void ZVGoToDatePanel::setIsGoToDateVisible(bool visible)
{
    m_isGoToDateVisible = visible;
    changeVisibilityIsAnimated(m_isValueUpdatedOnce);
}

void ZVGoToDatePanel::changeVisibilityIsAnimated(bool animated)
{
    const bool shown = m_isGoToDateVisible;
    // The control and veil must exist before the starting opacity is read below; a new veil starts
    // at 0.
    if (shown)
        addGoToDateControl();
    // The height changes in one step; the animation drives just the veil's opacity. On closing,
    // the control therefore still exists until the fade ends.
    m_height = shown ? kShownHeight : 0;
    updateGeometry();
    // An interrupted fade does not emit finished, so reopening during a closing fade keeps the
    // control that fade was about to remove.
    if (m_animation)
        m_animation->stop();
    // Starting from the present opacity avoids a jump on reversal: closing at 0.35 runs from 0.35
    // to 0, not from 0.7.
    const double from = m_overlay ? m_overlay->alphaValue() : 0;
    const double to = shown ? 0.7 : 0;
    auto done = [this, shown] {
        if (m_overlay)
            m_overlay->setAlphaValue(shown ? 0.7 : 0);
        if (!shown)
            removeGoToDateControl();
    };
    if (!animated) {
        done();
    } else {
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(from);
        animation->setEndValue(to);
        animation->setDuration(kAnimationMs);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            if (m_overlay)
                m_overlay->setAlphaValue(v.toDouble());
        });
        connect(animation, &QVariantAnimation::finished, this, done);
        m_animation = animation;
        // The animation deletes itself once stopped, which also clears the guarded m_animation.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    m_isValueUpdatedOnce = true;
}

void ZVGoToDatePanel::addGoToDateControl()
{
    if (m_gotoDate)
        return;
    // The veil lies under this container in its parent and covers the rest of the window.
    if (QWidget* host = parentWidget()) {
        m_overlay = new QXAddCityLargeOverlayView(host);
        m_overlay->setTranslatesAutoresizingMaskIntoConstraints(true);
        m_overlay->setAlphaValue(0);
        m_overlay->setGeometry(host->rect());
        m_overlay->show();
        m_overlay->stackUnder(this);
        raise();
    }
    m_gotoDate = new QXGoToDate(this);
    m_gotoDate->initCustomControl();
    m_closeBlock = std::make_unique<QXWindowCloseBlock>(window());
    placePanel();
    m_gotoDate->show();
    m_gotoDate->setFocus(Qt::OtherFocusReason);
}

void ZVGoToDatePanel::removeGoToDateControl()
{
    if (m_gotoDate) {
        m_gotoDate->removeCustomControl();
        // Deleting the object clears the QPointer, so calling this method again finds nothing left
        // to remove.
        delete m_gotoDate;
    }
    // The window may close again once no panel blocks it any more.
    m_closeBlock.reset();
    delete m_overlay;
}

void ZVGoToDatePanel::placePanel()
{
    if (!m_gotoDate)
        return;
    // At a large text size the panel grows to show its picker whole, as far as the window allows.
    const int w = std::min(std::max(panelWidth(), m_gotoDate->minimumContentWidth()), std::max(0, width()));
    // Centred, with the bottom edge 5 pixels above the container's. With a width of 400 and a
    // panel of 215 the left edge is at 92. While the container is lower than the panel, the top is
    // negative and the container clips it.
    m_gotoDate->setGeometry(
        (width() - w) / 2, height() - 5 - QXGoToDate::kPanelHeight, w, QXGoToDate::kPanelHeight);
    if (m_overlay && parentWidget())
        m_overlay->setGeometry(parentWidget()->rect());
}

void ZVGoToDatePanel::resizeEvent(QResizeEvent* event)
{
    ZVMainWindowContainer::resizeEvent(event);
    placePanel();
}
