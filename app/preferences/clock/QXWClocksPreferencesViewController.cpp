/*
 * Builds the settings of one world clock: the city's name, a toolbar of tabs, the chosen tab's
 * pane and a Done button. registerAsWorldClockPopUp points the shared per-clock model at a clock
 * before it creates a controller, since viewDidLoad takes the title, the saved tab and the panes'
 * models from there. A click on a tab arrives in toolbarSelectionDidChange, which swaps the pane
 * and stores the tab. Toolbar buttons, panes and tabSpecs share one numbering, so their order must
 * stay in step. cleanController undoes the bindings and releases the panes.
 */
#include "app/preferences/clock/QXWClocksPreferencesViewController.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/worldclocksettings/QXWorldClockPreferencesModel.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelBusinessHours.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelDaysOff.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneral.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelMars.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelNotes.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelTimeFormat.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/fonts/QXDynamicWidgetFont.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/popups/QXPopUpPanel.h"
#include "app/preferences/RBPrefLocalized.h"
#include "app/preferences/RBPrefToolBarButton.h"
#include "app/preferences/clock/QXWClocksPreferencesView.h"
#include "app/preferences/clock/RBWCPrefBusinessHours.h"
#include "app/preferences/clock/RBWCPrefDaysOff.h"
#include "app/preferences/clock/RBWCPrefGeneral.h"
#include "app/preferences/clock/RBWCPrefGeneralMars.h"
#include "app/preferences/clock/RBWCPrefNotes.h"
#include "app/preferences/clock/RBWCPrefTimeFormat.h"
#include "platform/core/QXBinding.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

using Pictogram = RBPrefToolBarButton::Pictogram;

struct TabSpec {
    // The English key; addToolBarItemForViewWithModel looks up the translation.
    const char* title;
    const char* themeIcon; // a full-colour icon of Debian's default theme where it has one
    Pictogram fallback;
};
// A row's position is its tab number, so a new tab needs its row, its Tab value and its call in
// initPreferencesViewArray at the same place.
constexpr TabSpec tabSpecs[] = {
    { "General", "preferences-system", Pictogram::Gear },
    { "Business Hour", "appointment-soon", Pictogram::Clock },
    { "Days Off", "x-office-calendar", Pictogram::Calendar },
    { "Time Format", "document-open-recent", Pictogram::Clock },
    { "Notes", "accessories-text-editor", Pictogram::Note },
    { "Mars", "weather-clear-night", Pictogram::Planet },
};

} // namespace

void QXWClocksPreferencesViewController::registerAsWorldClockPopUp()
{
    QXPopUpPanel::setWorldClockContentFactory(
        [](const QString& identifier) -> std::unique_ptr<QXPopUpHostedContent> {
            QXWorldClockPreferencesModel::sharedInstance().setBundleIdentifier(identifier);
            auto controller = std::make_unique<QXWClocksPreferencesViewController>();
            controller->viewDidLoad();
            return controller;
        });
}

QXWClocksPreferencesViewController::QXWClocksPreferencesViewController()
    : m_view(new QXWClocksPreferencesView)
{
    m_view->resize(preferredSize);
    m_view->setMinimumSize(preferredSize);
    auto* column = new QVBoxLayout(m_view);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(6);
    m_cityLabel = new QXBCLabel(m_view);
    QFont title = m_cityLabel->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.15);
    m_cityLabel->setFont(title);
    m_cityLabel->initControl();
    column->addWidget(m_cityLabel, 0, Qt::AlignHCenter);
    m_toolbar = new QXToolBar(m_view);
    // A starting height only; fitToolBarHeight replaces it once there are buttons to measure.
    m_toolbar->setFixedHeight(50);
    m_toolbar->setAccessibleName(prefLocalized("World Clock Settings"));
    // Titles stay whole at every text size.
    connect(m_toolbar, &QXToolBar::itemsDidFit, this, &QXWClocksPreferencesViewController::fitToolBarHeight);
    column->addWidget(m_toolbar);
    m_containerView = new QWidget(m_view);
    // The tabs' plain captions and check boxes grow and shrink with the kit's controls.
    QXDynamicWidgetFont::follow(m_containerView);
    auto* container = new QVBoxLayout(m_containerView);
    container->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_containerView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->addStretch(1);
    m_btnDone = new QXCancelButton(m_view);
    m_btnDone->setTitle(prefLocalized("Done"));
    m_btnDone->initControl();
    m_btnDone->qxUINeedRefreshDueToDynamicFont();
    m_btnDone->addTargetWithActionForControlEvents(this, [this](QXButton*) { closePreferences(); });
    buttons->addWidget(m_btnDone);
    column->addLayout(buttons);
}

