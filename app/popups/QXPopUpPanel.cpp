/*
 * Keeps one pop-up open at a time and decides what a request to open one does. A request from the
 * view that already has the pop-up closes it; any other replaces it with content from the
 * registered factory or a built-in form, shown by a new QXFloatingPanelController.
 * closePanelAnimated empties the shared members before it closes the window, as window events and
 * keys can lead back to it. The requests and closePanelAnimated do nothing while isWidgetHosted is
 * true.
 */
#include "app/popups/QXPopUpPanel.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/core/worldclocksettings/QXWorldClockPreferencesModel.h"
#include "app/popups/ZVClockNotesPopUpView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"

#include <QCoreApplication>

namespace {

QXPopUpContentFactory& factory()
{
    static QXPopUpContentFactory shared;
    return shared;
}

// A factory that is not set, or that returns null, falls back to the built-in notes form.
std::unique_ptr<QXPopUpHostedContent> makeWorldClockContent(const QString& identifier)
{
    if (factory().worldClock) {
        if (auto made = factory().worldClock(identifier))
            return made;
    }
    return ZVClockNotesPopUpView::makeContent(identifier);
}

std::unique_ptr<QXPopUpHostedContent> makeEventsContent(const QVariantList& events, platform::Date day)
{
    if (factory().events) {
        if (auto made = factory().events(events, day))
            return made;
    }
    return QXEventsPopUpListView::makeContent(events, day);
}

// The panel is a child of the application object and is deleted with it. The QPointer then turns
// null instead of dangling, and sharedInstance would build a new panel.
QPointer<QXPopUpPanel>& instance()
{
    static QPointer<QXPopUpPanel> shared;
    return shared;
}

} // namespace

QXPopUpPanel& QXPopUpPanel::sharedInstance()
{
    QPointer<QXPopUpPanel>& shared = instance();
    if (!shared)
        shared = new QXPopUpPanel();
    return *shared;
}

void QXPopUpPanel::setContentFactory(QXPopUpContentFactory made)
{
    factory() = std::move(made);
}

void QXPopUpPanel::setEventsContentFactory(decltype(QXPopUpContentFactory::events) events)
{
    factory().events = std::move(events);
}

void QXPopUpPanel::setWorldClockContentFactory(decltype(QXPopUpContentFactory::worldClock) worldClock)
{
    factory().worldClock = std::move(worldClock);
}

QXPopUpPanel::QXPopUpPanel()
    : QObject(QCoreApplication::instance())
{
    // A layout switch or a panel of the window about to move closes the pop-up.
    auto& centre = platform::NotificationCenter::defaultCenter();
    for (const char* name : { ZVNotices::containerTypeDidChange, ZVNotices::subContainerWillAnim })
        centre.addObserver(
            this, QString::fromLatin1(name), [this](const platform::Notification&) { closePanelQuick(); });
}

QXPopUpPanel::~QXPopUpPanel()
{
    // The observers capture this, so they have to go before the object does.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

bool QXPopUpPanel::isWidgetHosted() const
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    return menus && menus->isWidgetHosted();
}

void QXPopUpPanel::popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStackingAtTab(
    const QString& identifier, platform::View* sender, bool horizontal, qint64 tab)
{
    if (!sender || isWidgetHosted())
        return;
    // Asked for a given tab: the settings open there, as if it had been the last one shown.
    if (tab >= 0)
        QXWorldClockPreferencesModel::sharedInstance().setLastOpenTab(tab);
    // The clock becomes the edited one even when this request only closes its pop-up.
    ZVWorldClocksModel::sharedInstance().setBundleIdentifier(identifier);
    // Has to come before the new content is stored: closing takes whatever m_prefViewController
    // holds and would tear down the new settings with the old pop-up.
    if (checkIfCloseForSenderView(sender))
        return;
    m_prefViewController = makeWorldClockContent(identifier);
    popUpPanelWithViewAtViewIsHorizontalStacking(m_prefViewController->view(), sender, horizontal);
    m_panelStatusType = WorldClock;
}

void QXPopUpPanel::popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking(
    const QString& identifier, platform::View* sender, bool horizontal)
{
    // A tab of -1 leaves the last open tab as it is, since only values from 0 up are stored.
    popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStackingAtTab(identifier, sender, horizontal, -1);
}

void QXPopUpPanel::popUpPanelForEventsAtDateAtViewIsHorizontalStacking(
    const QVariantList& events, platform::Date day, QWidget* sender, bool horizontal)
{
    if (!sender || events.isEmpty() || isWidgetHosted())
        return;
    // Held in a local until the open pop-up is closed, because closePanelAnimated resets
    // m_eventsContent.
    std::unique_ptr<QXPopUpHostedContent> list = makeEventsContent(events, day);
    if (checkIfCloseForSenderView(sender)) {
        // Not kept: the list is torn down before it goes, so nothing it set up outlives it.
        if (list)
            list->removeCustomControl();
        return;
    }
    m_eventsContent = std::move(list);
    popUpPanelWithViewAtViewIsHorizontalStacking(
        m_eventsContent ? m_eventsContent->view() : nullptr, sender, horizontal);
    m_panelStatusType = Events;
}

// Makes a second request from the same view a toggle: the pop-up closes at once and true tells the
// caller to stop. For another view the old pop-up fades out, and false lets the caller open the
// new one meanwhile. With nothing open it returns false.
bool QXPopUpPanel::checkIfCloseForSenderView(QWidget* sender)
{
    if (!m_panelController)
        return false;
    const bool same = m_panelController->senderView() == sender;
    closePanelAnimated(same);
    m_panelStatusType = None;
    return same;
}

void QXPopUpPanel::popUpPanelWithViewAtViewIsHorizontalStacking(
    platform::View* view, QWidget* sender, bool horizontal)
{
    // Horizontal asks for a place under the sender with the pointer on top; otherwise the panel
    // goes beside the main window, first trying its left.
    m_panelController = std::make_unique<QXFloatingPanelController>(
        view, sender, horizontal ? qxfloatingpanel::Top : qxfloatingpanel::Right);
}

void QXPopUpPanel::closePanelAnimated(bool immediately)
{
    if (!m_panelController || isWidgetHosted())
        return;
    // Taken out first: closing can run again from the window's own notices while this runs.
    std::unique_ptr<QXFloatingPanelController> controller = std::move(m_panelController);
    std::unique_ptr<QXPopUpHostedContent> settings = std::move(m_prefViewController);
    if (settings)
        settings->removeCustomControl();
    controller->closeFloatingPanelAnimated(immediately);
    // An events list stays in its window while it fades and goes with it.
    m_eventsContent.reset();
    m_panelStatusType = None;
}

void QXPopUpPanel::requestCloseFromDate()
{
    // The settings of a clock stay open here; an events pop-up closes with the fade.
    if (m_panelStatusType == Events)
        closePanelAnimated(false);
}
