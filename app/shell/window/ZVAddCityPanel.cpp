/*
 * Wraps one of two add-city containers, chosen at construction, in a panel whose size hint follows
 * the container's own height. When that height changes, updateGeometry makes the layout ask for
 * sizeHint again. The menu model's visibility flag goes the other way, through
 * updateVisibilityState, which passes on changes only. The container's geometry is set by hand, at
 * initialisation and on each resize.
 */
#include "app/shell/window/ZVAddCityPanel.h"

#include "app/addcity/QXAddCityCompactContainerView.h"
#include "app/addcity/QXAddCityLargeContainerView.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"

#include <QResizeEvent>
#include <cmath>

ZVAddCityPanel::ZVAddCityPanel(bool large, QWidget* parent)
    : ZVMainWindowContainer(Kind::AddCity, parent)
{
    // With a fixed vertical policy the layout takes the hint's height as it is, neither stretching
    // nor squeezing the panel.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    platform::View* inner = nullptr;
    if (large) {
        m_large = new QXAddCityLargeContainerView(this);
        connect(m_large, &QXAddCityLargeContainerView::containerHeightChanged, this,
            [this] { updateGeometry(); });
        inner = m_large;
    } else {
        m_compact = new QXAddCityCompactContainerView(this);
        // Asked for on demand, so the answer is the clock list's height at the time of the call.
        m_compact->setWorldClocksHeightProvider([this] { return worldClocksHeight(); });
        connect(m_compact, &QXAddCityCompactContainerView::containerHeightChanged, this,
            [this] { updateGeometry(); });
        inner = m_compact;
    }
    inner->setTranslatesAutoresizingMaskIntoConstraints(true);
}

void ZVAddCityPanel::registerAsAddCityContainer()
{
    setFactory(Kind::AddCity, [](bool large, QWidget* parent) -> ZVMainWindowContainer* {
        return new ZVAddCityPanel(large, parent);
    });
}

double ZVAddCityPanel::worldClocksHeight() const
{
    if (QWidget* host = parentWidget()) {
        // Only direct children of the same parent are searched; with no parent or no clock list
        // there the result is 0.
        for (auto* sibling :
            host->findChildren<ZVMainWindowContainer*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (sibling->kind() == Kind::WorldClocks)
                return sibling->height();
        }
    }
    return 0;
}

double ZVAddCityPanel::wantedHeight() const
{
    if (m_large)
        return m_large->containerHeight();
    return m_compact ? m_compact->containerHeight() : 0;
}

QSize ZVAddCityPanel::sizeHint() const
{
    // Rounded up so that a fractional height is not cut off: 120.2 gives 121.
    return QSize(ZVMainWindowContainer::sizeHint().width(), static_cast<int>(std::ceil(wantedHeight())));
}

void ZVAddCityPanel::initCustomControl()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    // Remembered here so that a later updateVisibilityState with the same flag does nothing.
    m_appliedFlag = menus && menus->isAddCityPanelVisible();
    if (m_large) {
        // The dimming covers the whole large arrangement, under this panel only.
        m_large->setOverlayPlacement(parentWidget(), this);
        m_large->setLayoutGeometry(QRectF(rect()));
        m_large->initCustomControl();
    } else if (m_compact) {
        m_compact->setLayoutGeometry(QRectF(rect()));
        m_compact->initCustomControl();
    }
    ZVMainWindowContainer::initCustomControl();
}

void ZVAddCityPanel::removeCustomControl()
{
    // An empty optional equals neither true nor false, so the next updateVisibilityState passes
    // the flag on whatever its value.
    m_appliedFlag.reset();
    if (m_large)
        m_large->removeCustomControl();
    if (m_compact)
        m_compact->removeCustomControl();
    ZVMainWindowContainer::removeCustomControl();
}

void ZVAddCityPanel::updateVisibilityState()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    const bool shown = menus && menus->isAddCityPanelVisible();
    if (m_appliedFlag == shown)
        return;
    // Stored before the container is told, so a nested call with an unchanged flag returns early.
    m_appliedFlag = shown;
    if (m_large)
        m_large->updateVisibilityState();
    if (m_compact)
        m_compact->updateVisibilityState();
}

void ZVAddCityPanel::resizeEvent(QResizeEvent* event)
{
    ZVMainWindowContainer::resizeEvent(event);
    const QRectF area(QPointF(0, 0), event->size());
    if (m_large)
        m_large->setLayoutGeometry(area);
    if (m_compact)
        m_compact->setLayoutGeometry(area);
}
