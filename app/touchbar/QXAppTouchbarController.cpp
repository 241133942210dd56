/*
 * Drives the touch strip: describes four bars by item identifiers, makes the items when a bar asks
 * for them, and picks the bar to show from three flags. Bindings copy the timer's and the menu
 * model's values into this object's setters, which refresh pictures and enabled states. Button
 * actions go the other way: they flip the model, set the timer, post a notice or switch the bar
 * flags. To change bars, the flags are set first and the strip's bar is then cleared, so that the
 * provider chooses again. With the touch strip option off, the constructor builds none of this.
 */
#include "app/touchbar/QXAppTouchbarController.h"

#include "app/core/support/ZVNotices.h"
#include "app/takeabreak/QXButtonTakeABreak.h"
#include "app/takeabreak/ZVTakeABreak.h"

#include "app/core/calendaraccess/QXEventAccess.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/touchbar/QXCitiesScrubber.h"
#include "app/touchbar/QXDeleteCityScrubber.h"
#include "app/touchbar/QXMeetingPlannerSliderTouchBarContainer.h"
#include "app/touchbar/QXTouchbarImages.h"
#include "app/touchbar/WXCalendarScrubber.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"
#include "platform/ui/touchstrip/TouchBarButton.h"
#include "platform/ui/touchstrip/TouchBarItem.h"
#include "platform/ui/touchstrip/TouchStripOption.h"
#include "platform/ui/touchstrip/TouchStripWindow.h"

#include <QCoreApplication>
#include <cmath>

namespace {

QString id(const char* identifier)
{
    return QString::fromLatin1(identifier);
}

QString localized(const char* key)
{
    return QXMessagesObject::QXLocalizeString(QString::fromLatin1(key));
}

// The gear-menu line that names each button's state; -1 for the buttons without one.
int gearMenuIndex(const QString& identifier)
{
    // These numbers are what gearMenumacOSIsOn() receives, and the switch in
    // imageForIdentifierWithButtonState() uses them as well, so all three places must change
    // together.
    if (identifier == id(QXAppTouchbarController::addIdentifier))
        return 0;
    if (identifier == id(QXAppTouchbarController::deleteIdentifier))
        return 1;
    if (identifier == id(QXAppTouchbarController::calendarIdentifier))
        return 2;
    if (identifier == id(QXAppTouchbarController::meetingPlannerIdentifier))
        return 3;
    // Index 4 has a label but no case in the picture switch, so asking for its picture gives a
    // null image.
    if (identifier == id(QXAppTouchbarController::takeABreakIdentifier))
        return 4;
    return -1;
}

// Gives null both for a missing item and for an item whose view is not a button, such as a
// scrubber, so callers need a single test.
platform::TouchBarButton* buttonOf(platform::TouchBarItem* item)
{
    return item ? qobject_cast<platform::TouchBarButton*>(item->view()) : nullptr;
}

} // namespace

// Empty sources make timer(), menus() and clocks() fall back on the shared objects.
QXAppTouchbarController& QXAppTouchbarController::install()
{
    auto* controller = new QXAppTouchbarController(Sources {});
    QXTouchbarController::setSharedInstance(controller); // kept until the process ends
    return *controller;
}

QXAppTouchbarController::QXAppTouchbarController(Sources sources)
    : m_sources(sources)
{
    if (isTouchBarAvailable() != 1)
        return;
    m_strip = std::make_unique<platform::TouchStripWindow>();
    // The installed controller outlives the application object; its windows and views must not.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &QXAppTouchbarController::releaseBars);
    m_strip->setTouchBarProvider([this] { return currentTouchBar(); });
    // The bindings are attached before the bars are built. A setter reached at this point finds
    // null bars, stores its value and leaves the buttons alone; the items read the current state
    // when they are made.
    attachModelToObject();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, id(ZVNotices::needRefreshCalendarEvents),
        [this](const platform::Notification&) { reloadInfoButtonStatus(); });
    center.addObserver(this, id(ZVNotices::worldClocksToBeReloaded),
        [this](const platform::Notification&) { worldClocksToBeReloaded(); });
    buildAppTouchBar();
    // The notice reports later changes only, so the first state is worked out by hand. It comes
    // after the bars are built because it ends in updating their buttons.
    worldClocksToBeReloaded();
    m_strip->setTouchBar(nullptr);
    m_strip->placeAtBottom();
    m_strip->show();
}

QXAppTouchbarController::~QXAppTouchbarController()
{
    // Observers go first, so that no notice reaches the object while its bars are being deleted.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    releaseBars();
}