QXWClocksPreferencesViewController::~QXWClocksPreferencesViewController()
{
    // Comes before the view is deleted, because it still works on the panes and the toolbar.
    cleanController();
    // A view never placed in a pop-up goes with its controller; a placed one goes with its window.
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

platform::View* QXWClocksPreferencesViewController::view() const
{
    return m_view;
}

// Call this once per controller, as the factory does: the panes and toolbar buttons are added
// here, not in the constructor.
void QXWClocksPreferencesViewController::viewDidLoad()
{
    m_btnDone->setIsVisible(true);
    auto& perClock = QXWorldClockPreferencesModel::sharedInstance();
    qxbindToObjectWithKeyPath(this, QStringLiteral("windowColor"),
        QXPreferencesModel::sharedInstance().worldClockModel(), QStringLiteral("windowColor"));
    qxbindToObjectWithKeyPath(this, QStringLiteral("lastOpenTab"), &perClock, QStringLiteral("lastOpenTab"));
    m_cityLabel->setStringValue(perClock.cityTitle());
    initPreferencesViewArray();
    // Has to run after the buttons exist and before the tab is selected, since it hides buttons by
    // number and may move m_lastOpenTab to General.
    adpatToolBarPerWoldClockType();
    // Showing the remembered tab stores nothing: only a click on a tab does.
    m_toolbar->setDelegate(nullptr);
    m_toolbar->setSelectedTab(m_lastOpenTab);
    m_toolbar->setDelegate(this);
    // The toolbar had no delegate while the tab was selected, so the pane is brought up directly.
    changeActiveViewAsPerTabPosition(m_lastOpenTab);
}

void QXWClocksPreferencesViewController::initPreferencesViewArray()
{
    m_toolbar->setDelegate(this);
    m_entries.clear();
    auto& perClock = QXWorldClockPreferencesModel::sharedInstance();
    addToolBarItemForViewWithModel(
        QString::fromLatin1(tabSpecs[General].title), new RBWCPrefGeneral, perClock.generalModel());
    addToolBarItemForViewWithModel(QString::fromLatin1(tabSpecs[BusinessHour].title),
        new RBWCPrefBusinessHours, perClock.businessHoursModel());
    addToolBarItemForViewWithModel(
        QString::fromLatin1(tabSpecs[DaysOff].title), new RBWCPrefDaysOff, perClock.daysOffModel());
    addToolBarItemForViewWithModel(
        QString::fromLatin1(tabSpecs[TimeFormat].title), new RBWCPrefTimeFormat, perClock.timeFormatModel());
    addToolBarItemForViewWithModel(
        QString::fromLatin1(tabSpecs[Notes].title), new RBWCPrefNotes, perClock.notesModel());
    addToolBarItemForViewWithModel(
        QString::fromLatin1(tabSpecs[Mars].title), new RBWCPrefGeneralMars, perClock.marsModel());
    m_toolbar->fitItemWidthToTitles();
    fitToolBarHeight();
    m_toolbar->awakeFromNib();
    // The container now holds the panes, and they take these colours from it as their parent.
    applyWindowColorPalette();
}

void QXWClocksPreferencesViewController::addToolBarItemForViewWithModel(
    const QString& title, RBPrefViewGeneric* view, QObject* model)
{
    // Taken before the append, so the first pane gets 0, uses row 0 of tabSpecs and tags its
    // button 0. Adding panes in another order would pair titles with the wrong icons.
    const qsizetype index = m_entries.size();
    PaneEntry entry { title, QXMessagesObject::QXLocalizeString(title), view };
    view->setParent(m_containerView);
    // Panes start hidden because visibility is what tells changeActiveViewAsPerTabPosition and
    // shownTab which one is in use.
    view->hide();
    view->setAccessibleName(entry.title);
    auto* button
        = new RBPrefToolBarButton(QString::fromLatin1(tabSpecs[index].themeIcon), tabSpecs[index].fallback);
    button->setTitle(entry.title);
    button->setTag(index);
    m_toolbar->addItem(button);
    m_entries.append(entry);
    view->setModel(model);
}

// Days Off is offered only for clocks that are not on Mars, and the Mars tab only for those that
// are. A missing general model counts as not on Mars.
void QXWClocksPreferencesViewController::adpatToolBarPerWoldClockType()
{
    const RBWorldClockPrefModelGeneral* general
        = QXWorldClockPreferencesModel::sharedInstance().generalModel();
    const bool onMars = general && general->isWorldClockOnMars();
    // If Mars was the last tab but this clock is on Earth, General opens instead. Only the member
    // changes here; the model is written when a tab is clicked.
    if ((m_lastOpenTab == DaysOff && onMars) || (m_lastOpenTab == Mars && !onMars))
        m_lastOpenTab = General;
    const QList<QXToolBarButton*> items = m_toolbar->items();
    if (items.size() > Mars) {
        // The buttons are hidden rather than removed, so the numbers of the tabs after them do not
        // shift.
        items[DaysOff]->setVisible(!onMars);
        items[Mars]->setVisible(onMars);
    }
    m_toolbar->relayoutItems();
    fitToolBarHeight();
}

// Shows the pane first and then stores its number in the per-clock model, from which the next
// controller for the clock takes its opening tab.
void QXWClocksPreferencesViewController::toolbarSelectionDidChange()
{
    const qint64 tab = m_toolbar->selectedTab();
    changeActiveViewAsPerTabPosition(tab);
    QXWorldClockPreferencesModel::sharedInstance().setLastOpenTab(tab);
}

// Keeps at most one pane in the container's layout. A number out of range changes nothing, so the
// pane shown before stays.
void QXWClocksPreferencesViewController::changeActiveViewAsPerTabPosition(qint64 index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    auto* container = static_cast<QVBoxLayout*>(m_containerView->layout());
    for (const PaneEntry& entry : std::as_const(m_entries)) {
        if (entry.view && entry.view->isVisibleTo(m_containerView)) {
            // Leaving the layout does not end the pane's life: it remains a child of the container
            // and keeps its state until it is shown again.
            container->removeWidget(entry.view);
            entry.view->hide();
        }
    }
    RBPrefViewGeneric* shown = m_entries.at(index).view;
    // The entry's pointer turns null if the pane was destroyed elsewhere; the container then stays
    // empty.
    if (!shown)
        return;
    container->addWidget(shown);
    shown->show();
}

qint64 QXWClocksPreferencesViewController::shownTab() const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Asks whether the pane would show inside the container, so the answer holds even while
        // the whole window is still off screen.
        if (m_entries.at(i).view && m_entries.at(i).view->isVisibleTo(m_containerView))
            return i;
    }
    // No pane is shown before viewDidLoad, or after cleanController has emptied the list.
    return -1;
}

