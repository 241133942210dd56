/*
 * Builds the compact planner's slider and panel, places them, and animates their arrival and
 * departure. A visibility update compares isWanted with m_isShown and animates bottomConstant;
 * each step emits wantedHeightChanged, upon which a listener can read revealedHeight for the space
 * to give. initCustomControl must run before the parts exist, and removeCustomControl undoes it so
 * that set-up can run again.
 */
#include "app/planner/QXMeetingPlannerCompactContainerView.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "app/planner/QXMeetingPlannerSliderView.h"
#include "app/planner/QXSliderMeetingPlanner.h"
#include "app/planner/QXSliderPanelFullDateAndTime.h"

#include <algorithm>
#include <cmath>

QXMeetingPlannerCompactContainerView::QXMeetingPlannerCompactContainerView(QXTimer* timer, QWidget* parent)
    : QXViewLight(parent)
    , m_timer(timer)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setObjectName(QStringLiteral("meetingPlannerCompactContainer"));
}

QXMeetingPlannerCompactContainerView::~QXMeetingPlannerCompactContainerView()
{
    removeCustomControl();
}

bool QXMeetingPlannerCompactContainerView::isWanted()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    return menus && menus->isMeetingPlannerSliderVisible() && !menus->isAddCityPanelVisible();
}

void QXMeetingPlannerCompactContainerView::initCustomControl()
{
    if (m_slider)
        return;
    m_sliderView = new QXMeetingPlannerSliderView(false, m_timer, this);
    connect(m_sliderView, &QXMeetingPlannerSliderView::openDidChange, this, [this] {
        layoutParts();
        updateGeometry();
        emit wantedHeightChanged();
    });
    m_slider = new QXSliderMeetingPlanner(m_timer, this);
    m_slider->setMinValue(-100);
    m_slider->setMaxValue(100);
    m_slider->bindToTimer();
    m_slider->show();
    m_sliderView->initCustomControl();
    layoutParts();
    // Clearing the flag makes the next updateVisibilityState jump as well; the call below puts the
    // view in its starting state without a slide.
    m_isValueUpdatedOnce = false;
    changeVisibilityIsAnimated(false);
}

void QXMeetingPlannerCompactContainerView::updateVisibilityState()
{
    changeVisibilityIsAnimated(m_isValueUpdatedOnce);
    m_isValueUpdatedOnce = true;
}

void QXMeetingPlannerCompactContainerView::changeVisibilityIsAnimated(bool animated)
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    const bool wanted = isWanted();
    // The add-city panel pushes the planner out whatever its own setting, without a word.
    if (animated && !(menus && menus->isAddCityPanelVisible()) && wanted != m_isShown)
        QXMessagesObject::qxAccessibilityMessage(QXMessagesObject::QXLocalizeString(
            wanted ? QStringLiteral("Showing Meeting Planner") : QStringLiteral("Closing Meeting Planner")));
    // Set before the animation starts, because revealedHeight and the completion handler both read
    // it.
    m_isShown = wanted;
    // Showing happens before the slide so that the arrival can be seen; hiding waits for the
    // completion handler so that the departure can be seen too.
    if (wanted)
        show();
    // The completion handler may run after the view is gone, so it holds a guarded pointer. If a
    // newer slide is under way it leaves the visibility to that slide's own handler, and it reads
    // m_isShown at that moment rather than the value wanted at the start.
    QPointer<QXMeetingPlannerCompactContainerView> self(this);
    const double target = wanted ? 0.0 : -double(sizeHint().height());
    QXAnimator::animateWithDurationAnimationCompletionHandler(
        animated ? slideDuration : 0,
        [this, target] { QXAnimator::animatorProxyFor(this).setValue("bottomConstant", target); },
        [self] {
            // Out of the window it is out of the keyboard chain and the screen reader's tree too.
            if (self && !self->isSliding())
                self->setVisible(self->m_isShown);
        });
}

void QXMeetingPlannerCompactContainerView::setBottomConstant(double constant)
{
    m_bottomConstant = constant;
    emit wantedHeightChanged();
}

bool QXMeetingPlannerCompactContainerView::isSliding() const
{
    return platform::Animator::isAnimating(this, "bottomConstant");
}

int QXMeetingPlannerCompactContainerView::revealedHeight() const
{
    // At rest the planned-time panel's opening changes the height without a slide.
    const int full = sizeHint().height();
    if (!isSliding())
        return m_isShown ? full : 0;
    // With a full height of 22 and a constant of -5.5, 16.5 rounds to 17. The clamp matters if the
    // panel closes during a slide: a constant of -70 against a full height now 22 would give -48,
    // and becomes 0.
    return std::clamp(int(std::lround(full + m_bottomConstant)), 0, full);
}

// Deletion is deferred but the pointers are cleared at once, so layoutParts returns early and
// sizeHint falls back to the bare slider height in the meantime.
void QXMeetingPlannerCompactContainerView::removeCustomControl()
{
    if (m_sliderView) {
        m_sliderView->removeCustomControl();
        m_sliderView->deleteLater();
    }
    if (m_slider) {
        m_slider->removeCustomControl();
        m_slider->deleteLater();
    }
    m_sliderView = nullptr;
    m_slider = nullptr;
}

QSize QXMeetingPlannerCompactContainerView::sizeHint() const
{
    double height = sliderHeight;
    // An open panel adds its own height and a gap of 4: a panel 40 high makes 22 + 40 + 4 = 66.
    if (m_sliderView && m_sliderView->isOpen() && m_sliderView->panel())
        height += m_sliderView->panel()->sizeHint().height() + 4;
    return QSize(200, int(std::ceil(height)));
}

void QXMeetingPlannerCompactContainerView::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    layoutParts();
}

void QXMeetingPlannerCompactContainerView::layoutParts()
{
    if (!m_slider)
        return;
    // The slider keeps 10 points from the leading edge and 5 from the trailing one.
    const bool rtl = isInterfaceRightToLeft();
    const double w = width();
    // The slider is anchored to the bottom, so extra height opens up above it for the panel. At a
    // width of 200 it spans 10 to 195, or 5 to 190 from right to left.
    const double top = height() - sliderHeight;
    m_slider->setLayoutGeometry(QRectF(rtl ? 5 : 10, top, std::max(0.0, w - 15), sliderHeight));
    if (QXSliderPanelFullDateAndTime* panel = m_sliderView ? m_sliderView->panel() : nullptr) {
        const QSize hint = panel->sizeHint();
        // Keeps at least 4 points free on each side: in a width of 200, a panel that wants 240
        // gets 192 and starts at 4.
        const double pw = std::min<double>(hint.width(), w - 8);
        panel->setLayoutGeometry(QRectF(std::round((w - pw) / 2), 1, pw, hint.height()));
        panel->raise();
    }
}