// Can run twice, on aboutToQuit and again from the destructor. The second pass finds the guarded
// pointers already null, and deleting null does nothing. A setter called after the first pass
// meets the same null pointers and skips its buttons.
void QXAppTouchbarController::releaseBars()
{
    // The strip hands the item views back before the bars and items go.
    m_strip.reset();
    for (const auto& item : { m_theScrubberItem, m_theDeleteScrubberItem, m_sliderContainerItem,
             m_calendarContainerItem, m_eventsButtonItem })
        delete item.data();
    for (const auto& bar :
        { m_appTouchBar, m_appMeetingTouchBar, m_appCalendarTouchBar, m_appDeleteTouchBar })
        delete bar.data();
}

// An object given in the sources wins over the shared one. The choice is made on each call, here
// and in the two getters below, so nothing is cached.
QXTimer& QXAppTouchbarController::timer() const
{
    return m_sources.timer ? *m_sources.timer : QXTimer::sharedTimer();
}

// The result is treated as possibly null: a missing model reads as "off" for the buttons and turns
// the toggle actions into no-ops.
ZVMainMenuModel* QXAppTouchbarController::menus() const
{
    return m_sources.menus ? m_sources.menus : QXPreferencesModel::sharedInstance().menusModel();
}

ZVWorldClocksModel& QXAppTouchbarController::clocks() const
{
    return m_sources.clocks ? *m_sources.clocks : ZVWorldClocksModel::sharedInstance();
}

// Until a provider is set, every day counts as having no events. Setting one does not refresh the
// information button; that waits for the next reloadInfoButtonStatus().
void QXAppTouchbarController::setEventsAtDayProvider(std::function<bool(platform::Date)> provider)
{
    m_eventsAtDay = std::move(provider);
}

int QXAppTouchbarController::isTouchBarAvailable()
{
    // -1 means the option has not been read yet. The answer is then kept, so a later change of the
    // option does not affect this controller.
    if (m_isTouchBarAvailable == -1)
        m_isTouchBarAvailable = platform::TouchStripOption::isEnabled() ? 1 : 0;
    return m_isTouchBarAvailable;
}

platform::TouchStripWindow* QXAppTouchbarController::theFirstResponder() const
{
    return m_strip.get();
}

// One string names both the property on this object and the one it follows, so renaming either
// side breaks the pair. The exception is "date", which follows the timer's windowDate.
void QXAppTouchbarController::attachModelToObject()
{
    QXTimer* clock = &timer();
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("doubleRealTimeValue"), clock, QStringLiteral("doubleRealTimeValue"));
    if (ZVMainMenuModel* model = menus()) {
        for (const char* key : { "isCalendarPanelVisible", "isAddCityPanelVisible", "isDeleteCityModeVisible",
                 "isMeetingPlannerSliderVisible", "isTakeABreakOn", "appCLMode" })
            qxbindToObjectWithKeyPath(this, id(key), model, id(key));
    }
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("lastTodayDateDidChange"), clock, QStringLiteral("lastTodayDateDidChange"));
    qxbindToObjectWithKeyPath(this, QStringLiteral("date"), clock, QStringLiteral("windowDate"));
}

void QXAppTouchbarController::buildAppTouchBar()
{
    const QString flexible = id(platform::TouchBarItem::flexibleSpaceIdentifier);

    // This bar has no Escape replacement, unlike the meeting and calendar bars. It is left through
    // its own delete button, which switches the mode off again.
    m_appDeleteTouchBar = new platform::TouchBar(this);
    m_appDeleteTouchBar->setDelegate(this);
    m_appDeleteTouchBar->setDefaultItemIdentifiers(
        { id(deleteCityScrubberIdentifier), flexible, id(deleteIdentifier), id(addIdentifier) });

    m_appMeetingTouchBar = new platform::TouchBar(this);
    m_appMeetingTouchBar->setDelegate(this);
    m_appMeetingTouchBar->setDefaultItemIdentifiers(
        { id(cityScrubberIdentifier), id(sliderIdentifier), flexible, id(shareIdentifier) });
    m_appMeetingTouchBar->setEscapeKeyReplacementItemIdentifier(id(backIdentifier));

    m_appCalendarTouchBar = new platform::TouchBar(this);
    m_appCalendarTouchBar->setDelegate(this);
    m_appCalendarTouchBar->setDefaultItemIdentifiers(
        { id(todayIdentifier), id(calendarScrubberIdentifier), id(informationIdentifier) });
    m_appCalendarTouchBar->setEscapeKeyReplacementItemIdentifier(id(backIdentifier));

    m_appTouchBar = new platform::TouchBar(this);
    m_appTouchBar->setDelegate(this);
    m_appTouchBar->setDefaultItemIdentifiers({ id(showSliderPlusIdentifier), id(calEventsIdentifier),
        flexible, id(calendarIdentifier), id(meetingPlannerIdentifier), id(takeABreakIdentifier), flexible,
        id(deleteIdentifier), id(addIdentifier) });
    // Only this bar can be customised. The allowed list holds the same items as the default one,
    // so a button that was taken out can be put back.
    m_appTouchBar->setCustomizationIdentifier(id(customIdentifier));
    m_appTouchBar->setCustomizationAllowedItemIdentifiers({ id(showSliderPlusIdentifier),
        id(calEventsIdentifier), id(calendarIdentifier), id(meetingPlannerIdentifier),
        id(takeABreakIdentifier), id(deleteIdentifier), id(addIdentifier), flexible });
}

