/*
 * Owns the life cycle of two sets of window panels, compact and large, kept in `m_containers` by
 * layout and kind. initCustomControlForView() marks a layout as current and builds it if needed,
 * while removeCustomControlAfterDelay() schedules release(), which does nothing if that layout has
 * become current again. Settings signals connected in initCustomControl() are forwarded to
 * whichever containers exist. The pointers are guarded and empty slots are skipped, so a change
 * may arrive while either layout is unbuilt.
 */
#include "app/shell/window/ZVContainersController.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/shell/window/ZVLargeContainerLayout.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/WindowNotices.h"

#include <QLayout>
#include <QTimer>

using Kind = ZVMainWindowContainer::Kind;

ZVContainersController::ZVContainersController(QWidget* compactHost, QWidget* largeHost, QObject* parent)
    : QObject(parent)
    , m_hosts { compactHost, largeHost }
{
    // With `this` as the timer's context, a pending task is dropped if the controller is destroyed
    // first. The release task captures `this` and depends on that.
    m_scheduler
        = [this](int ms, std::function<void()> task) { QTimer::singleShot(ms, this, std::move(task)); };
    // The large host's containers are placed by the large arrangement, the compact ones stack.
    if (largeHost && !largeHost->layout())
        new ZVLargeContainerLayout(largeHost);
    // The large host already has its layout by now, so in practice this gives the compact host its
    // stacking box. A host that came with a layout of its own keeps it.
    for (QWidget* host : m_hosts) {
        if (host && !host->layout()) {
            auto* box = new QVBoxLayout(host);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(0);
        }
    }
}

// The order is the order in which build() adds the panels. The compact list has no map, and any
// value other than `Compact` gets the large list.
std::vector<Kind> ZVContainersController::kinds(int layout)
{
    if (layout == Compact)
        return { Kind::Calendar, Kind::CurrentEvent, Kind::UpNextEvent, Kind::AddCity, Kind::WorldClocks,
            Kind::MeetingPlanner, Kind::GoToDate };
    return { Kind::Calendar, Kind::AddCity, Kind::CurrentEvent, Kind::UpNextEvent, Kind::WorldClocks,
        Kind::Map, Kind::MeetingPlanner, Kind::GoToDate };
}

// `layout` indexes the array without a range check, so it must be `Compact` or `Large`. The result
// is null for a kind that the layout lacks or that is not built.
ZVMainWindowContainer* ZVContainersController::container(int layout, Kind kind) const
{
    return m_containers[layout][static_cast<size_t>(kind)];
}

// Call this once: the connections are not unique, so a second call would run the slots twice per
// change. Without a menu model nothing is connected at all.
void ZVContainersController::initCustomControl()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    if (!menus)
        return;
    // Reset before the connections below are made, so this change does not trigger
    // updateVisibility().
    menus->setIsAddCityPanelVisible(false);
    for (auto signal : { &ZVMainMenuModel::isCalendarPanelVisibleChanged,
             &ZVMainMenuModel::isMeetingPlannerSliderVisibleChanged,
             &ZVMainMenuModel::isAddCityPanelVisibleChanged, &ZVMainMenuModel::isDeleteCityModeVisibleChanged,
             &ZVMainMenuModel::isGoToDateVisibleChanged })
        connect(menus, signal, this, &ZVContainersController::updateVisibility);
    // Qt runs slots in the order they were connected, so for these flags the containers update
    // their own visibility before the large layout is rearranged.
    for (auto signal : { &ZVMainMenuModel::isCalendarPanelVisibleChanged,
             &ZVMainMenuModel::isMeetingPlannerSliderVisibleChanged,
             &ZVMainMenuModel::isGoToDateVisibleChanged })
        connect(menus, signal, this, &ZVContainersController::updateResponsiveLargeDesign);
    if (RBPrefCalendarModel* calendar = QXPreferencesModel::sharedInstance().calendarModel()) {
        connect(calendar, &RBPrefCalendarModel::whatNextOnScheduleComplicationChanged, this,
            &ZVContainersController::updateResponsiveLargeDesign);
        connect(calendar, &RBPrefCalendarModel::whatCurrentOnScheduleComplicationChanged, this,
            &ZVContainersController::updateResponsiveLargeDesign);
    }
    connect(menus, &ZVMainMenuModel::isDeleteCityModeVisibleChanged, this,
        &ZVContainersController::passDeleteCityMode);
    if (RBPrefGeneralModel* general = QXPreferencesModel::sharedInstance().generalModel()) {
        connect(general, &RBPrefGeneralModel::worldClocksMaxDisplayModeChanged, this, [this] {
            // Posted before the mode is passed on, as updateVisibility() does before it moves
            // panels.
            platform::NotificationCenter::defaultCenter().post(
                QString::fromLatin1(ZVNotices::subContainerWillAnim));
            passWorldClocksMaxDisplayMode();
        });
    }
    if (RBPrefWidgetModel* widgets = QXPreferencesModel::sharedInstance().widgetModel())
        connect(widgets, &RBPrefWidgetModel::miniWorldClockModeChanged, this,
            &ZVContainersController::rebuildCompactWorldClocks);
    // A live resize of the window holds the compact list's height animations until it ends.
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const auto& [notice, resizing] : { std::pair { platform::windownotice::willStartLiveResize, true },
             std::pair { platform::windownotice::didEndLiveResize, false } }) {
        // The model is fetched when the notice arrives, so the closure holds no pointer to it.
        center.addObserver(this, QString::fromLatin1(notice), [resizing](const platform::Notification&) {
            if (ZVMainMenuModel* model = QXPreferencesModel::sharedInstance().menusModel())
                model->setIsLiveWindowResizing(resizing);
        });
    }
}

