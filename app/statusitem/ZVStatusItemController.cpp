#include "app/statusitem/ZVStatusItemController.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"
#include "app/statusitem/QXMenubarCombinedContentView.h"
#include "app/statusitem/QXMenubarItemUIView.h"
#include "app/statusitem/ZVMenubarManager.h"
#include "app/statusitem/ZVSICommonItem.h"
#include "app/statusitem/ZVStatusItemPanelIcons.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"
#include "platform/ui/statusitem/DBusStatusItem.h"

#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

ZVStatusItemController::ZVStatusItemController(QObject* parent)
    : QObject(parent)
{
    m_factory = [] { return std::make_unique<platform::DBusStatusItem>(QString::fromLatin1(itemId)); };
    // Each module's item has an id of its own ("zonavia-moonphase"), by which a panel keeps its place.
    m_moduleItemFactory = [](const QString& module) -> std::unique_ptr<platform::StatusItem> {
        return platform::DBusStatusItem::onOwnConnection(
            QString::fromLatin1(itemId) + QLatin1Char('-') + module.section(QLatin1Char('.'), -1));
    };
    m_windowMode = [] { return 2; };
}

ZVStatusItemController::~ZVStatusItemController()
{
    removeItem();
}

void ZVStatusItemController::setStatusItemFactory(StatusItemFactory factory)
{
    m_factory = factory;
    m_moduleItemFactory = [factory = std::move(factory)](const QString&) { return factory(); };
}

void ZVStatusItemController::setMenu(QMenu* menu)
{
    m_menu = menu;
    if (m_statusItem)
        m_statusItem->setMenu(menu);
    for (const ModuleItem& module : m_moduleItems)
        module.item->setMenu(menu);
}

QList<platform::StatusItem*> ZVStatusItemController::moduleStatusItems() const
{
    QList<platform::StatusItem*> items;
    for (const ModuleItem& module : m_moduleItems)
        items << module.item.get();
    return items;
}

void ZVStatusItemController::setIsStatusItemHidden(bool hidden)
{
    m_isStatusItemHidden = hidden;
    if (hidden && m_statusItem)
        removeItem();
    else if (!hidden && !m_statusItem)
        createItem();
}

QStringList ZVStatusItemController::updateListOfItemsToDisplay()
{
    return ZVMenubarManager::chosenIdentifiers();
}

QStringList ZVStatusItemController::itemViewOrder() const
{
    QStringList order;
    for (const QVariant& value : QXPreferencesDB::sharedInstance().arrayForKey(QString::fromLatin1(orderKey)))
        order << value.toString();
    return order;
}

QStringList ZVStatusItemController::menubarItemsOrder()
{
    if (!m_menubarItemsOrder)
        m_menubarItemsOrder = itemViewOrder();
    return *m_menubarItemsOrder;
}

bool ZVStatusItemController::updateListOfItems()
{
    QStringList order = menubarItemsOrder();
    const QStringList list = updateListOfItemsToDisplay();
    bool changed = false;
    // Identifiers no longer chosen (or never known, such as a module of an older version) leave the
    // order for good, and their views leave the item.
    for (const QString& identifier : QStringList(order)) {
        if (list.contains(identifier))
            continue;
        removeEntryWithIdentifier(identifier);
        order.removeAll(identifier);
        changed = true;
    }
    const QStringList kept = order;
    for (const QString& identifier : list) {
        if (!kept.contains(identifier)) {
            order << identifier;
            changed = true;
        }
    }
    m_menubarItemsOrder = order;
    if (changed)
        scheduleOrderWrite();
    return changed;
}

void ZVStatusItemController::scheduleOrderWrite()
{
    QMetaObject::invokeMethod(
        this, [this] { updateItemViewOrder(); }, Qt::QueuedConnection);
}

void ZVStatusItemController::updateItemViewOrder()
{
    QVariantList values;
    for (const QString& identifier : menubarItemsOrder())
        values << identifier;
    QXPreferencesDB::sharedInstance().updateArrayForkey(values, QString::fromLatin1(orderKey));
}