QObject* QXAppTouchbarController::appTouchBar() const
{
    // Choosing the bar refreshes the states of the buttons it is about to show.
    return const_cast<QXAppTouchbarController*>(this)->currentTouchBar();
}

// Delete mode goes before the two bar flags and leaves them as they are. With the meeting bar
// showing, turning delete mode on brings the delete bar, and turning it off returns to the meeting
// bar. With no flag set the main bar is chosen.
platform::TouchBar* QXAppTouchbarController::currentTouchBar()
{
    if (isTouchBarAvailable() != 1 || !m_appTouchBar)
        return nullptr;
    if (m_isDeleteCityModeVisible)
        return m_appDeleteTouchBar;
    if (m_isMeetingPlannerTouchbarVisible) {
        // The items must be made before the state is applied, or there would be no share button to
        // enable or disable yet.
        m_appMeetingTouchBar->items();
        updateShareButtonsState();
        return m_appMeetingTouchBar;
    }
    if (!m_isCalendarTouchbarVisible) {
        // The bar asks for its items when it is shown; states are applied to those that exist.
        m_appTouchBar->items();
        updatePopOverButtonsState();
        return m_appTouchBar;
    }
    // Nothing to refresh here: the information button gets its state when it is made and again
    // whenever setIsEventsAvailableAtDay() runs.
    return m_appCalendarTouchBar;
}

// Call this after the flags are changed, because the provider reads them to choose the next bar.
// Without a strip it does nothing.
void QXAppTouchbarController::dropTouchBar()
{
    if (platform::TouchStripWindow* responder = theFirstResponder())
        responder->setTouchBar(nullptr);
}

platform::TouchBarItem* QXAppTouchbarController::touchBarMakeItemForIdentifier(
    platform::TouchBar&, const QString& identifier)
{
    return appTouchBarMakeItemForIdentifier(identifier);
}

// A non-null image wins and the title is then ignored; the title is used only for a null image, as
// with the Today button. The returned item has no parent, so a caller that keeps it must give it
// one, as is done for the events button.
platform::TouchBarItem* QXAppTouchbarController::customTouchBarButtonItem(const QString& identifier,
    const QImage& image, const QString& title, std::function<void()> action, const QString& customName)
{
    auto* item = new platform::TouchBarItem(identifier);
    auto* button = new platform::TouchBarButton;
    if (!image.isNull()) {
        button->setImage(image);
        button->setTemplate(true);
    } else {
        button->setTitle(title);
        button->setAccessibleName(title);
    }
    button->setAction(std::move(action));
    button->setWidth(buttonWidth);
    item->setView(button);
    item->setVisibilityPriority(platform::TouchBarItem::visibilityPriorityHigh);
    item->setCustomizationLabel(customName);
    // A customisation name replaces the accessible name set from the title. The test keeps an
    // empty name from wiping out the title of the Today button.
    if (!customName.isEmpty())
        button->setAccessibleName(customName);
    return item;
}

