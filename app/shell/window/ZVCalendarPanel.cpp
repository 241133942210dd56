/*
 * Wraps a compact or large calendar container, chosen at construction, and sizes itself from the
 * height that container reports. Height changes refresh the layout hint and are passed on to the
 * responsive delegate if there is one. The panel remembers the visibility flag it last applied, so
 * repeated reports of the same state do not reach the container.
 */
#include "app/shell/window/ZVCalendarPanel.h"

#include "app/calendar/QXCalendarContainerView.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"

#include <QResizeEvent>
#include <cmath>

ZVCalendarPanel::ZVCalendarPanel(bool large, QWidget* parent)
    : ZVMainWindowContainer(Kind::Calendar, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (large)
        m_container = new QXCalendarLargeContainerView(this);
    else
        m_container = new QXCalendarCompactContainerView(this);
    connect(m_container, &QXCalendarContainerView::containerHeightChanged, this, [this] {
        // Fixed vertical policy makes sizeHint() decide the height, so the parent layout has to be
        // told to ask again. The call to the delegate is queued and runs from the event loop,
        // after this signal has been handled.
        updateGeometry();
        // The large arrangement places its panels itself: tell it the calendar's height changed.
        if (QObject* delegate = delegateResponsiveController())
            QMetaObject::invokeMethod(delegate, "updateResponsiveLargeDesign", Qt::QueuedConnection);
    });
    m_container->show();
}

void ZVCalendarPanel::registerAsCalendarContainer()
{
    setFactory(Kind::Calendar, [](bool large, QWidget* parent) -> ZVMainWindowContainer* {
        return new ZVCalendarPanel(large, parent);
    });
}

// Rounds up so that a fractional height is not cut off: 120.2 gives 121.
QSize ZVCalendarPanel::sizeHint() const
{
    const double h = m_container ? m_container->containerHeight() : 0;
    return QSize(ZVMainWindowContainer::sizeHint().width(), int(std::ceil(h)));
}

void ZVCalendarPanel::initCustomControl()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    // Recording the flag here makes an updateVisibilityState() that follows directly a no-op,
    // unless the flag has changed in between.
    m_appliedFlag = menus && menus->isCalendarPanelVisible();
    m_hasAppliedFlag = true;
    if (m_container) {
        m_container->setGeometry(rect());
        m_container->initCustomControl();
    }
    ZVMainWindowContainer::initCustomControl();
}

void ZVCalendarPanel::removeCustomControl()
{
    // Forgets the applied flag, so the next updateVisibilityState() reaches the container whatever
    // the value is.
    m_hasAppliedFlag = false;
    if (m_container)
        m_container->removeCustomControl();
    ZVMainWindowContainer::removeCustomControl();
}

void ZVCalendarPanel::updateVisibilityState()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    const bool shown = menus && menus->isCalendarPanelVisible();
    // The window reports every panel change; the calendar follows only its own flag.
    if (m_hasAppliedFlag && m_appliedFlag == shown)
        return;
    m_appliedFlag = shown;
    m_hasAppliedFlag = true;
    if (m_container)
        m_container->updateVisibilityState();
}

void ZVCalendarPanel::resizeEvent(QResizeEvent* event)
{
    ZVMainWindowContainer::resizeEvent(event);
    if (m_container)
        m_container->setGeometry(QRect(QPoint(0, 0), event->size()));
}
