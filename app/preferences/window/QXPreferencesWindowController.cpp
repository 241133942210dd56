/*
 * Builds the settings window from a tool bar, a content area and one pane per tool-bar item, and
 * swaps the shown pane when the selection changes. A pane's index ties everything together: it is
 * the item's tag, the tool bar's selected tab and the position in preferencesViewArray. Selections
 * pass through setTabPosition, which keeps the tool bar in step, and end in
 * changeActiveViewAsPerTabPosition. Each pane is bound to its model when it is added, and
 * removeCustomControl has to undo that before the window is deleted.
 */
#include "app/preferences/window/QXPreferencesWindowController.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/RBPrefBackupRestoreModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/entrypoints/ZVLinkOpener.h"
#include "app/interfacekit/fonts/QXDynamicWidgetFont.h"
#include "app/preferences/RBPrefToolBarButton.h"
#include "app/preferences/RBPrefViewGeneric.h"
#include "app/preferences/backup/RBPrefBackupRestore.h"
#include "app/preferences/panes/RBPrefAccessibility.h"
#include "app/preferences/panes/RBPrefAppearance.h"
#include "app/preferences/panes/RBPrefCalendar.h"
#include "app/preferences/panes/RBPrefGeneral.h"
#include "app/preferences/panes/RBPrefTakeABreak.h"
#include "app/preferences/panes/RBPrefTimeFormat.h"
#include "app/preferences/quotes/RBPrefQuotesImport.h"
#include "app/preferences/window/QXPrefWindowBS.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The title does three jobs: object name of the tool-bar item, identifier of the pane, and key for
// the localized text. Changing it changes all three.
struct PaneSpec {
    const char* title;
    const char* icon; // a full-colour icon of Debian's default theme
    RBPrefToolBarButton::Pictogram fallback;
};

// Tool-bar order; a pane's tag is its index.
const PaneSpec paneSpecs[] = {
    { "General", "preferences-system", RBPrefToolBarButton::Pictogram::Gear },
    { "Time Format", "appointment-soon", RBPrefToolBarButton::Pictogram::Clock },
    { "Appearance", "preferences-desktop-theme", RBPrefToolBarButton::Pictogram::Palette },
    { "Calendar", "x-office-calendar", RBPrefToolBarButton::Pictogram::Calendar },
    { "Take a Break", "preferences-desktop-screensaver", RBPrefToolBarButton::Pictogram::Cup },
    { "Backup/Restore", "document-save", RBPrefToolBarButton::Pictogram::Archive },
    { "Accessibility", "preferences-desktop-accessibility", RBPrefToolBarButton::Pictogram::Person },
};

// Both sizes are lower limits: fitToolBar goes above them when the font or the titles need more
// room.
constexpr int toolBarHeight = 58;
constexpr int toolBarItemWidth = 86;

} // namespace

QXPreferencesWindowController::QXPreferencesWindowController(QObject* parent)
    : QObject(parent)
{
    // The window has no parent, so the destructor has to delete it.
    m_window = new QXPrefWindowBS;
    QXDynamicWidgetFont::follow(m_window);
    auto* outer = new QVBoxLayout(m_window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    toolBar = new QXToolBar;
    toolBar->setObjectName(QStringLiteral("preferencesToolBar"));
    toolBar->setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Settings")));
    toolBar->setFixedHeight(toolBarHeight);
    outer->addWidget(toolBar);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);
    // This comes last because the panes go into m_content and the link row goes into the outer
    // layout, both of which must exist by now.
    windowDidLoad();
}

QXPreferencesWindowController::~QXPreferencesWindowController()
{
    // Unbinding comes before the delete, which takes the panes along as descendants of the window.
    removeCustomControl();
    delete m_window.data();
}

void QXPreferencesWindowController::windowDidLoad()
{
    QXPreferencesModel::sharedInstance();
    initPreferenceObject();
    showPreferences();
    // The link row is built only if this tag has a usable address; without one the window simply
    // ends below the pane.
    const QUrl store = ZVLinkOpener::urlForTag(210);
    if (store.isValid() && !store.isEmpty()) {
        auto* link
            = new QPushButton(QXMessagesObject::QXLocalizeString(QStringLiteral("Zonavia for iPhone/iPad")));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QPushButton::clicked, this, &QXPreferencesWindowController::iPhoneiPad);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 6, 2);
        row->addStretch(1);
        row->addWidget(link);
        // The cast holds because the constructor gave the window a QVBoxLayout. The row lands
        // below the content area.
        static_cast<QVBoxLayout*>(m_window->layout())->addLayout(row);
        btniPhone = link;
    }
}