// Plain buttons are made anew on each call, so the main and delete bars get separate delete and
// add buttons. The two city scrubbers, the calendar scrubber, the slider and the events button are
// made once and returned again later, which keeps what their views hold when the bars change.
platform::TouchBarItem* QXAppTouchbarController::appTouchBarMakeItemForIdentifier(const QString& identifier)
{
    ZVMainMenuModel* model = menus();
    const auto state
        = [model](bool (ZVMainMenuModel::*getter)() const) { return model && (model->*getter)(); };
    // For buttons with an on and an off picture. The state counts only at the moment of making;
    // later changes arrive through updateButtonImageForIdentifierWithButtonState().
    auto button = [this](const char* identifier, bool isOn, void (QXAppTouchbarController::*action)()) {
        return customTouchBarButtonItem(
            id(identifier), imageForIdentifierWithButtonState(id(identifier), isOn), QString(),
            [this, action] { (this->*action)(); }, labelForIdentifierWithButtonState(id(identifier), isOn));
    };
    // For buttons whose picture and label do not depend on a model state.
    auto named = [this](const char* identifier, const char* image, void (QXAppTouchbarController::*action)(),
                     const QString& label) {
        return customTouchBarButtonItem(
            id(identifier), QXTouchbarImages::imageNamed(id(image)), QString(),
            [this, action] { (this->*action)(); }, label);
    };

    if (identifier == id(calendarIdentifier))
        return button(calendarIdentifier, state(&ZVMainMenuModel::isCalendarPanelVisible),
            &QXAppTouchbarController::actionCalendar);
    if (identifier == id(meetingPlannerIdentifier))
        return button(meetingPlannerIdentifier, state(&ZVMainMenuModel::isMeetingPlannerSliderVisible),
            &QXAppTouchbarController::actionMeetingPlanner);
    if (identifier == id(deleteIdentifier))
        return button(deleteIdentifier, state(&ZVMainMenuModel::isDeleteCityModeVisible),
            &QXAppTouchbarController::actionShowDelete);
    if (identifier == id(addIdentifier))
        return button(addIdentifier, state(&ZVMainMenuModel::isAddCityPanelVisible),
            &QXAppTouchbarController::actionShowAdd);
    if (identifier == id(takeABreakIdentifier)) {
        platform::TouchBarItem* item = named(takeABreakIdentifier, "pictoTakeaBreakOff",
            &QXAppTouchbarController::actionTakeABreak, localized("Take a Break"));
        // The model's on/off state is not used for this button. A QXButtonTakeABreak is attached
        // to its view instead and given the shared break engine.
        if (auto* view = buttonOf(item))
            (new QXButtonTakeABreak(view))->completeInit(&ZVTakeABreak::sharedInstance());
        return item;
    }
    if (identifier == id(showSliderPlusIdentifier)) {
        platform::TouchBarItem* item = named(showSliderPlusIdentifier, "pictoSlider",
            &QXAppTouchbarController::actionShowMeetingPlannerTouchbar, localized("Meeting Planner Slider"));
        // The calendar's button beside it says the same to a screen reader; this one stays silent.
        if (auto* view = buttonOf(item))
            view->setAccessibleName(QString());
        return item;
    }
    if (identifier == id(calEventsIdentifier))
        return named(calEventsIdentifier, "pictoCalendarSelectDay",
            &QXAppTouchbarController::actionShowCalendarTouchBar, localized("Select Date"));
    if (identifier == id(shareIdentifier))
        return named(shareIdentifier, "pictoShare", &QXAppTouchbarController::actionShare, QString());
    if (identifier == id(todayIdentifier))
        return customTouchBarButtonItem(
            id(todayIdentifier), QImage(), QXDateTimeFormatter::sharedInstance().localizedToday(),
            [this] { actionGoToToday(); }, QString());
    if (identifier == id(informationIdentifier)) {
        if (!m_eventsButtonItem) {
            m_eventsButtonItem = named(informationIdentifier, "getInfo",
                &QXAppTouchbarController::actionGetInfo, localized("Show Events"));
            m_eventsButtonItem->setParent(this);
            // Must follow the assignment, since it reads m_eventsButtonItem. The flag may have
            // been set before the button existed, and this applies it.
            updateInfoButtonsState();
        }
        return m_eventsButtonItem;
    }
    if (identifier == id(backIdentifier)) {
        // Built by hand because its clear bezel, reduced opacity and own width differ from what
        // customTouchBarButtonItem() sets.
        auto* item = new platform::TouchBarItem(identifier);
        auto* view = new platform::TouchBarButton;
        view->setImage(QXTouchbarImages::imageNamed(QStringLiteral("pictoCancel")));
        view->setBezelColor(Qt::transparent);
        view->setAlphaValue(0.7);
        view->setWidth(backButtonWidth);
        view->setAction([this] { actionBackToMainTouchbar(); });
        const QString escape = localized("Escape");
        view->setAccessibleName(escape);
        item->setView(view);
        item->setVisibilityPriority(platform::TouchBarItem::visibilityPriorityHigh);
        item->setCustomizationLabel(escape);
        return item;
    }
    if (identifier == id(cityScrubberIdentifier)) {
        if (!m_theScrubberItem) {
            auto* scrubber = new QXCitiesScrubber(QRectF(0, 0, 140, 30), &clocks(), &timer());
            scrubber->setTouchbarDelegate(this);
            scrubber->registerItemIdentifier(identifier);
            const QString label = localized("City Picker");
            scrubber->setAccessibleName(label);
            m_theScrubberItem = new platform::TouchBarItem(identifier, this);
            m_theScrubberItem->setView(scrubber);
            m_theScrubberItem->setVisibilityPriority(platform::TouchBarItem::visibilityPriorityHigh);
            m_theScrubberItem->setCustomizationLabel(label);
            // The first display of the bar chooses a clock.
            scrubber->reloadData();
        }
        return m_theScrubberItem;
    }
    if (identifier == id(sliderIdentifier)) {
        if (!m_sliderContainerItem) {
            auto* slider = new QXMeetingPlannerSliderTouchBarContainer(&timer());
            // A mode that arrived before the slider existed was only stored by setAppCLMode(), so
            // it is handed over here.
            slider->setAppCLMode(m_appCLMode);
            m_sliderContainerItem = new platform::TouchBarItem(identifier, this);
            m_sliderContainerItem->setView(slider);
            m_sliderContainerItem->setVisibilityPriority(platform::TouchBarItem::visibilityPriorityHigh);
            // If the city scrubber was made first and has a clock chosen, the slider takes it now.
            // If not, this call does nothing and the slider waits for the next one.
            cityScrubberDidUpadteBundleIdentifier();
        }
        return m_sliderContainerItem;
    }
    if (identifier == id(calendarScrubberIdentifier)) {
        if (!m_calendarContainerItem) {
            auto* scrubber = new WXCalendarScrubber(QRectF(0, 0, 100, 30), &timer());
            scrubber->registerItemIdentifier(identifier);
            const QString label = localized("Date Picker");
            scrubber->setAccessibleName(label);
            m_calendarContainerItem = new platform::TouchBarItem(identifier, this);
            m_calendarContainerItem->setView(scrubber);
            m_calendarContainerItem->setVisibilityPriority(platform::TouchBarItem::visibilityPriorityHigh);
            m_calendarContainerItem->setCustomizationLabel(label);
            // Shown at once on the planned day, not on the first day of the strip until the next
            // re-sync (the planned time does not tick while the window is closed).
            scrubber->updateScrubberRange();
        }
        return m_calendarContainerItem;
    }
    if (identifier == id(deleteCityScrubberIdentifier)) {
        if (!m_theDeleteScrubberItem) {
            auto* scrubber = new QXDeleteCityScrubber(QRectF(0, 0, 140, 30), &clocks());
            scrubber->setTouchbarDelegate(this);
            scrubber->registerItemIdentifier(identifier);
            const QString label = localized("Delete City Picker");
            scrubber->setAccessibleName(label);
            scrubber->reloadData();
            m_theDeleteScrubberItem = new platform::TouchBarItem(identifier, this);
            m_theDeleteScrubberItem->setView(scrubber);
            m_theDeleteScrubberItem->setVisibilityPriority(platform::TouchBarItem::visibilityPriorityLow);
            m_theDeleteScrubberItem->setCustomizationLabel(label);
        }
        return m_theDeleteScrubberItem;
    }
    // Reached by identifiers with no branch above, such as the flexible space.
    return nullptr;
}