ViewIdentifierDico ZVStatusItemController::viewIdentifierDicoFromEntry(const QString& identifier)
{
    ViewIdentifierDico record;
    record.keyForBundleIdentifier = identifier;
    std::unique_ptr<ZVSICommonItem> view = ZVMenubarManager::instanceViewForIdentifier(identifier);
    if (!view)
        return record;
    qxbindToObjectWithKeyPath(view.get(), QStringLiteral("isStatusItemHighlighted"), this,
        QStringLiteral("isStatusItemHighlighted"));
    view->initCustomControl();
    // A tool tip that changes between two pictures (the break's remaining time) reaches the panel
    // at once.
    view->installEventFilter(this);
    record.keyForView = view.release(); // the item view's row takes it over
    return record;
}

void ZVStatusItemController::removeEntryWithIdentifier(const QString& identifier)
{
    if (m_itemView) {
        if (ZVSICommonItem* view = m_itemView->viewForIdentifier(identifier))
            qxunbindToObjectWithKeyPath(view, QStringLiteral("isStatusItemHighlighted"));
        m_itemView->removeUnitViewWithBundleIdentifier(identifier);
    }
    m_present.removeAll(identifier);
}

void ZVStatusItemController::createItem()
{
    if (m_statusItem)
        return;
    // The modules follow the desktop's light and dark appearance from now on.
    QXMenubarColors::sharedInstance().startObserving();
    m_statusItem = m_factory();
    if (!m_statusItem)
        return;
    m_itemView = new QXMenubarItemUIView;
    connect(m_itemView, &QXMenubarItemUIView::action, this, &ZVStatusItemController::clickDown);
    connect(m_itemView, &QXMenubarItemUIView::clickUp, this, &ZVStatusItemController::clickUp);
    connect(m_itemView, &QXMenubarItemUIView::viewOrderDidUpdate, this,
        &ZVStatusItemController::viewOrderDidUpdate);
    connect(m_itemView->combinedContentView(), &QXMenubarCombinedContentView::contentDidChange, this,
        &ZVStatusItemController::schedulePublish);
    connect(m_statusItem.get(), &platform::StatusItem::activated, this, [this] {
        // In a panel the item shows one module alone, and a click is that module's.
        const QStringList modules = panelModules();
        if (m_statusItem->isInPanel() && !modules.isEmpty())
            return moduleItemClicked(modules.first(), m_statusItem.get());
        noteClickedItem(m_statusItem.get());
        clickDown();
    });
    // Into a panel or out of it: the modules' own items come or go.
    connect(m_statusItem.get(), &platform::StatusItem::placementChanged, this,
        &ZVStatusItemController::schedulePublish);
    // A middle click acts as a left click; a host that asks us for the menu instead of drawing
    // the exported one gets it as a pop-up.
    connect(m_statusItem.get(), &platform::StatusItem::secondaryActivated, this, [this] {
        noteClickedItem(m_statusItem.get());
        clickDown();
    });
    connect(m_statusItem.get(), &platform::StatusItem::contextMenuRequested, this,
        &ZVStatusItemController::showMenu);
    connect(m_itemView, &QXMenubarItemUIView::menuRequested, this, &ZVStatusItemController::showMenu);
    if (auto* panelItem = qobject_cast<platform::DBusStatusItem*>(m_statusItem.get())) {
        const QVariantList saved
            = QXPreferencesDB::sharedInstance().arrayForKey(QString::fromLatin1(stripPositionKey));
        bool xOk = false;
        bool yOk = false;
        if (saved.size() == 2) {
            const int x = saved.at(0).toInt(&xOk);
            const int y = saved.at(1).toInt(&yOk);
            if (xOk && yOk)
                panelItem->setStripPosition(QPoint(x, y));
        }
        connect(panelItem, &platform::DBusStatusItem::stripMoved, this, [](const QPoint& position) {
            QXPreferencesDB::sharedInstance().updateArrayForkey(
                QVariantList { position.x(), position.y() }, QString::fromLatin1(stripPositionKey));
        });
    }
    m_statusItem->setContentWidget(m_itemView);
    m_statusItem->setMenu(m_menu);
    QMetaObject::invokeMethod(
        this, [this] { menuItemsToBeReloadedInit(); }, Qt::QueuedConnection);
    registerNotification();
}

