#include "app/shell/window/ZVWorldClocksPanel.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/popups/QXPopUpPanel.h"
#include "app/worldclocks/QXWorldClocksCompactContainerView.h"
#include "app/worldclocks/QXWorldClocksLargeContainerView.h"

#include <QResizeEvent>
#include <cmath>

namespace {
// A card is nine city-name heights tall: its top strip, face and bottom strip.
constexpr double kCardHeightInCityHeights = 9;
} // namespace

ZVWorldClocksPanel::ZVWorldClocksPanel(bool large, bool miniMode, QWidget* parent)
    : ZVMainWindowContainer(Kind::WorldClocks, parent)
    , m_isLarge(large)
    , m_isMiniMode(!large && miniMode)
{
    if (large) {
        m_list = new QXWorldClocksLargeContainerView(this);
    } else {
        auto* compact = new QXWorldClocksCompactContainerView(this);
        compact->setIsMiniMode(m_isMiniMode);
        m_list = compact;
    }
    // The panel is as tall as its list wants: the window fits its rows.
    connect(m_list, &QXWorldClocksLargeContainerView::wantedHeightChanged, this, [this] { updateGeometry(); });
}

ZVWorldClocksPanel::~ZVWorldClocksPanel() = default;

QXWorldClocksLargeContainerView* ZVWorldClocksPanel::list() const
{
    return m_list;
}

void ZVWorldClocksPanel::registerAsWorldClocksContainer()
{
    setFactory(Kind::WorldClocks, [](bool large, QWidget* parent) -> ZVMainWindowContainer* {
        // The compact list shows the mini grid when the mini world-clock mode is set.
        RBPrefWidgetModel* widgets = QXPreferencesModel::sharedInstance().widgetModel();
        return new ZVWorldClocksPanel(large, widgets && widgets->miniWorldClockMode() != 0, parent);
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
    if (ZVWorldClocksController* controller = m_list->worldClockController()) {
        // A clock's settings open next to its row, sideways from the stacked list, below the cards.
        const bool horizontal = controller->isStackingHorizontal();
        connect(controller, &ZVWorldClocksController::popUpRequested, this,
            [horizontal](const QString& identifier, platform::View* view, int tab) {
                QXPopUpPanel::sharedInstance().popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStackingAtTab(
                    identifier, view, horizontal, tab);
            });
        // A press or a swipe on the list closes an open clock pop-up; an events pop-up stays.
        connect(controller, &ZVWorldClocksController::popUpCloseRequested, this, [] {
            QXPopUpPanel& popUps = QXPopUpPanel::sharedInstance();
            if (popUps.panelControllerStatusType() == QXPopUpPanel::WorldClock)
                popUps.closePanelAnimated(true);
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
    // The compact list folds away while the add-city panel is open and unfolds when it closes.
    if (auto* compact = qobject_cast<QXWorldClocksCompactContainerView*>(m_list.data())) {
        ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
        const bool addCity = menus && menus->isAddCityPanelVisible();
        if (addCity != compact->isAddCityPanelVisible()) {
            compact->setIsAddCityPanelVisible(addCity);
            compact->addCityPanelChanging();
        }
    }
}

bool ZVWorldClocksPanel::isInitCompleted() const
{
    return m_list && m_list->isInitCompleted();
}

void ZVWorldClocksPanel::setIsDeleteCityModeVisible(bool visible)
{
    if (m_list)
        m_list->setIsDeleteCityModeVisible(visible);
}

void ZVWorldClocksPanel::setWorldClocksMaxDisplayMode(qint64 mode)
{
    if (auto* compact = qobject_cast<QXWorldClocksCompactContainerView*>(m_list.data()))
        compact->setWorldClocksMaxDisplayMode(mode);
}

QSize ZVWorldClocksPanel::sizeHint() const
{
    double height = 0;
    if (m_isLarge) {
        // The cards take the list's height: the list asks for what a card needs at the text size.
        const double city = QXLayoutContraintsForTextAttribute::sharedInstance()
                                .heightConstraintForComplicationCityNameAttributes();
        height = kCardHeightInCityHeights * city;
    } else if (m_list) {
        height = m_list->wantedHeight();
    }
    return QSize(0, static_cast<int>(std::ceil(std::max(0.0, height))));
}

void ZVWorldClocksPanel::resizeEvent(QResizeEvent* event)
{
    ZVMainWindowContainer::resizeEvent(event);
    if (m_list)
        m_list->setLayoutGeometry(QRectF(QPointF(0, 0), event->size()));
}