// This getter and the three after it give null until a bar has asked for the matching item, so
// test the result before use.
QXCitiesScrubber* QXAppTouchbarController::citiesScrubber() const
{
    return m_theScrubberItem ? qobject_cast<QXCitiesScrubber*>(m_theScrubberItem->view()) : nullptr;
}

WXCalendarScrubber* QXAppTouchbarController::calendarScrubber() const
{
    return m_calendarContainerItem ? qobject_cast<WXCalendarScrubber*>(m_calendarContainerItem->view())
                                   : nullptr;
}

QXDeleteCityScrubber* QXAppTouchbarController::deleteCityScrubber() const
{
    return m_theDeleteScrubberItem ? qobject_cast<QXDeleteCityScrubber*>(m_theDeleteScrubberItem->view())
                                   : nullptr;
}

QXMeetingPlannerSliderTouchBarContainer* QXAppTouchbarController::sliderContainer() const
{
    return m_sliderContainerItem
        ? qobject_cast<QXMeetingPlannerSliderTouchBarContainer*>(m_sliderContainerItem->view())
        : nullptr;
}

// Copies the chosen clock from the scrubber to the slider once both exist. An empty identifier is
// not passed on, so the slider keeps the clock it had.
void QXAppTouchbarController::cityScrubberDidUpadteBundleIdentifier()
{
    QXCitiesScrubber* cities = citiesScrubber();
    QXMeetingPlannerSliderTouchBarContainer* slider = sliderContainer();
    if (cities && slider && !cities->bundleIdentifier().isEmpty())
        slider->setBundleIdentifier(cities->bundleIdentifier());
}