RBPrefViewGeneric* QXPreferencesWindowController::makeBackupRestoreView()
{
    // The view is returned without a parent; addToolBarItemForViewWithModel gives it one.
    return new RBPrefBackupRestore;
}

RBPrefViewGeneric* QXPreferencesWindowController::makeQuotesImportView()
{
    return new RBPrefQuotesImport;
}

void QXPreferencesWindowController::initPreferencesViewArray()
{
    toolBar->setDelegate(this);
    // This drops the entries only, it does not delete the views they point to.
    preferencesViewArray.clear();
    QXPreferencesModel& hub = QXPreferencesModel::sharedInstance();
    generalView = new RBPrefGeneral;
    clockView = new RBPrefTimeFormat;
    worldClockView = new RBPrefAppearance;
    calendarView = new RBPrefCalendar;
    takeABreakView = new RBPrefTakeABreak(makeQuotesImportView());
    backupRestoreView = makeBackupRestoreView();
    backupRestoreView->setObjectName(QStringLiteral("Backup/Restore"));
    accessibilityView = new RBPrefAccessibility;
    // Kept and bound, but not listed.
    widgetView = new RBPrefWidget(m_content);
    widgetView->hide();
    widgetView->setModel(hub.widgetModel());

    // The order must match paneSpecs, since the loop below pairs the two by index. Tag 2, for
    // example, takes the title "Appearance" from paneSpecs and worldClockView with its model from
    // here. A pane added to one list needs its counterpart at the same place in the other.
    const QList<std::pair<RBPrefViewGeneric*, QObject*>> panes = {
        { generalView, hub.generalModel() },
        { clockView, hub.clockModel() },
        { worldClockView, hub.worldClockModel() },
        { calendarView, hub.calendarModel() },
        { takeABreakView, hub.takeABreakModel() },
        { backupRestoreView, hub.backupRestoreModel() },
        { accessibilityView, hub.accessibilityModel() },
    };
    for (int tag = 0; tag < panes.size(); ++tag) {
        const PaneSpec& spec = paneSpecs[tag];
        auto* item = new RBPrefToolBarButton(QString::fromLatin1(spec.icon), spec.fallback);
        item->setObjectName(QString::fromLatin1(spec.title));
        item->setTitle(QXMessagesObject::QXLocalizeString(QString::fromLatin1(spec.title)));
        item->setTag(tag);
        item->setFocusPolicy(Qt::StrongFocus);
        toolBar->addItem(item);
        // One entry is appended per turn, so starting from the cleared array the pane's position
        // equals the item's tag.
        addToolBarItemForViewWithModel(QString::fromLatin1(spec.title), panes[tag].first, panes[tag].second);
    }
    // Every title whole: the items are as wide as the longest title needs, at least the default.
    fitToolBar();
    // At every text size the titles stay whole, and the window grows or shrinks with them.
    connect(toolBar.data(), &QXToolBar::itemsDidFit, this, [this] {
        // The shown pane takes its minimum width from the tool bar, so it is laid out again after
        // the bar has been refitted. The range test skips this while no pane is shown and after
        // removeCustomControl has emptied the array.
        fitToolBar();
        if (m_tabPosition >= 0 && m_tabPosition < preferencesViewArray.size())
            changeActiveViewAsPerTabPosition(m_tabPosition);
    });
    // A click selects the item's tab; the tool bar then tells this controller.
    toolBar->awakeFromNib();
}

void QXPreferencesWindowController::fitToolBar()
{
    const QList<QXToolBarButton*> items = toolBar->items();
    if (items.isEmpty())
        return;
    toolBar->fitItemWidthToTitles(toolBarItemWidth);
    // The height comes from the first item's title font but never falls below 58.
    toolBar->setFixedHeight(
        std::max(toolBarHeight, RBPrefToolBarButton::toolBarHeightForFont(items.first()->titleFont())));
    // Seven items at the default width of 86 give 7 * 86 + 24 = 626 pixels, which also becomes the
    // least width of each pane when it is shown.
    toolBar->setMinimumWidth(int(toolBar->itemWidth()) * int(items.size()) + 24);
}