void ZVStatusItemController::registerNotification()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name :
        { ZVNotices::forceUpdateWorldClockComplication, ZVNotices::forceUpdateMenubarItems })
        center.addObserver(
            this, QString::fromLatin1(name), [this](const auto&) { configurationDidChange(); });
}

void ZVStatusItemController::removeItem()
{
    if (!m_statusItem)
        return;
    for (const QString& identifier : menubarItemsOrder())
        removeEntryWithIdentifier(identifier);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    m_moduleItems.clear();
    m_statusItem->setContentWidget(nullptr);
    m_statusItem->setMenu(nullptr);
    delete m_itemView.data();
    m_statusItem.reset();
    m_present.clear();
}

void ZVStatusItemController::menuItemsToBeReloadedInit()
{
    if (!m_itemView)
        return;
    updateListOfItems();
    QList<ViewIdentifierDico> records;
    for (const QString& identifier : menubarItemsOrder()) {
        if (m_present.contains(identifier))
            continue;
        ViewIdentifierDico record = viewIdentifierDicoFromEntry(identifier);
        if (!record.keyForView)
            continue;
        records << record;
        m_present << identifier;
    }
    m_itemView->addUnitViewsForWithArray(records);
    schedulePublish();
}

void ZVStatusItemController::configurationDidChange()
{
    if (!updateListOfItems() || !m_itemView)
        return;
    for (const QString& identifier : menubarItemsOrder()) {
        if (m_present.contains(identifier))
            continue;
        ViewIdentifierDico record = viewIdentifierDicoFromEntry(identifier);
        if (!record.keyForView)
            continue;
        m_itemView->addUnitViewWithBundleIdentifier(record);
        m_present << identifier;
    }
    schedulePublish();
}

void ZVStatusItemController::viewOrderDidUpdate(const QStringList& order)
{
    m_menubarItemsOrder = order;
    scheduleOrderWrite();
}

void ZVStatusItemController::setIsStatusItemHighlighted(bool highlighted)
{
    if (highlighted != m_isStatusItemHighlighted) {
        m_isStatusItemHighlighted = highlighted;
        emit isStatusItemHighlightedChanged();
        schedulePublish(); // a panel's pictures carry the highlight too
    }
    QXMenubarColors::sharedInstance().setIsMenubarItemHighlighted(highlighted);
    if (m_itemView)
        m_itemView->setIsStatusItemHighlighted(highlighted);
    if (highlighted)
        QTimer::singleShot(200, this, [this] { isNeedOffHighLight(); });
}

void ZVStatusItemController::isNeedOffHighLight()
{
    if (m_windowMode() == 0)
        return;
    if (m_itemView && m_itemView->isClickDown())
        return;
    setIsStatusItemHighlighted(false);
}

QRect ZVStatusItemController::statusItemFrame() const
{
    // The window goes under the item that was clicked last, which may be a module's own; the place
    // is kept when the items are made anew (a window mode without them, then with them again).
    // Before any click the item itself tells where the panel keeps it.
    if (m_statusItem && m_statusItem->isInPanel() && !m_lastPanelClick.isNull())
        return m_lastPanelClick;
    return m_statusItem ? m_statusItem->itemFrame() : QRect();
}

void ZVStatusItemController::noteClickedItem(platform::StatusItem* item)
{
    if (item && item->isInPanel() && !item->itemFrame().isNull())
        m_lastPanelClick = item->itemFrame();
}

void ZVStatusItemController::updateComplication()
{
    if (m_itemView)
        m_itemView->setNeedsDisplay();
    schedulePublish();
}

