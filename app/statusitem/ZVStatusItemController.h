#pragma once

#include "app/core/support/ZVSettingsKeys.h"
#include "app/statusitem/QXMenubarItemUIView.h"
#include "app/statusitem/ViewIdentifierDico.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class StatusItem;
}

// The program's status item: creates and removes it, decides which modules it shows and in which
// order, keeps that order in the settings, publishes the modules' pictures (only when an image
// changed), forwards a click to the main window and keeps the highlight. A panel gives an item one
// square slot, too small for a row of modules: there each module after the first gets an item of
// its own beside it, in the modules' order; the strip window shown without a panel holds the
// whole row.
class ZVStatusItemController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isStatusItemHighlighted READ isStatusItemHighlighted WRITE setIsStatusItemHighlighted
            NOTIFY isStatusItemHighlightedChanged)
public:
    static constexpr const char* orderKey = "com.korvane.combinedwindow.statusiemordering";
    // Where the user put the strip window shown when no panel hosts the item: [x, y].
    static constexpr const char* stripPositionKey = ZVSettingsKeys::statusStripPosition;
    static constexpr const char* itemId = "zonavia";
    static constexpr qreal iconScale = 2;

    using StatusItemFactory = std::function<std::unique_ptr<platform::StatusItem>()>;
    // Makes the item of one module (by its identifier) for beside the first.
    using ModuleItemFactory = std::function<std::unique_ptr<platform::StatusItem>(const QString& module)>;

    explicit ZVStatusItemController(QObject* parent = nullptr);
    ~ZVStatusItemController() override;

    // Where status items come from, the first and the modules' own beside it (the panel item by
    // default; tests install a fake).
    void setStatusItemFactory(StatusItemFactory factory);
    // The window mode of the main window (0 attached with clear background ... 3); 2 until the
    // main window tells.
    void setWindowModeProvider(std::function<int()> provider) { m_windowMode = std::move(provider); }

    // The menu the panel shows for the item (not owned).
    void setMenu(QMenu* menu);

    bool isStatusItemHidden() const { return m_isStatusItemHidden; }
    void setIsStatusItemHidden(bool hidden);
    bool isStatusItemHighlighted() const { return m_isStatusItemHighlighted; }
    void setIsStatusItemHighlighted(bool highlighted);

    platform::StatusItem* menubarStatusItem() const { return m_statusItem.get(); }
    // The items beside the first in a panel, one per module after the first, in order.
    QList<platform::StatusItem*> moduleStatusItems() const;
    QXMenubarItemUIView* statusItemView() const { return m_itemView; }
    // Where the item is on the screen, for placing the attached window under it.
    QRect statusItemFrame() const;
    void updateComplication();

    void clickDown();
    void clickUp();
    // A right click, or a host asking for the menu instead of drawing the exported one.
    void showMenu(const QPoint& screenPoint);
    void viewOrderDidUpdate(const QStringList& order);
    void configurationDidChange();

    // The modules the settings choose, in their fixed order; the digital clock when none is.
    static QStringList updateListOfItemsToDisplay();
    // Merges the chosen modules into the saved order; answers whether anything changed (and then
    // schedules one write of the order).
    bool updateListOfItems();
    QStringList menubarItemsOrder();
    const QStringList& currentPresentBundleIdentifiers() const { return m_present; }
    // How many times the row was rendered for the item's icon.
    int iconRenders() const { return m_iconRenders; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void isStatusItemHighlightedChanged();
    // A click on the item: the main window toggles, placed under `itemFrame`.
    void toggleWindowRequested(const QRect& itemFrame);

private:
    void createItem();
    void removeItem();
    void registerNotification();
    void isNeedOffHighLight();
    void menuItemsToBeReloadedInit();
    ViewIdentifierDico viewIdentifierDicoFromEntry(const QString& identifier);
    void removeEntryWithIdentifier(const QString& identifier);
    QStringList itemViewOrder() const;
    void scheduleOrderWrite();
    void updateItemViewOrder();
    void schedulePublish();
    void publishIcon();
    // Each item's tool tip: its module's own, or the clock's text (`clock`).
    void publishToolTips(const QString& clock);
    // The menu-bar clock's text, for the items' titles and tool tips; empty without a time source.
    static QString clockText();
    // The modules shown, in the stored order (the row shows it back to front).
    QStringList shownModules() const;
    // The modules in the order their items are registered in a panel, the first item's module first:
    // the order that makes the panel's row read as the module row does.
    QStringList panelModules() const;
    // Makes the items beside the first match `modules`, made in that order (none outside a panel).
    void updateModuleItems(const QStringList& modules);
    // Whether the desktop's panel puts each item it has not seen before ahead of the others.
    static bool panelPlacesNewItemsFirst();
    void moduleItemClicked(const QString& identifier, platform::StatusItem* item);
    // Keeps the place of a click on an item in a panel, for the window to open under.
    void noteClickedItem(platform::StatusItem* item);
    // Switches the take-a-break cycle, as a click on its module does; false without the menus model.
    static bool switchTakeABreak();

    struct ModuleItem {
        QString identifier;
        std::unique_ptr<platform::StatusItem> item;
    };

    StatusItemFactory m_factory;
    ModuleItemFactory m_moduleItemFactory;
    std::vector<ModuleItem> m_moduleItems;
    QRect m_lastPanelClick; // where an item in a panel was clicked last; null before any click
    std::function<int()> m_windowMode;
    std::unique_ptr<platform::StatusItem> m_statusItem;
    QPointer<QXMenubarItemUIView> m_itemView;
    QPointer<QMenu> m_menu;
    std::optional<QStringList> m_menubarItemsOrder;
    QStringList m_present;
    bool m_isStatusItemHidden = true;
    bool m_isStatusItemHighlighted = false;
    bool m_publishPending = false;
    bool m_toolTipsPending = false;
    int m_iconRenders = 0;
};