// For example, the calendar identifier has index 2, so a true state gives "pictoCalendarOn".
// Identifiers without a pair of pictures give a null image, which the update method below takes as
// "leave the picture alone".
QImage QXAppTouchbarController::imageForIdentifierWithButtonState(const QString& identifier, bool state)
{
    const char* name = nullptr;
    switch (gearMenuIndex(identifier)) {
    case 0:
        name = state ? "pictoAddOn" : "pictoAddOff";
        break;
    case 1:
        name = state ? "pictoDeleteOn" : "pictoDeleteOff";
        break;
    case 2:
        name = state ? "pictoCalendarOn" : "pictoCalendarOff";
        break;
    case 3:
        name = state ? "pictoMeetingPlannerOn" : "pictoMeetingPlannerOff";
        break;
    default:
        return QImage();
    }
    return QXTouchbarImages::imageNamed(id(name));
}

QString QXAppTouchbarController::labelForIdentifierWithButtonState(const QString& identifier, bool state)
{
    const int index = gearMenuIndex(identifier);
    return index < 0 ? QString() : QXMessagesObject::gearMenumacOSIsOn(index, state);
}

void QXAppTouchbarController::updateButtonImageForIdentifierWithButtonState(
    const char* identifier, bool state)
{
    if (!m_appTouchBar)
        return;
    // A button that has not been made yet can be skipped, because
    // appTouchBarMakeItemForIdentifier() reads the model's state when it makes it.
    platform::TouchBarItem* item = m_appTouchBar->itemForIdentifier(id(identifier));
    if (!item)
        return;
    if (platform::TouchBarButton* button = buttonOf(item)) {
        const QImage image = imageForIdentifierWithButtonState(id(identifier), state);
        if (!image.isNull())
            button->setImage(image);
    }
    item->setCustomizationLabel(labelForIdentifierWithButtonState(id(identifier), state));
}

// Reaches the main bar only. The delete and add buttons on the delete bar are separate items and
// are not changed here.
void QXAppTouchbarController::setMainItemEnabled(const char* identifier, bool enabled)
{
    if (!m_appTouchBar)
        return;
    if (platform::TouchBarButton* button = buttonOf(m_appTouchBar->itemForIdentifier(id(identifier))))
        button->setEnabled(enabled);
}

// An open add panel disables the slider, date and delete buttons. Delete mode disables the slider
// and date buttons but not the delete button, which is the way out of the mode. With no world
// clock, slider and delete are disabled. The date button also needs the calendar panel to be
// visible.
void QXAppTouchbarController::updatePopOverButtonsState()
{
    const bool isMeetinPlannerSliderEnabled = !m_isDeleteCityModeVisible && !m_isAddCityPanelVisible;
    const bool isCalendarSelectorEnabled
        = !m_isDeleteCityModeVisible && !m_isAddCityPanelVisible && m_isCalendarPanelVisible;
    setMainItemEnabled(
        showSliderPlusIdentifier, isMeetinPlannerSliderEnabled && m_isAtleastOneWorlClockDefined);
    setMainItemEnabled(calEventsIdentifier, isCalendarSelectorEnabled);
    setMainItemEnabled(deleteIdentifier, !m_isAddCityPanelVisible && m_isAtleastOneWorlClockDefined);
}

// Also called from currentTouchBar(), because the flag can change while the meeting bar has no
// items yet.
void QXAppTouchbarController::updateShareButtonsState()
{
    if (m_appMeetingTouchBar) {
        if (platform::TouchBarButton* button
            = buttonOf(m_appMeetingTouchBar->itemForIdentifier(id(shareIdentifier))))
            button->setEnabled(m_isShareButtonActive);
    }
}

void QXAppTouchbarController::updateInfoButtonsState()
{
    if (platform::TouchBarButton* button = buttonOf(m_eventsButtonItem))
        button->setEnabled(m_isEventsAvailableAtDay);
}

// Setters of the mirrors.

void QXAppTouchbarController::setIsAddCityPanelVisible(bool value)
{
    // The mirror must be stored first: updatePopOverButtonsState() reads it, while the picture is
    // taken from the model itself. The next two setters follow the same pattern.
    m_isAddCityPanelVisible = value;
    ZVMainMenuModel* model = menus();
    updateButtonImageForIdentifierWithButtonState(addIdentifier, model && model->isAddCityPanelVisible());
    updatePopOverButtonsState();
}

void QXAppTouchbarController::setIsMeetingPlannerSliderVisible(bool value)
{
    m_isMeetingPlannerSliderVisible = value;
    ZVMainMenuModel* model = menus();
    updateButtonImageForIdentifierWithButtonState(
        meetingPlannerIdentifier, model && model->isMeetingPlannerSliderVisible());
    updatePopOverButtonsState();
}

void QXAppTouchbarController::setIsCalendarPanelVisible(bool value)
{
    m_isCalendarPanelVisible = value;
    ZVMainMenuModel* model = menus();
    updateButtonImageForIdentifierWithButtonState(
        calendarIdentifier, model && model->isCalendarPanelVisible());
    updatePopOverButtonsState();
}