ZVContainersController::~ZVContainersController()
{
    // The live-resize observers are registered under `this` and have to go with it.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Reaches the clocks of both layouts, since the one waiting for its release may become current
// again.
void ZVContainersController::passDeleteCityMode()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    const bool visible = menus && menus->isDeleteCityModeVisible();
    for (int layout : { Compact, Large })
        if (ZVMainWindowContainer* clocks = container(layout, Kind::WorldClocks))
            clocks->setIsDeleteCityModeVisible(visible);
}

void ZVContainersController::passWorldClocksMaxDisplayMode()
{
    RBPrefGeneralModel* general = QXPreferencesModel::sharedInstance().generalModel();
    if (ZVMainWindowContainer* clocks = container(Compact, Kind::WorldClocks); clocks && general)
        clocks->setWorldClocksMaxDisplayMode(general->worldClocksMaxDisplayMode());
}

void ZVContainersController::rebuildCompactWorldClocks()
{
    // Whether the compact list is the mini grid is fixed when it is built: a change builds it anew
    // in the same place.
    ZVMainWindowContainer* old = container(Compact, Kind::WorldClocks);
    auto* box = m_hosts[Compact] ? qobject_cast<QVBoxLayout*>(m_hosts[Compact]->layout()) : nullptr;
    if (!m_built[Compact] || !old || !box)
        return;
    // The index has to be read before the old widget leaves the box, since indexOf() cannot find
    // it afterwards.
    const int index = box->indexOf(old);
    old->removeCustomControl();
    old->hide();
    // Deletion is deferred to the event loop, so the old list is hidden and taken out of the box
    // first and does not share the place with its successor.
    old->deleteLater();
    box->removeWidget(old);
    ZVMainWindowContainer* made = ZVMainWindowContainer::create(Kind::WorldClocks, false, m_hosts[Compact]);
    // The slot must hold the new list before setUp(), which finds the clocks through container()
    // when it passes on the delete mode and the display mode.
    m_containers[Compact][static_cast<size_t>(Kind::WorldClocks)] = made;
    box->insertWidget(index, made, 1);
    setUp(made);
}

void ZVContainersController::initCustomControlForView(int layout)
{
    if (layout != Compact && layout != Large)
        return;
    // Set even when the layout is already built, because release() compares against it. Example:
    // leaving compact at 0 s schedules its release for 5 s; coming back at 3 s sets this to
    // `Compact`, so the task at 5 s returns without touching anything.
    m_lastContainerInit = layout;
    if (!m_built[layout])
        build(layout);
}