void ZVStatusItemController::clickDown()
{
    // A panel reports a click on the icon as a whole, not on one module of the row: when the
    // break module is all the row shows, the click is the module's, which switches the cycle.
    if (m_present == QStringList { QString::fromLatin1(ZVMenubarManager::takeABreakIdentifier) }
        && switchTakeABreak())
        return;
    emit toggleWindowRequested(statusItemFrame());
}

void ZVStatusItemController::showMenu(const QPoint& screenPoint)
{
    if (m_menu)
        m_menu->popup(screenPoint);
    else
        clickDown();
}

void ZVStatusItemController::clickUp()
{
    isNeedOffHighLight();
}

void ZVStatusItemController::schedulePublish()
{
    // Modules that redraw in the same turn give one render of the row.
    if (m_publishPending || !m_statusItem)
        return;
    m_publishPending = true;
    QMetaObject::invokeMethod(
        this, [this] { publishIcon(); }, Qt::QueuedConnection);
}

bool ZVStatusItemController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange && !m_toolTipsPending) {
        m_toolTipsPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_toolTipsPending = false;
                publishToolTips(clockText());
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

QStringList ZVStatusItemController::shownModules() const
{
    QStringList shown;
    const QStringList order = m_menubarItemsOrder.value_or(QStringList());
    for (const QString& identifier : order)
        if (m_present.contains(identifier))
            shown << identifier;
    return shown;
}

QStringList ZVStatusItemController::panelModules() const
{
    QStringList modules = shownModules();
    // The row puts each module at its leading end as it is added, so it reads the stored order
    // back to front. A panel that places items in the order they arrive gets them in the row's
    // order. A panel that puts each item it has not seen ahead of the others, and keeps the place
    // of those it has seen, gets them oldest first: the first item holds the oldest module, at the
    // row's far end, and a module turned on later arrives at the leading end, as in the row.
    if (!panelPlacesNewItemsFirst())
        std::reverse(modules.begin(), modules.end());
    return modules;
}

bool ZVStatusItemController::panelPlacesNewItemsFirst()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("XFCE"), Qt::CaseInsensitive);
}

void ZVStatusItemController::updateModuleItems(const QStringList& modules)
{
    QStringList current;
    for (const ModuleItem& module : m_moduleItems)
        current << module.identifier;
    if (current == modules)
        return;
    // A panel that keeps the place of every item it has seen keeps the items of the modules that
    // stay, and gets each new one in turn; a panel that places items in the order they arrive gets
    // a new set of items, so that they stand in the modules' order.
    std::vector<ModuleItem> kept;
    if (panelPlacesNewItemsFirst()) {
        for (ModuleItem& module : m_moduleItems) {
            if (modules.contains(module.identifier))
                kept.push_back(std::move(module));
        }
    }
    m_moduleItems.clear();
    for (const QString& identifier : modules) {
        auto same = std::find_if(kept.begin(), kept.end(),
            [&](const ModuleItem& module) { return module.identifier == identifier; });
        if (same != kept.end()) {
            m_moduleItems.push_back(std::move(*same));
            continue;
        }
        std::unique_ptr<platform::StatusItem> item
            = m_moduleItemFactory ? m_moduleItemFactory(identifier) : nullptr;
        if (!item)
            continue;
        platform::StatusItem* raw = item.get();
        connect(raw, &platform::StatusItem::activated, this,
            [this, identifier, raw] { moduleItemClicked(identifier, raw); });
        connect(raw, &platform::StatusItem::secondaryActivated, this,
            [this, identifier, raw] { moduleItemClicked(identifier, raw); });
        connect(raw, &platform::StatusItem::contextMenuRequested, this, &ZVStatusItemController::showMenu);
        item->setMenu(m_menu);
        m_moduleItems.push_back({ identifier, std::move(item) });
    }
}

bool ZVStatusItemController::switchTakeABreak()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    if (!menus)
        return false;
    menus->setIsTakeABreakOn(!menus->isTakeABreakOn());
    return true;
}

