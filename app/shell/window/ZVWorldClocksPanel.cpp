#include "app/shell/window/ZVWorldClocksPanel.h"

#include "app/popups/QXPopUpPanel.h"
#include "app/worldclocks/QXWorldClocksCompactContainerView.h"
#include "app/worldclocks/QXWorldClocksLargeContainerView.h"

#include <QResizeEvent>

ZVWorldClocksPanel::ZVWorldClocksPanel(bool large, QWidget* parent)
    : ZVMainWindowContainer(Kind::WorldClocks, parent)
    , m_list(large ? new QXWorldClocksLargeContainerView(this) : new QXWorldClocksCompactContainerView(this))
{
}

void ZVWorldClocksPanel::registerAsWorldClocksContainer()
{
    setFactory(Kind::WorldClocks, [](bool large, QWidget* parent) -> ZVMainWindowContainer* {
        return new ZVWorldClocksPanel(large, parent);
    });
}

void ZVWorldClocksPanel::initCustomControl()
{
    if (!m_list)
        return;
    // The list's own container is placed by this panel's size; the list inside it by constraints.
    m_list->setTranslatesAutoresizingMaskIntoConstraints(true);
    m_list->setDelegateResponsiveController(delegateResponsiveController());
    m_list->setLayoutGeometry(QRectF(rect()));
    m_list->initCustomControl();
    // A clock's settings open next to its row, sideways from the stacked list, below the cards.
    if (ZVWorldClocksController* controller = m_list->worldClockController()) {
        const bool horizontal = controller->isStackingHorizontal();
        connect(controller, &ZVWorldClocksController::popUpRequested, this,
            [horizontal](const QString& identifier, platform::View* view) {
                QXPopUpPanel::sharedInstance().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking(
                    identifier, view, horizontal);
            });
    }
    // The panel exists only while its layout is shown, so its list is the one on screen.
    m_list->setIsActiveVisible(true);
    ZVMainWindowContainer::initCustomControl();
}

void ZVWorldClocksPanel::removeCustomControl()
{
    if (m_list) {
        m_list->setIsActiveVisible(false);
        m_list->removeCustomControl();
    }
    ZVMainWindowContainer::removeCustomControl();
}

void ZVWorldClocksPanel::updateVisibilityState()
{
    if (m_list)
        m_list->updateVisibilityState();
}

bool ZVWorldClocksPanel::isInitCompleted() const
{
    return m_list && m_list->isInitCompleted();
}

void ZVWorldClocksPanel::resizeEvent(QResizeEvent* event)
{
    ZVMainWindowContainer::resizeEvent(event);
    if (m_list)
        m_list->setLayoutGeometry(QRectF(QPointF(0, 0), event->size()));
}
