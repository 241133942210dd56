#include "app/shell/window/ZVMapPanel.h"

#include "app/worldmap/QXMapsWorldClockContainerView.h"
#include "app/worldmap/ZVMapController.h"

#include <QResizeEvent>

ZVMapPanel::ZVMapPanel(QWidget* parent)
    : ZVMainWindowContainer(Kind::Map, parent)
    , m_map(new QXMapsWorldClockContainerView(this))
{
    m_map->setObjectName(QStringLiteral("mapsWorldClockContainerView"));
}

ZVMapPanel::~ZVMapPanel() = default;

QXMapsWorldClockContainerView* ZVMapPanel::mapContainer() const
{
    return m_map;
}

void ZVMapPanel::registerAsMapContainer()
{
    setFactory(Kind::Map, [](bool large, QWidget* parent) -> ZVMainWindowContainer* {
        return large ? new ZVMapPanel(parent) : nullptr;
    });
}

void ZVMapPanel::initCustomControl()
{
    if (!m_map)
        return;
    // The map's container is placed by this panel's size; the map inside it by constraints.
    m_map->setTranslatesAutoresizingMaskIntoConstraints(true);
    m_map->setLayoutGeometry(QRectF(rect()));
    m_map->setIsLargeContainerVisible(isLargeContainerVisible());
    // Once the map has its pins the large arrangement runs again, as it does for the clocks.
    m_map->setDelegateResponsiveController([this] {
        if (QObject* responsive = delegateResponsiveController())
            QMetaObject::invokeMethod(responsive, "updateResponsiveLargeDesign", Qt::QueuedConnection);
    });
    m_map->initCustomControl();
    // The panel itself fades in with the arrangement; the map inside it need not fade twice.
    m_map->setAlphaValue(1);
    ZVMainWindowContainer::initCustomControl();
}

void ZVMapPanel::removeCustomControl()
{
    if (m_map) {
        m_map->setDelegateResponsiveController({});
        m_map->removeCustomControl();
    }
    ZVMainWindowContainer::removeCustomControl();
}

bool ZVMapPanel::isInitCompleted() const
{
    return m_map && m_map->isInitCompleted();
}

void ZVMapPanel::setIsLargeContainerVisible(bool visible)
{
    ZVMainWindowContainer::setIsLargeContainerVisible(visible);
    if (m_map)
        m_map->setIsLargeContainerVisible(visible);
}

void ZVMapPanel::setIsInBackgroundModeOnly(bool on)
{
    ZVMainWindowContainer::setIsInBackgroundModeOnly(on);
    if (m_map && m_map->mapWorldController())
        m_map->mapWorldController()->setIsInBackgroundModeOnly(on);
}

void ZVMapPanel::resizeEvent(QResizeEvent* event)
{
    ZVMainWindowContainer::resizeEvent(event);
    if (m_map)
        m_map->setLayoutGeometry(QRectF(QPointF(0, 0), event->size()));
}