// Gives null when the panes are not there, before loading or after cleaning, so callers must
// check.
RBPrefViewGeneric* QXWClocksPreferencesViewController::tabView(Tab tab) const
{
    return tab < m_entries.size() ? m_entries.at(tab).view.data() : nullptr;
}

void QXWClocksPreferencesViewController::setLastOpenTab(qint64 index)
{
    // Mars is the last tab; a stored number past it, or a negative one such as -1, becomes 0, the
    // first tab.
    m_lastOpenTab = index > Mars || index < 0 ? 0 : index;
}

// Reached through the binding to the world clock model's windowColor as well as by direct calls.
// The palette is set before the Done button and the toolbar buttons are told to refresh.
void QXWClocksPreferencesViewController::setWindowColor(qint64 value)
{
    m_windowColor = value;
    applyWindowColorPalette();
    if (m_btnDone)
        m_btnDone->qxUINeedRefresh();
    m_toolbar->updateButtonState();
}

void QXWClocksPreferencesViewController::fitToolBarHeight()
{
    const QList<QXToolBarButton*> items = m_toolbar->items();
    // The height is measured with the first button's title font, so there must be at least one
    // button.
    if (items.isEmpty())
        return;
    m_toolbar->setFixedHeight(std::max(50, RBPrefToolBarButton::toolBarHeightForFont(items.first()->titleFont())));
    // The pop-up grows wider when larger titles need it, so that every tab's title stays whole.
    const auto shown = std::count_if(items.cbegin(), items.cend(), [this](const QXToolBarButton* item) {
        // Counts buttons hidden by the clock's type as absent, but not those that are unseen
        // merely because the window is not open yet.
        return item->isVisibleTo(m_toolbar);
    });
    // Five shown tabs of 60.5 pixels need 302.5, rounded up to 303, plus 16, so 319. Rounding down
    // could cut the last title.
    const int needed = int(std::ceil(m_toolbar->itemWidth() * double(shown))) + 16;
    const int width = std::max(preferredSize.width(), needed);
    m_view->setMinimumWidth(width);
    // The view is only ever widened here; when the titles get smaller the minimum falls, but the
    // present width stays.
    if (m_view->width() < width)
        m_view->resize(width, m_view->height());
}