// Without a host nothing is made and `m_built` stays false, so a later call tries again.
void ZVContainersController::build(int layout)
{
    QWidget* host = m_hosts[layout];
    if (!host)
        return;
    const bool large = layout == Large;
    for (Kind kind : kinds(layout)) {
        ZVMainWindowContainer* made = ZVMainWindowContainer::create(kind, large, host);
        // Stored before setUp(), which looks the clocks up through container().
        m_containers[layout][static_cast<size_t>(kind)] = made;
        // The clocks and the map share the room left by the fixed-height panels.
        const int stretch = (kind == Kind::WorldClocks || kind == Kind::Map) ? 1 : 0;
        if (auto* box = qobject_cast<QVBoxLayout*>(host->layout()))
            box->addWidget(made, stretch);
        else if (auto* arranged = qobject_cast<ZVLargeContainerLayout*>(host->layout()))
            arranged->addContainer(made);
        // The containers whose size decides the large arrangement tell the layout when they change.
        if (large && (kind == Kind::WorldClocks || kind == Kind::MeetingPlanner || kind == Kind::Map))
            made->setDelegateResponsiveController(this);
        setUp(made);
    }
    // Set after the loop, so updateResponsiveLargeDesign() calls made directly while the large
    // panels are being set up return early instead of arranging a half-filled layout.
    m_built[layout] = true;
    ++m_buildCount[layout];
    if (large) {
        if (auto* arranged = qobject_cast<ZVLargeContainerLayout*>(host->layout()))
            arranged->setIsLargeContainerVisible(true);
    }
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
        menus->setAppCLMode(large ? 2 : 1);
    // Announced last, by notice and by signal, when the containers, the built flag and the menu
    // model's mode are all in place.
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVNotices::containerTypeDidChange));
    emit containerTypeDidChange();
}

// Expects `made` to be in its slot already. The saved state is applied before show(), and the
// clocks also receive the two modes that otherwise arrive only when a setting changes.
void ZVContainersController::setUp(ZVMainWindowContainer* made)
{
    made->initCustomControl();
    made->updateVisibilityState();
    if (made->kind() == Kind::WorldClocks) {
        passDeleteCityMode();
        passWorldClocksMaxDisplayMode();
    }
    made->show();
}

// Requests cannot be cancelled; release() decides when the delay is over whether there is still
// something to do.
void ZVContainersController::removeCustomControlAfterDelay(int layout, int delayMs)
{
    if (layout != Compact && layout != Large)
        return;
    m_scheduler(delayMs, [this, layout] { release(layout); });
}

void ZVContainersController::release(int layout)
{
    // The user came back to this layout within the delay: keep what is built.
    if (!m_built[layout] || m_lastContainerInit == layout)
        return;
    if (layout == Large && m_hosts[Large]) {
        // The arrangement is told before its containers are torn down.
        if (auto* arranged = qobject_cast<ZVLargeContainerLayout*>(m_hosts[Large]->layout()))
            arranged->setIsLargeContainerVisible(false);
    }
    for (auto& slot : m_containers[layout]) {
        if (ZVMainWindowContainer* c = slot) {
            c->removeCustomControl();
            c->hide();
            c->deleteLater();
        }
        // deleteLater() leaves the object alive until the event loop runs, so the guarded pointer
        // would not be null yet. Clearing it by hand keeps container() and updateVisibility() from
        // reaching a removed panel.
        slot = nullptr;
    }
    m_built[layout] = false;
    // Records the layout that remains: 1 for compact after the large one goes, 2 the other way
    // round. Returning to a layout that is still built skips build() and the mode it writes, so
    // this write matters there.
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
        menus->setAppCLMode(layout == Large ? 1 : 2);
}

void ZVContainersController::updateVisibility()
{
    // Panels are about to move: what floats over them (a pop-up) closes first.
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZVNotices::subContainerWillAnim));
    // Covers both layouts, so one that is waiting for its release stays up to date in case it is
    // shown again.
    for (auto& layout : m_containers)
        for (auto& c : layout)
            if (c)
                c->updateVisibilityState();
}

void ZVContainersController::updateResponsiveLargeDesign()
{
    // Callers need not check which layout is in use: the call does nothing until the large one is
    // complete.
    if (!m_built[Large] || !m_hosts[Large])
        return;
    if (auto* arranged = qobject_cast<ZVLargeContainerLayout*>(m_hosts[Large]->layout()))
        arranged->updateResponsiveLargeDesign();
}

int ZVContainersController::largeMinimumHeight() const
{
    if (!m_built[Large] || !m_hosts[Large])
        return 0;
    auto* arranged = qobject_cast<ZVLargeContainerLayout*>(m_hosts[Large]->layout());
    return arranged ? arranged->wantedMinimumHeight() : 0;
}