void QXAppTouchbarController::setIsDeleteCityModeVisible(bool value)
{
    // Without this test, a repeated value would drop the bar and have it chosen again for nothing.
    if (m_isDeleteCityModeVisible == value)
        return;
    m_isDeleteCityModeVisible = value;
    ZVMainMenuModel* model = menus();
    updateButtonImageForIdentifierWithButtonState(
        deleteIdentifier, model && model->isDeleteCityModeVisible());
    dropTouchBar();
    updatePopOverButtonsState();
}

void QXAppTouchbarController::setAppCLMode(quint64 mode)
{
    // Stored even when there is no slider, which picks it up when it is made.
    m_appCLMode = mode;
    if (QXMeetingPlannerSliderTouchBarContainer* slider = sliderContainer())
        slider->setAppCLMode(mode);
}

void QXAppTouchbarController::setDoubleRealTimeValue(double value)
{
    m_doubleRealTimeValue = value;
    // Sharing is offered for any value other than exactly 0. Going from 0 to 900 enables the
    // button; going on to 1800 changes nothing, as the setter below returns early.
    setIsShareButtonActive(value != 0);
}

void QXAppTouchbarController::setIsShareButtonActive(bool value)
{
    if (m_isShareButtonActive == value)
        return;
    m_isShareButtonActive = value;
    updateShareButtonsState();
}

void QXAppTouchbarController::setIsEventsAvailableAtDay(bool value)
{
    m_isEventsAvailableAtDay = value;
    updateInfoButtonsState();
}

void QXAppTouchbarController::setIsAtleastOneWorlClockDefined(bool value)
{
    m_isAtleastOneWorlClockDefined = value;
    platform::TouchStripWindow* responder = theFirstResponder();
    // When the last clock goes while the delete bar is showing, there is nothing left to delete.
    // The mode is ended in the model, not in the mirror, and the binding then brings the change to
    // setIsDeleteCityModeVisible(), which drops the bar.
    if (!value && responder && m_appDeleteTouchBar && responder->touchBar() == m_appDeleteTouchBar) {
        if (ZVMainMenuModel* model = menus())
            model->setIsDeleteCityModeVisible(false);
    }
    updatePopOverButtonsState();
}

void QXAppTouchbarController::setLastTodayDateDidChange(bool value)
{
    // The reload touches views, which belong to the main thread. The value is captured by copy,
    // and the flag is stored in the same block just before the reload.
    platform::Dispatch::mainQueue(this, [this, value] {
        m_lastTodayDateDidChange = value;
        updateDateInScrubber();
    });
}

void QXAppTouchbarController::setIsCalendarTouchbarVisible(bool value)
{
    // Set before the call below, which returns at once while the flag is false: showing the
    // calendar bar reloads the strip, hiding it does not.
    m_isCalendarTouchbarVisible = value;
    updateDateInScrubber();
}

void QXAppTouchbarController::updateDateInScrubber()
{
    if (!m_isCalendarTouchbarVisible)
        return;
    if (WXCalendarScrubber* scrubber = calendarScrubber())
        scrubber->reloadData();
}

// The date is stored in every case, but a re-sync is queued only while the calendar bar is in use.
// The queued call reads m_date when it runs, so it works with the latest value and not with the
// one that queued it.
void QXAppTouchbarController::setDate(double value)
{
    m_date = value;
    if (theFirstResponder() && m_isCalendarTouchbarVisible)
        platform::Dispatch::mainQueue(this, [this] { resyncCalendarScrubber(); });
}

void QXAppTouchbarController::resyncCalendarScrubber()
{
    // Limits the work to about once a minute although the date may change more often. With the
    // last update at 120, a date of 150.4 gives 30 and returns, while 180 gives 60 and goes on.
    // The absolute value lets a jump backwards through as well.
    if (std::abs(std::floor(m_date) - m_genelastDateUpdate) < 60)
        return;
    // Leaving because of a scroll does not update m_genelastDateUpdate, so the next date change
    // tries again.
    WXCalendarScrubber* scrubber = calendarScrubber();
    // The user is scrolling: the strip is theirs until it stops.
    if (scrubber && scrubber->jtwTimer())
        return;
    const platform::Date rounded = roundedSelectedDate();
    // Without a scrubber this is empty and so differs from any date: the first branch below is
    // taken and only the events button is refreshed.
    const std::optional<platform::Date> selected
        = scrubber ? std::optional<platform::Date>(scrubber->selectedDate()) : std::nullopt;
    // A different day moves the strip and rechecks events. If the strip is already on the right
    // day, for instance after the user scrolled there, only the events check may be out of date.
    if (selected != rounded) {
        if (scrubber)
            scrubber->updateScrubberRange();
        reloadInfoButtonStatus();
    } else if (m_lastReloadedEventDate != rounded) {
        reloadInfoButtonStatus();
    }
    // Stored as a whole minute, so the next pass falls on a minute boundary: 125.7 is kept as 120,
    // and the next update is due at 180, not at 185.
    m_genelastDateUpdate = std::floor(m_date / 60.0) * 60.0;
}

