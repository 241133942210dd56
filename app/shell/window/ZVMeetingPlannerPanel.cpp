#include "app/shell/window/ZVMeetingPlannerPanel.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/entrypoints/QXKeyboardShortCutSingleton.h"
#include "app/planner/QXMeetingPlannerCompactContainerView.h"
#include "app/planner/QXMeetingPlannerLargeContainerView.h"
#include "app/planner/QXSliderMenuController.h"
#include "app/planner/QXSliderRangesController.h"
#include "app/popups/QXPopUpPanel.h"

#include <QResizeEvent>

ZVMeetingPlannerPanel::ZVMeetingPlannerPanel(bool large, QWidget* parent)
    : ZVMainWindowContainer(Kind::MeetingPlanner, parent)
    , m_isLarge(large)
{
    if (large)
        m_large = new QXMeetingPlannerLargeContainerView(nullptr, this);
    else
        m_compact = new QXMeetingPlannerCompactContainerView(nullptr, this);
    // The stacked compact layout gives the planner exactly the height it asks for.
    if (m_compact)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ZVMeetingPlannerPanel::~ZVMeetingPlannerPanel() = default;

void ZVMeetingPlannerPanel::registerAsMeetingPlannerContainer()
{
    setFactory(Kind::MeetingPlanner, [](bool large, QWidget* parent) -> ZVMainWindowContainer* {
        return new ZVMeetingPlannerPanel(large, parent);
    });
    // Copy takes the planned time while one is set, and the time stamp of now otherwise.
    QXKeyboardShortCutSingleton::sharedInstance().setCopyTextProvider([] {
        return QXTimer::sharedTimer().doubleRealTimeValue() != 0
            ? QXSliderMenuController::stringToCopyPaste()
            : QXSliderMenuController::stringGoToTodayToCopyPaste();
    });
    // At live time a double click on a row opens that clock's settings beside it.
    QXSliderRangesController::setPopUpOpener([](const QString& identifier, QWidget* row) {
        if (auto* view = qobject_cast<platform::View*>(row))
            QXPopUpPanel::sharedInstance().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking(
                identifier, view, true);
    });
}

void ZVMeetingPlannerPanel::initCustomControl()
{
    if (m_compact) {
        m_compact->setLayoutGeometry(QRectF(rect()));
        connect(m_compact, &QXMeetingPlannerCompactContainerView::wantedHeightChanged, this,
            &ZVMeetingPlannerPanel::wantedHeightChanged, Qt::UniqueConnection);
        m_compact->initCustomControl();
    }
    if (m_large) {
        m_large->setLayoutGeometry(QRectF(rect()));
        connect(m_large, &QXMeetingPlannerLargeContainerView::wantedHeightChanged, this,
            &ZVMeetingPlannerPanel::wantedHeightChanged, Qt::UniqueConnection);
        m_large->initCustomControl();
    }
    ZVMainWindowContainer::initCustomControl();
    updateVisibilityState();
}

void ZVMeetingPlannerPanel::removeCustomControl()
{
    if (m_compact)
        m_compact->removeCustomControl();
    if (m_large)
        m_large->removeCustomControl();
    ZVMainWindowContainer::removeCustomControl();
}

void ZVMeetingPlannerPanel::updateVisibilityState()
{
    if (m_compact) {
        // The compact planner slides out of the window while it is off or the add-city panel is
        // open: it asks for less height as it goes, and the clocks take the room back.
        m_compact->updateVisibilityState();
        updateGeometry();
        return;
    }
    if (m_large) {
        ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
        m_large->setIsMeetingPlannerSliderVisible(menus && menus->isMeetingPlannerSliderVisible());
    }
}

QSize ZVMeetingPlannerPanel::sizeHint() const
{
    if (m_compact)
        return QSize(m_compact->sizeHint().width(), m_compact->revealedHeight());
    if (m_large)
        return m_large->sizeHint();
    return QSize(0, 0);
}

void ZVMeetingPlannerPanel::wantedHeightChanged()
{
    updateGeometry();
    if (QObject* responsive = delegateResponsiveController())
        QMetaObject::invokeMethod(responsive, "updateResponsiveLargeDesign", Qt::QueuedConnection);
}

void ZVMeetingPlannerPanel::resizeEvent(QResizeEvent* event)
{
    ZVMainWindowContainer::resizeEvent(event);
    const QRectF frame(QPointF(0, 0), event->size());
    // The compact planner keeps its own height; what the window does not reveal lies below it.
    if (m_compact)
        m_compact->setLayoutGeometry(
            QRectF(0, 0, frame.width(), std::max<double>(frame.height(), m_compact->sizeHint().height())));
    if (m_large)
        m_large->setLayoutGeometry(frame);
}