void QXWClocksPreferencesViewController::applyWindowColorPalette()
{
    if (!m_view)
        return;
    const QColor background = QXColor::backgroundColorColoredNoTransparency();
    // The label colour is adjusted against the background it will sit on, so the text stays
    // readable whichever window colour was chosen.
    const QColor text = QXColorContrast::readableOn(QXColor::qxLabelColor(), background);
    // Set on the parts rather than the root, which hosts may give the desktop's palette.
    for (QWidget* part : { static_cast<QWidget*>(m_toolbar), m_containerView }) {
        // Starts from the part's own palette, so the roles not set below keep their colours.
        QPalette colours = part->palette();
        for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            colours.setColor(role, text);
        colours.setColor(QPalette::PlaceholderText,
            QXColorContrast::readableOn(QXColor::qxSecondaryLabelColor(), background));
        colours.setColor(QPalette::Window, background);
        colours.setColor(QPalette::Base, background);
        colours.setColor(QPalette::Button, QXColor::darkerBackgroundOverlay());
        part->setPalette(colours);
    }
}

// The queued call belongs to the shared panel and captures nothing of this controller, so it still
// runs if the controller is gone by then.
void QXWClocksPreferencesViewController::closePreferences()
{
    // Closing releases this controller: not from inside its own button's signal.
    QMetaObject::invokeMethod(
        &QXPopUpPanel::sharedInstance(), [] { QXPopUpPanel::sharedInstance().closePanelAnimated(false); },
        Qt::QueuedConnection);
}

void QXWClocksPreferencesViewController::removeCustomControl()
{
    cleanController();
}

void QXWClocksPreferencesViewController::cleanController()
{
    // removeCustomControl and the destructor both end up here; the flag makes the second call do
    // nothing.
    if (m_cleaned)
        return;
    m_cleaned = true;
    // Unbinding comes first, so that a settings change cannot reach setWindowColor or
    // setLastOpenTab while the panes are being taken down.
    qxunbindToObjectWithKeyPath(this, QStringLiteral("windowColor"));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("lastOpenTab"));
    for (const PaneEntry& entry : std::as_const(m_entries)) {
        if (entry.view) {
            entry.view->removeCustomControl();
            // Each pane lets go of its own links first and is deleted once control is back in the
            // event loop, so code of the pane that is still running can finish.
            entry.view->deleteLater();
        }
    }
    if (m_toolbar)
        m_toolbar->setDelegate(nullptr);
    // With the list empty, tabView gives null and a late change of tab finds no pane to show.
    m_entries.clear();
}