void QXPreferencesWindowController::addToolBarItemForViewWithModel(
    const QString& title, RBPrefViewGeneric* view, QObject* model)
{
    // The content widget becomes the owner, and the pane stays hidden until its tab is selected.
    view->setParent(m_content);
    view->hide();
    preferencesViewArray.append({ title, QXMessagesObject::QXLocalizeString(title), view });
    view->setModel(model);
}

QStringList QXPreferencesWindowController::toolbarSelectableItemIdentifiers() const
{
    QStringList identifiers;
    // These are the untranslated titles, so they stay the same in every language.
    for (const PaneEntry& entry : preferencesViewArray)
        identifiers << entry.itendifier;
    return identifiers;
}

void QXPreferencesWindowController::actionToolBarItemSelected(QXButton* item)
{
    if (item)
        setTabPosition(int(item->tag()));
}

void QXPreferencesWindowController::toolbarSelectionDidChange()
{
    if (toolBar)
        setTabPosition(int(toolBar->selectedTab()));
}

void QXPreferencesWindowController::setTabPosition(int index)
{
    // An index outside the array is ignored, which also covers calls made after
    // removeCustomControl has emptied it.
    if (index < 0 || index >= preferencesViewArray.size())
        return;
    // The tool bar tells its delegate, which comes back here with the same index.
    if (toolBar && toolBar->delegate() == this && toolBar->selectedTab() != index) {
        // With tab 0 selected, a call with 3 only moves the tool bar to 3. The call that comes
        // back finds tab 3 selected, skips this branch and changes the pane. Once the delegate has
        // been removed, the pane is changed directly.
        toolBar->setSelectedTab(index);
        return;
    }
    changeActiveViewAsPerTabPosition(index);
}

void QXPreferencesWindowController::changeActiveViewAsPerTabPosition(int index)
{
    // at() needs a valid index, so callers check the range first.
    RBPrefViewGeneric* pane = preferencesViewArray.at(index).view;
    if (!pane || !m_window)
        return;
    // Both are read before the layout changes, as resizing could move the window.
    const bool visible = m_window->isVisible();
    const QPoint topLeft = m_window->pos();
    for (const PaneEntry& entry : preferencesViewArray)
        if (entry.view && entry.view != pane) {
            // The other panes leave the layout, so only the shown one counts towards the window's
            // size. Removing a pane that is not in the layout does nothing.
            m_contentLayout->removeWidget(entry.view);
            entry.view->hide();
        }
    // Each pane decides the window's size through the window's fixed-size layout, which measures
    // it again whenever its texts change size; the user cannot resize it.
    pane->setMinimumWidth(toolBar->minimumWidth());
    // The pane may already be here when the text size has changed; Qt then takes it out of the
    // layout before adding it, so it is not held twice.
    m_contentLayout->addWidget(pane);
    pane->show();
    m_tabPosition = index;
    m_window->setWindowTitle(QXPrefWindowBS::title());
    m_window->adjustSize();
    // The window grows or shrinks downwards: its top-left corner stays.
    if (visible)
        m_window->move(topLeft);
}

void QXPreferencesWindowController::iPhoneiPad()
{
    ZVLinkOpener::openLinkWithTag(210);
}

void QXPreferencesWindowController::cancel()
{
    // Going through close() makes the window emit windowWillClose, as when the user closes it.
    if (m_window)
        m_window->close();
}

void QXPreferencesWindowController::removeCustomControl()
{
    // Runs when the window closes and again from the destructor. The array is cleared below, so
    // the second run finds no panes to unbind.
    for (const PaneEntry& entry : preferencesViewArray)
        if (entry.view)
            entry.view->removeCustomControl();
    // This view is not in the array, so the loop above does not reach it.
    if (widgetView)
        widgetView->removeCustomControl();
    preferencesViewArray.clear();
    // From here on a selection in the tool bar no longer reaches this controller.
    if (toolBar)
        toolBar->setDelegate(nullptr);
}