// Uses the timer's own date and not the m_date mirror, which follows windowDate. If rounding gives
// no value, the unrounded date is used.
platform::Date QXAppTouchbarController::roundedSelectedDate() const
{
    const platform::Date planned(timer().date());
    return QXDateCalendarTimeZone::sharedInstance().roundDate(planned).value_or(planned);
}

// The button is enabled only with full calendar access, a provider, and a provider that answers
// yes for the day. A missing access object counts as no access.
void QXAppTouchbarController::reloadInfoButtonStatus()
{
    QXEventAccess* access = QXEventAccess::sharedInstance();
    if (access && access->isAuthorizedCalendars() == QXEventAccess::fullAccess) {
        const platform::Date day = roundedSelectedDate();
        // Recorded only with full access. Without it the old day stays, so
        // resyncCalendarScrubber() can find a difference and check again.
        m_lastReloadedEventDate = day;
        setIsEventsAvailableAtDay(m_eventsAtDay && m_eventsAtDay(day));
    } else {
        setIsEventsAvailableAtDay(false);
    }
}

void QXAppTouchbarController::worldClocksToBeReloaded()
{
    setIsAtleastOneWorlClockDefined(!clocks().worldClocksOrder().isEmpty());
}

// Actions.

void QXAppTouchbarController::actionCalendar()
{
    // Flips the model's own value and leaves the mirror alone. The binding brings the change back
    // to the setter, which updates the picture, so a change made elsewhere takes the same path.
    // The four actions after this one work alike.
    if (ZVMainMenuModel* model = menus())
        model->setIsCalendarPanelVisible(!model->isCalendarPanelVisible());
}

void QXAppTouchbarController::actionMeetingPlanner()
{
    if (ZVMainMenuModel* model = menus())
        model->setIsMeetingPlannerSliderVisible(!model->isMeetingPlannerSliderVisible());
}

void QXAppTouchbarController::actionShowDelete()
{
    if (ZVMainMenuModel* model = menus())
        model->setIsDeleteCityModeVisible(!model->isDeleteCityModeVisible());
}

void QXAppTouchbarController::actionShowAdd()
{
    if (ZVMainMenuModel* model = menus())
        model->setIsAddCityPanelVisible(!model->isAddCityPanelVisible());
}

void QXAppTouchbarController::actionTakeABreak()
{
    if (ZVMainMenuModel* model = menus())
        model->setIsTakeABreakOn(!model->isTakeABreakOn());
}

void QXAppTouchbarController::actionShowMeetingPlannerTouchbar()
{
    // Both flags are settled before the bar is dropped, and one is cleared as the other is set, so
    // the meeting and calendar bars are not asked for together.
    setIsMeetingPlannerTouchbarVisible(true);
    setIsCalendarTouchbarVisible(false);
    dropTouchBar();
    updatePopOverButtonsState();
}

void QXAppTouchbarController::actionShowCalendarTouchBar()
{
    setIsMeetingPlannerTouchbarVisible(false);
    setIsCalendarTouchbarVisible(true);
    dropTouchBar();
    updatePopOverButtonsState();
}

void QXAppTouchbarController::actionBackToMainTouchbar()
{
    // With both flags cleared, currentTouchBar() falls through to the main bar unless delete mode
    // is on.
    setIsMeetingPlannerTouchbarVisible(false);
    setIsCalendarTouchbarVisible(false);
    dropTouchBar();
    updatePopOverButtonsState();
}

void QXAppTouchbarController::actionShare()
{
    platform::NotificationCenter::defaultCenter().post(id(ZVNotices::requestOpenShareMenu));
}

void QXAppTouchbarController::actionGoToToday()
{
    // The strip is not moved here. It follows when the timer's new date comes back through
    // setDate().
    timer().setDoubleDateValue(0);
}

void QXAppTouchbarController::actionGetInfo()
{
    // Sends the same rounded day that reloadInfoButtonStatus() checks for events, as seconds since
    // 1970, so the panel is asked for the day the button stands for.
    platform::NotificationCenter::defaultCenter().post(id(ZVNotices::showEventsPanelAtDate), nullptr,
        { { QStringLiteral("date"), roundedSelectedDate().timeIntervalSince1970() } });
}