void ZVStatusItemController::moduleItemClicked(const QString& identifier, platform::StatusItem* item)
{
    // The break module's own item switches the cycle, as a click on the module does in the row.
    if (identifier == QString::fromLatin1(ZVMenubarManager::takeABreakIdentifier) && switchTakeABreak())
        return;
    noteClickedItem(item);
    clickDown();
}

void ZVStatusItemController::publishIcon()
{
    m_publishPending = false;
    if (!m_statusItem || !m_itemView)
        return;
    ++m_iconRenders;
    QObject* source = ZVSICommonItem::timeSource();
    const platform::Date date(source ? source->property("menubarDate").toDouble() : 0);
    const QString clock = clockText();
    // While the window is open the items say so, as the row does (unless the highlight is off):
    // white on the desktop's highlight colour.
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    const bool highlighted
        = m_isStatusItemHighlighted && !(appearance && appearance->menubarHighlightType() == 2);
    const std::optional<QColor> plate
        = highlighted ? std::optional<QColor>(ZVStatusItemPanelIcons::highlightPlate()) : std::nullopt;
    const QColor ink
        = highlighted ? QColor(Qt::white) : QXMenubarColors::sharedInstance().qxStatusLabelColor();
    const int scale = qRound(qApp->devicePixelRatio());
    const QString digitalClock = QString::fromLatin1(ZVMenubarManager::digitalClockIdentifier);
    // The pictures of one module in a slot of its own.
    auto picturesOf = [&](const QString& identifier) {
        if (identifier == digitalClock && source) {
            const ZVStatusItemPanelIcons::Time time = ZVStatusItemPanelIcons::timeAt(date);
            if (!time.hours.isEmpty())
                return ZVStatusItemPanelIcons::pictures(time, QImage(), ink, scale, plate);
        }
        ZVSICommonItem* view = m_itemView->viewForIdentifier(identifier);
        return view ? ZVStatusItemPanelIcons::modulePictures(view->render(iconScale), ink, scale, plate)
                    : QList<QImage>();
    };
    const QStringList modules = panelModules();
    if (m_statusItem->isInPanel() && !modules.isEmpty()) {
        updateModuleItems(modules.mid(1));
        m_statusItem->setIcon(picturesOf(modules.first()));
        for (const ModuleItem& module : m_moduleItems) {
            module.item->setIcon(picturesOf(module.identifier));
            module.item->setTitle(clock);
        }
    } else {
        // Outside a panel the row itself shows, and no host asks for a picture: a host that comes
        // later takes the item into its panel, which publishes the pictures then.
        updateModuleItems({});
    }
    m_statusItem->setTitle(clock);
    publishToolTips(clock);
}

QString ZVStatusItemController::clockText()
{
    QObject* source = ZVSICommonItem::timeSource();
    return source ? QXDateTimeFormatter::sharedInstance().stringLabelTimeWithDateFormMenubar(
               platform::Date(source->property("menubarDate").toDouble()))
                  : QString();
}

void ZVStatusItemController::publishToolTips(const QString& clock)
{
    if (!m_statusItem || !m_itemView)
        return;
    // A module that says more than the time (the moon's phase, the break's remaining time) says it
    // in its item's tool tip, as over the module in the row.
    auto toolTipOf = [&](const QString& identifier) {
        ZVSICommonItem* view = m_itemView->viewForIdentifier(identifier);
        const QString own = view ? view->toolTip() : QString();
        return own.isEmpty() ? clock : own;
    };
    const QStringList modules = panelModules();
    const bool inPanel = m_statusItem->isInPanel() && !modules.isEmpty();
    m_statusItem->setToolTip(QStringLiteral("Zonavia"), inPanel ? toolTipOf(modules.first()) : clock);
    for (const ModuleItem& module : m_moduleItems)
        module.item->setToolTip(QStringLiteral("Zonavia"), toolTipOf(module.identifier));
}
