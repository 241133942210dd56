#include "app/planner/QXMeetingPlannerCompactContainerView.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/planner/QXMeetingPlannerSliderView.h"
#include "app/planner/QXSliderMeetingPlanner.h"
#include "app/planner/QXSliderPanelFullDateAndTime.h"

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
}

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
    const double top = height() - sliderHeight;
    m_slider->setLayoutGeometry(QRectF(rtl ? 5 : 10, top, std::max(0.0, w - 15), sliderHeight));
    if (QXSliderPanelFullDateAndTime* panel = m_sliderView ? m_sliderView->panel() : nullptr) {
        const QSize hint = panel->sizeHint();
        const double pw = std::min<double>(hint.width(), w - 8);
        panel->setLayoutGeometry(QRectF(std::round((w - pw) / 2), 1, pw, hint.height()));
        panel->raise();
    }
}
