/*
 * Drives the settings panes through a window controller built anew for each PanesTest case, and
 * checks that control, model and settings store agree after a change from either side. The usual
 * path is to call a model setter and read the control, then click, choose or type and read the
 * model and the store. Models and store are shared instances rather than members of the fixture,
 * so values and hooks set here reach beyond one test; the hot-key registrar and the event source
 * are replaced again before their tests end. Two cases use no pane at all and run a plain dialog
 * through rbPrefExec to check focus and clicks in other windows.
 */
#include "app/calendar/QXEventKit.h"
#include "app/calendar/QXFakeEventSource.h"
#include "app/clockfaces/corner/ZVCornerComplications.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/core/shell/JTWShortcutsRecorder.h"
#include "app/interfacekit/buttons/QXTodayTextButton.h"
#include "app/interfacekit/fonts/QXDynamicTypeSlider.h"
#include "app/interfacekit/tokens/QXTokenTextField.h"
#include "app/preferences/panes/QXTakeABreakCustom.h"
#include "app/preferences/panes/RBPrefAccessibility.h"
#include "app/preferences/panes/RBPrefAdvancedPanel.h"
#include "app/preferences/panes/RBPrefAppearance.h"
#include "app/preferences/panes/RBPrefCalendar.h"
#include "app/preferences/panes/RBPrefControls.h"
#include "app/preferences/panes/RBPrefExportFormat.h"
#include "app/preferences/panes/RBPrefGeneral.h"
#include "app/preferences/panes/RBPrefTakeABreak.h"
#include "app/preferences/panes/RBPrefTimeFormat.h"
#include "app/preferences/window/QXPreferencesWindowController.h"
#include "platform/ui/hotkey/ShortcutRecorder.h"
#include "tests/app/preferences/PreferencesFixture.h"
#include "tests/support/BindingWarnings.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Holds the window whose panes the tests reach through its view members. The controller sits
// behind a pointer so that a test can destroy it and build it again midway, as the test of the
// binding warnings does.
class PanesTest : public PreferencesTest {
protected:
    void SetUp() override { controller = std::make_unique<QXPreferencesWindowController>(); }
    void TearDown() override { controller.reset(); }
    std::unique_ptr<QXPreferencesWindowController> controller;
};

// One bound control: the model property it shows and edits, the settings key it is stored under
// (none for the bits of a packed option), and two values to move between.
struct BindingCase {
    // Goes into the failure trace, so a failing check names its row.
    const char* name;
    // A function rather than a widget pointer, because the table is built before any controller
    // exists. It is called with the controller of the running test.
    std::function<QWidget*(QXPreferencesWindowController&)> control;
    // Asked for when the row runs, so that building the table at program start does not create the
    // shared models.
    std::function<QObject*()> model;
    // Needs a notify signal, since the test counts changes by spying on it.
    const char* property;
    // Null skips the look into the store for that row.
    const char* key;
    // Has to differ from second: the user step starts at second and expects exactly one change,
    // back to first.
    qint64 first;
    qint64 second;
};

// Makes a lambda that casts the controller's view to the pane class and picks the member. The cast
// result is dereferenced at once, so the view has to be of the class named in the row.
#define CONTROL(Pane, view, member)                                                                          \
    [](QXPreferencesWindowController& c) -> QWidget* { return qobject_cast<Pane*>(c.view.data())->member; }
// The cast gives each lambda the same result type, whichever model class the accessor returns.
#define MODEL(accessor) [] { return static_cast<QObject*>(QXPreferencesModel::sharedInstance().accessor()); }

// The two numbers are in the form shown() reads, such as 1 and 0 for a check box or the tags 8 and
// 2 for the quote category. The 24-hour and moon phase rows have no key, so their check ends at
// the model.
const BindingCase bindingCases[] = {
    { "visible at launch", CONTROL(RBPrefGeneral, generalView, btnVisibleAtLaunch), MODEL(generalModel),
        "isVisibleAtLaunch", "zvWindowVisibleAtLaunch", 1, 0 },
    { "clocks in the window", CONTROL(RBPrefGeneral, generalView, btnMaxWorldClocksDisplay),
        MODEL(generalModel), "worldClocksMaxDisplayMode", "zvMaxWorldClocksDisplay", 3, 0 },
    { "24-hour", CONTROL(RBPrefTimeFormat, clockView, btnUse24h), MODEL(clockModel), "use24h", nullptr, 1,
        0 },
    { "moon phase",
        [](QXPreferencesWindowController& c) -> QWidget* {
            // This box is found by its module identifier and not through a member, so the row
            // cannot use CONTROL.
            return qobject_cast<RBPrefTimeFormat*>(c.clockView.data())
                ->moduleCheckBox(ZVMenubarManager::moonPhaseIdentifier);
        },
        MODEL(clockModel), "showMoonPhase", nullptr, 1, 0 },
    { "coloured calendar icon", CONTROL(RBPrefAppearance, worldClockView, btnCalendarIconColored),
        MODEL(worldClockModel), "calendarIconColored", "zvCalendarIconColored", 1, 0 },
    { "digital face", CONTROL(RBPrefAppearance, worldClockView, btnDigitalClockFace), MODEL(worldClockModel),
        "digitalClockType", "zvDigitalClockType", 2, 0 },
    { "week numbers", CONTROL(RBPrefCalendar, calendarView, btnShowCalendarWeek), MODEL(calendarModel),
        "showCalendarWeek", "zvShowCalendarWeek", 1, 0 },
    { "week start", CONTROL(RBPrefCalendar, calendarView, btnCalendarStartWeekOn), MODEL(calendarModel),
        "calendarStartWeekOn", "zvCalendarStartWeekOn", 2, 0 },
    { "break timer in the menu bar", CONTROL(RBPrefTakeABreak, takeABreakView, btnShowInMenu),
        MODEL(takeABreakModel), "showInMenubar", "tbShowInMenubar", 1, 0 },
    { "quote category", CONTROL(RBPrefTakeABreak, takeABreakView, btnQuotesStyle), MODEL(takeABreakModel),
        "quoteStyle", "tbQuotesCategory", 8, 2 },
    { "colour-blind palette", CONTROL(RBPrefAccessibility, accessibilityView, btnColorBlind),
        MODEL(accessibilityModel), "colorBlindMode", "zvColorBlindMode", 1, 0 },
    { "menu-bar font", CONTROL(RBPrefAccessibility, accessibilityView, buttonFontMenubarFamily),
        MODEL(accessibilityModel), "menuBarFontFamily", "zvMenuBarFontFamily", 1, 0 },
    { "mini clocks widget", CONTROL(RBPrefWidget, widgetView, btnMiniWorldClock), MODEL(widgetModel),
        "miniWorldClockMode", "zvWidgetMiniWorldClockMode", 1, 0 },
};

// Reads the state of a control as a number: the selected tag of a pop-up, the value property of
// anything else. A property that does not exist would also read as 0, so the nonzero first value
// of each row is the telling one.
qint64 shown(QWidget* control)
{
    const char* name = qobject_cast<RBPrefPopUp*>(control) ? "selectedTag" : "value";
    return control->property(name).toLongLong();
}

// Changes a control by the user's route, not through the model. A pop-up chooses the entry with
// the tag. A button is clicked only if it shows another value, because a click toggles: a box
// showing 0 and asked for 1 gets one click, while one already showing 1 gets none and stays put.
void actAsUser(QWidget* control, qint64 value)
{
    if (auto* popUp = qobject_cast<RBPrefPopUp*>(control)) {
        popUp->chooseTag(value);
        return;
    }
    // A failed ASSERT returns from this helper alone, which is why the helper returns void; the
    // calling test goes on.
    auto* box = qobject_cast<QAbstractButton*>(control);
    ASSERT_NE(box, nullptr);
    if (shown(control) != value)
        box->click();
}

// Each row sets the model to first and then to second and reads the control both times, so a
// control stuck at either value fails. The user step then leads back. For the world clocks row the
// pop-up shows 3, then 0; choosing tag 3 must give one notify signal, a model value of 3 and a
// stored 3.
TEST_F(PanesTest, EveryPaneFollowsItsModelAndStoresAUserChangeOnce)
{
    // The time options are enabled by the digital kind.
    hub().clockModel()->setDigitalAnalogTimeSettingDigital(1);
    hub().clockModel()->setCustomFormatDate(0);
    for (const BindingCase& c : bindingCases) {
        SCOPED_TRACE(c.name);
        QWidget* control = c.control(*controller);
        QObject* model = c.model();
        ASSERT_NE(control, nullptr);
        // click() does nothing on a disabled button, so a disabled control is reported here and
        // not as a failed write further down.
        ASSERT_TRUE(control->isEnabled());

        model->setProperty(c.property, c.first);
        EXPECT_EQ(shown(control), c.first) << "the control follows the model";
        model->setProperty(c.property, c.second);
        EXPECT_EQ(shown(control), c.second);

        // The notify signal is looked up from the property name, which spares the table a signal
        // per row. The spy starts after the two setProperty() calls, so only the user's change is
        // counted.
        const QMetaProperty property
            = model->metaObject()->property(model->metaObject()->indexOfProperty(c.property));
        QSignalSpy changes(model, property.notifySignal());
        actAsUser(control, c.first);
        EXPECT_EQ(model->property(c.property).toLongLong(), c.first) << "the control writes the model";
        EXPECT_EQ(changes.count(), 1) << "one change, no echo back from the control";
        if (c.key) {
            EXPECT_EQ(store().integerForKey(QString::fromLatin1(c.key)), c.first);
        }
        // Read once more because the model's signal has come back to the control by now and must
        // not have moved it.
        EXPECT_EQ(shown(control), c.first);
    }
}

TEST_F(PanesTest, EveryPaneBindsOnlyPropertiesThatExist)
{
    // Built again while the warnings are read: every pane binds its controls when it is made.
    controller.reset();
    zvtest::BindingWarnings warnings;
    controller = std::make_unique<QXPreferencesWindowController>();
    // Each tab is opened as well, so a warning raised when a pane is first shown is collected
    // along with those from building it.
    for (int tab = 0; tab < controller->toolbarSelectableItemIdentifiers().size(); ++tab)
        controller->setTabPosition(tab);
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join(QLatin1Char('\n')).toStdString();
}

// A text put into the field, the duration read from it, and the text left standing afterwards.
// Duration and text part ways for empty input, which gives -1, and for zero, which gives 0 with an
// empty text.
struct CustomMinutesCase {
    const char* typed;
    qint64 duration;
    const char* shownText;
};

// Runs a field on its own with bounds of 10 and 240 first, then types into the field inside the
// pane, which adds the way on to the model and the store.
TEST_F(PanesTest, CustomMinutesAreKeptWithinTheirBoundsAsTheyAreTyped)
{
    // The maximum is enforced at once: 300 becomes 240, and so does the long row of nines, which
    // would not fit in 64 bits. The minimum is looser: 5 stays, so that 50 can be typed digit by
    // digit, while the negative -3 is raised to 10.
    const CustomMinutesCase cases[] = {
        { "300", 240, "240" },
        { "5", 5, "5" }, // below the minimum, accepted
        { "", -1, "" },
        { "99999999999999999999999", 240, "240" },
        { "-3", 10, "10" },
        { "0", 0, "" },
        { "240", 240, "240" },
    };
    QXTakeABreakCustom field(QStringLiteral("minutes"));
    field.setMinDuration(10);
    field.setMaxDuration(240);
    for (const CustomMinutesCase& c : cases) {
        SCOPED_TRACE(c.typed);
        field.textfield()->setText(QString::fromLatin1(c.typed));
        // Called by hand, because setText() from code does not emit the textEdited signal that
        // typing does.
        field.controlTextDidChange();
        EXPECT_EQ(field.duration(), c.duration);
        EXPECT_EQ(field.textfield()->text(), QString::fromLatin1(c.shownText));
    }

    // Typed into the pane, the length is stored at once.
    auto* breaks = pane<RBPrefTakeABreak>(controller->takeABreakView);
    // The custom choice comes first, since the field is hidden while a preset is selected, as the
    // end of this test shows.
    hub().takeABreakModel()->setWorkDuration(RBPrefTakeABreak::customTag);
    // isHidden() reads the widget's own flag; isVisible() would also depend on the whole window
    // being on screen.
    EXPECT_FALSE(breaks->labelCustomWorkDuration->isHidden());
    QLineEdit* work = breaks->labelCustomWorkDuration->textfield();
    work->clear();
    // Arrives as three edits, 3, 30 and 300. The last one is cut to 240 in the field, the model
    // and the store alike.
    QTest::keyClicks(work, QStringLiteral("300"));
    EXPECT_EQ(hub().takeABreakModel()->customWorkDuration(), 240);
    EXPECT_EQ(store().integerForKey(QStringLiteral("tbCustomWorkDuration")), 240);
    EXPECT_EQ(work->text(), QStringLiteral("240"));
    work->selectAll();
    // With the whole text selected, one Backspace empties the field, and the model then holds -1
    // rather than 0.
    QTest::keyClick(work, Qt::Key_Backspace);
    EXPECT_EQ(hub().takeABreakModel()->customWorkDuration(), -1);

    hub().takeABreakModel()->setWorkDuration(1);
    EXPECT_TRUE(breaks->labelCustomWorkDuration->isHidden()) << "a preset hides the custom field";
}

TEST_F(PanesTest, TakeABreakPaneListsItsChoicesAndPreviewsTheChosenSound)
{
    // Built by hand and given its model last, so that the list of sounds and the player are the
    // test's own once the controls are bound. The result then does not depend on the sounds
    // installed on the machine.
    RBPrefTakeABreak breaks(nullptr);
    QStringList played;
    breaks.setSystemSounds({ "Basso", "Blow", "Bottle", "Frog" });
    breaks.setSoundPlayer([&played](const QString& name) { played << name; });
    breaks.setModel(hub().takeABreakModel());

    // None stands at tag 0 before the four given sounds, which makes five entries. Tag 1 is
    // therefore Basso and tag 3 Bottle.
    EXPECT_EQ(breaks.btnEndWorkSound->itemTitleAtIndex(0), QStringLiteral("None"));
    EXPECT_EQ(breaks.btnEndWorkSound->numberOfItems(), 5);
    breaks.btnEndWorkSound->chooseTag(3);
    breaks.btnEndBreakSound->chooseTag(1);
    breaks.btnEndWorkSound->chooseTag(0);
    // Gives a delayed preview the chance to arrive, including an unwanted one for None.
    QCoreApplication::processEvents();
    EXPECT_EQ(played, QStringList({ "Bottle", "Basso" }))
        << "the third sound, the first, and None plays nothing";
    EXPECT_EQ(hub().takeABreakModel()->endWorkSound(), 0);

    // Entries are found by their data, not by their row. Tag 8 sits in row 9, because rows 0 to 7
    // hold the categories and row 8 the separator.
    QComboBox* quotes = breaks.btnQuotesStyle->comboBox();
    EXPECT_EQ(quotes->itemData(quotes->findData(8)).toLongLong(), 8);
    EXPECT_EQ(quotes->itemText(quotes->findData(8)), QStringLiteral("Random"));
    EXPECT_EQ(quotes->itemText(quotes->findData(9)), QStringLiteral("Custom"));
    EXPECT_EQ(quotes->findData(8), 9) << "after the eight categories and a separator";
    QComboBox* work = breaks.btnWorkDuration->comboBox();
    EXPECT_EQ(work->itemText(work->findData(10)), QStringLiteral("Custom"));

    // This switch governs the long-break controls. Two of them are checked while it is off and two
    // others while it is on.
    hub().takeABreakModel()->setIsPomodoroStyleUsed(0);
    EXPECT_FALSE(breaks.btnLongBreakAfter->isEnabled());
    EXPECT_FALSE(breaks.labelLongBreakDuration->isEnabled());
    hub().takeABreakModel()->setIsPomodoroStyleUsed(1);
    EXPECT_TRUE(breaks.btnLongBreakStyle->isEnabled());
    EXPECT_TRUE(breaks.labelLongBreakAfter->isEnabled());
}

// A state of the calendar store, the user's answers, and what one click on the events switch must
// lead to.
struct AccessCase {
    const char* name;
    // As the rows use it: 0 is undecided, 1 granted, 2 denied and 3 restricted.
    int authorization; // of the calendar store before the click
    // What the fake source answers if access is requested.
    bool grant;
    // Measured as a change of the source's status, not as a count of requests. A second refusal
    // leaves the status at 2, so that row has false here although the alert was answered with yes.
    bool asks;
    qint64 eventsAfter;
    bool alert;
    bool askAgain = false; // the answer to the access-denied alert
};

// Each row gets a fresh fake source and a pane of its own. In the first row the status is 0, the
// click leads to a request, the grant changes the status, the model goes to 1 and the list
// appears. In the plain denied row the status stays 2, the alert comes up once, and both model and
// switch end at off.
TEST_F(PanesTest, TheEventsSwitchAsksForCalendarAccessOnlyWhenUndecided)
{
    const AccessCase cases[] = {
        { "undecided, granted", 0, true, true, 1, false },
        { "undecided, refused", 0, false, true, 0, false },
        { "denied", 2, false, false, 0, true },
        { "denied, asked again and granted", 2, true, true, 1, true, true },
        { "denied, asked again and refused again", 2, false, false, 0, true, true },
        { "restricted backs off", 3, false, false, 0, false },
        { "granted", 1, false, false, 1, false },
    };
    QXEventKit* kit = QXEventKit::sharedInstance();
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<QXFakeEventSource>();
        // Keeps the source within reach after setSource() has taken ownership. It is used only
        // within this pass, before the next source takes its place.
        QXFakeEventSource* fake = source.get();
        fake->status = c.authorization;
        fake->grantOnRequest = c.grant;
        QXEventSource::Calendar home;
        home.identifier = QStringLiteral("c1");
        home.title = QStringLiteral("Home");
        home.color = QColor(0x33, 0x66, 0xcc);
        home.sourceIdentifier = QStringLiteral("local");
        home.sourceTitle = QStringLiteral("On this computer");
        fake->calendarList = { home };
        kit->setSource(std::move(source));
        // Turned off before the pane is bound, so that the click below switches events on whatever
        // the previous row left.
        hub().calendarModel()->setShowCalendarEvents(0);

        RBPrefCalendar calendar;
        int alerts = 0;
        // Takes the place of a real alert, which would wait for someone to answer it. Returning
        // true means the user wants to be asked for access again.
        calendar.setDeniedAlertPresenter([&alerts, &c] {
            ++alerts;
            return c.askAgain;
        });
        calendar.setModel(hub().calendarModel());
        // Lets pending work from the new source and the binding finish, so that the click starts
        // from the status of this row.
        QCoreApplication::processEvents();
        ASSERT_EQ(calendar.isCalendarAuthorized(), c.authorization);

        calendar.btnShowCalendarEvents->click();
        // The answer to a request may come after click() has returned, hence the wait. Its result
        // is not used, as the same condition is checked below. Where events stay off the condition
        // may hold at once, so the events processed next give a late, wrong change time to show.
        zvtest::waitUntil([&] { return calendar.isCalendarListShown() == (c.eventsAfter != 0); }, 500);
        QCoreApplication::processEvents();
        EXPECT_EQ(fake->status != c.authorization, c.asks);
        EXPECT_EQ(hub().calendarModel()->showCalendarEvents(), c.eventsAfter);
        EXPECT_EQ(calendar.btnShowCalendarEvents->isChecked(), c.eventsAfter != 0);
        EXPECT_EQ(calendar.isCalendarListShown(), c.eventsAfter != 0);
        // No empty outline (nor its caption) stands in the pane while events are off.
        const auto partsShown = [&calendar] {
            // isVisibleTo() tells whether a part would be seen if the pane were, which works
            // although the pane is never shown. The caption is recognised as the label whose buddy
            // is the outline, so 2 means outline and caption, and 0 means neither.
            int shown = calendar.calendarOutlineView->isVisibleTo(&calendar) ? 1 : 0;
            for (QLabel* label : calendar.findChildren<QLabel*>())
                if (label->buddy() == calendar.calendarOutlineView && label->isVisibleTo(&calendar))
                    ++shown;
            return shown;
        };
        EXPECT_EQ(partsShown(), c.eventsAfter != 0 ? 2 : 0);
        EXPECT_EQ(alerts, c.alert ? 1 : 0);
        if (c.eventsAfter) {
            EXPECT_TRUE(calendar.calendarOutlineView->isEnabled());
            EXPECT_GT(calendar.calendarOutlineView->topLevelItemCount(), 0)
                << "the user's calendars are listed";
            // Turning events off hides the list and empties it.
            calendar.btnShowCalendarEvents->click();
            zvtest::waitUntil([&] { return !calendar.isCalendarListShown(); }, 500);
            EXPECT_EQ(hub().calendarModel()->showCalendarEvents(), 0);
            EXPECT_EQ(calendar.calendarOutlineView->topLevelItemCount(), 0);
            EXPECT_EQ(partsShown(), 0);
        }
    }
    // Puts an unprepared source in place, so the Home calendar and the last row's status do not
    // reach later tests.
    kit->setSource(std::make_unique<QXFakeEventSource>());
}

// Checks three things in turn: the custom format controls follow the digital or analog kind,
// typing reaches the store key by key, and the help opens on the side that suits the layout
// direction.
TEST_F(PanesTest, TimeFormatPaneFollowsTheKindOfClockAndStoresTheCustomFormatAsTyped)
{
    auto* timeFormat = pane<RBPrefTimeFormat>(controller->clockView);
    RBPrefTimeFormatModel* model = hub().clockModel();
    // Analog comes first, so that the click on the digital button is a real change whatever kind
    // was set before.
    model->setDigitalAnalogTimeSettingAnalog(1);
    EXPECT_FALSE(timeFormat->customFormatDateField->isEnabled());
    EXPECT_FALSE(timeFormat->customFormatDateHelpButton->isEnabled());
    EXPECT_FALSE(timeFormat->btnCustomFormatDate->isEnabled());
    timeFormat->btnDigitalAnalogTimeSettingDigital->click();
    EXPECT_EQ(model->digitalAnalogTimeSettingDigital(), 1);
    EXPECT_TRUE(timeFormat->customFormatDateField->isEnabled());
    EXPECT_TRUE(timeFormat->btnCustomFormatDate->isEnabled());

    model->setCustomFormatDate(1);
    timeFormat->customFormatDateField->clear();
    QTest::keyClicks(timeFormat->customFormatDateField, QStringLiteral("EEE"));
    EXPECT_EQ(store().stringForKey(QStringLiteral("zvCustomFormatDateString")), QStringLiteral("EEE"));
    QTest::keyClick(timeFormat->customFormatDateField, Qt::Key_Backspace);
    EXPECT_EQ(model->customFormatDateString(), QStringLiteral("EE")) << "every keystroke is stored";

    // Puts the pane in a shown window of its own, so that the button has a place on the screen
    // against which the help can be measured.
    QWidget host;
    timeFormat->setParent(&host);
    host.show();
    for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        timeFormat->setLayoutDirection(direction);
        timeFormat->togglePopOverCustomHelp();
        ASSERT_TRUE(timeFormat->isHelpShown());
        QWidget* help = nullptr;
        // The help is searched for among the top-level windows. Qt::Popup consists of several
        // bits, one of them shared with plain windows, so the masked flags are compared with the
        // full value; a test for nonzero would accept an ordinary window too.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowFlags() & Qt::Popup) == Qt::Popup)
                help = w;
        ASSERT_NE(help, nullptr);
        // Both positions are global. From left to right the help must start beyond the button's
        // left edge. From right to left it must end there at the latest: with the button at 400, a
        // help 300 wide may start at 100 but not at 101.
        const int buttonX = timeFormat->customFormatDateHelpButton->mapToGlobal(QPoint(0, 0)).x();
        if (direction == Qt::LeftToRight)
            EXPECT_GT(help->x(), buttonX) << "opens on the trailing side";
        else
            EXPECT_LT(help->x() + help->width(), buttonX + 1);
        // Also needed for the next pass, whose first toggle would otherwise close the help instead
        // of opening it.
        timeFormat->togglePopOverCustomHelp();
        EXPECT_FALSE(timeFormat->isHelpShown()) << "a second click closes it";
    }
    // As a child of host the pane would be deleted when host goes out of scope. It is detached
    // first, then the controller's pointer is cleared, and only then is the pane deleted, so that
    // nobody else still holds it.
    timeFormat->setParent(nullptr);
    controller->clockView = nullptr;
    delete timeFormat;
}

// A copy format is stored as a list with a single element, which is itself the list of tokens. The
// two tokens here therefore give an outer size of 1. The second half goes the other way: the model
// receives a nested list and the field shows the inner one.
TEST_F(PanesTest, CopyFormatsAreStoredAsOneTokenListEach)
{
    auto* timeFormat = pane<RBPrefTimeFormat>(controller->clockView);
    RBPrefExportFormat* formats = timeFormat->exportFormatView;
    const QVariantList tokens = { QStringLiteral("at "), QStringLiteral("com.token.hour") };
    formats->tokenTextFieldTimeStamp->setTokens(tokens);
    formats->saveChangesFor(formats->tokenTextFieldTimeStamp);
    const QVariantList stored = store().arrayForKey(QStringLiteral("zvTimeStampCopyFormat"));
    ASSERT_EQ(stored.size(), 1);
    // Compared with tokenstosave() and not with the list put in, as the form for saving is the
    // field's own affair.
    EXPECT_EQ(stored.first().toList(), formats->tokenTextFieldTimeStamp->tokenstosave());

    // The inner list is wrapped in a QVariant explicitly; with bare braces the outer list could be
    // taken for a copy of the inner one, and a level would be lost.
    hub().clockModel()->setTokenArraysMeetingPlanner({ QVariant(QVariantList { QStringLiteral("x") }) });
    EXPECT_EQ(formats->tokenTextFieldMeetingPlanner->tokens(), QVariantList({ QStringLiteral("x") }));
    formats->saveChangesFor(formats->tokenTextFieldMeetingPlanner);
    EXPECT_EQ(store().arrayForKey(QStringLiteral("zvCopyPasteFormats")).size(), 1);
}

TEST_F(PanesTest, AppearancePaneLabelsTheBottomSlotsAndFollowsTheWindowColour)
{
    auto* appearance = pane<RBPrefAppearance>(controller->worldClockView);
    RBPrefAppearanceModel* model = hub().worldClockModel();
    // Tag 6 is the zone whose abbreviations appear in the label below as CET/CEST. Label index 2
    // belongs to the bottom left slot.
    model->setTimeZoneForLeftComplication(6);
    model->setBottomLeftComplicationIdentifier(QStringLiteral("com.complication.timezoneoffset"));
    EXPECT_EQ(appearance->slotLabelText(2), QStringLiteral("Time Zone offset (CET/CEST)"));
    EXPECT_TRUE(appearance->btnTimeZoneForLeftComplication->isEnabled());
    // The preview shows a new zone at once, not at the next minute.
    controller->setTabPosition(2);
    controller->window()->show();
    // Searches the container anew on each call, so no pointer is kept to a preview that may have
    // been replaced. Without a preview it returns a readable text, which then appears in the
    // failure message.
    auto previewOffset = [&] {
        const auto found = appearance->unitClockContainer->findChildren<ZVComplicationTimeZoneOffset*>();
        return found.isEmpty() ? QStringLiteral("(no preview)") : found.constFirst()->qxStringValue();
    };
    ASSERT_TRUE(zvtest::waitUntil([&] { return previewOffset().startsWith(QStringLiteral("CET")); }))
        << previewOffset().toStdString();
    appearance->btnTimeZoneForLeftComplication->chooseTag(1);
    const QString chosen = appearance->btnTimeZoneForLeftComplication->comboBox()->currentText();
    // Takes the part before the first slash, so CET/CEST gives CET; a name without a slash is used
    // whole.
    EXPECT_TRUE(previewOffset().startsWith(chosen.section(QLatin1Char('/'), 0, 0)))
        << previewOffset().toStdString() << " for " << chosen.toStdString();
    model->setBottomLeftComplicationIdentifier(QStringLiteral("com.complication.country"));
    EXPECT_EQ(appearance->slotLabelText(2), QStringLiteral("Country"));

    // A slot's pop-up stores the chosen complication.
    appearance->complicationPopUps[0]->chooseTag(
        RBPrefAppearance::complicationIdentifiers().indexOf(QStringLiteral("com.complication.sunrise")));
    // The pop-up works with the index in complicationIdentifiers(), while the model keeps the
    // identifier itself.
    EXPECT_EQ(model->topLeftComplicationIdentifier(), QStringLiteral("com.complication.sunrise"));

    // The swatches are disabled while the menu bar decides the colour, so this is turned off
    // before they are clicked.
    model->setWindowColorAsMenubar(0);
    model->setWindowColor(2);
    for (int color = 0; color < 4; ++color)
        EXPECT_EQ(appearance->windowColorButtons[color]->state(), color == 2 ? 1 : 0) << color;
    appearance->windowColorButtons[0]->performClick();
    EXPECT_EQ(model->windowColor(), 0);
    EXPECT_EQ(appearance->windowColorButtons[2]->state(), 0);
    // Set on the pane directly. The swatches stand for 0 to 3, so 7 matches none of them.
    appearance->setWindowColor(7);
    for (int color = 0; color < 4; ++color)
        EXPECT_EQ(appearance->windowColorButtons[color]->state(), 0)
            << "an unknown colour turns every swatch off";
    model->setWindowColorAsMenubar(1);
    EXPECT_FALSE(appearance->windowColorButtons[0]->isEnabled()) << "the menu bar decides the colour";
    model->setWindowColorAsMenubar(0);
}

// A recorded hot key has to arrive in three places: the recorder, the store and the registrar.
// Recording, clearing and restoring settings are each checked against them.
TEST_F(PanesTest, GeneralPaneEnablesWorkspacesForADetachedWindowAndRecordsTheHotKey)
{
    auto* general = pane<RBPrefGeneral>(controller->generalView);
    hub().generalModel()->setDetachWindowMode(0);
    EXPECT_FALSE(general->buttonVisibleInAllSpace->isEnabled());
    general->buttonDetachWindow->chooseTag(2);
    EXPECT_EQ(hub().generalModel()->detachWindowMode(), 2);
    EXPECT_TRUE(general->buttonVisibleInAllSpace->isEnabled());
    general->buttonDetachWindow->chooseTag(0);

    // Collects what would be registered, in order, so last() is the current state and an empty map
    // means that the key was released.
    QList<QVariantMap> registered;
    JTWShortcutsRecorder::setRegistrar(
        [&registered](const QString&, const QVariantMap& combination) { registered << combination; });
    platform::ShortcutRecorder* recorder = general->shortcutsRecorder;
    recorder->startRecording();
    QTest::keyClick(recorder, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    const QVariantMap stored = store().dicoForKey(QStringLiteral("hotKeyCombined"));
    EXPECT_TRUE(JTWShortcutsRecorder::isSet(stored));
    ASSERT_FALSE(registered.isEmpty());
    EXPECT_EQ(registered.last(), stored) << "registered at once";

    recorder->startRecording();
    QTest::keyClick(recorder, Qt::Key_Backspace);
    EXPECT_FALSE(store().isKeyPresentLocally(QStringLiteral("hotKeyCombined"))) << "clearing removes the key";
    EXPECT_TRUE(registered.last().isEmpty()) << "and releases the global key";

    // Restored settings without a hot key: the pane neither shows nor grabs the old one again.
    const QVariantMap emptied { { "hotKeyCombined", QVariantMap { { "characters", "" } } } };
    // Each pass records a key first, so there is something to lose. The first dictionary carries a
    // hot key with empty characters, the second has none and only sets a colour; both must leave
    // the recorder, the registrar and the store without one.
    for (const QVariantMap& restored : { emptied, QVariantMap { { "zvWindowColor", 1 } } }) {
        SCOPED_TRACE(restored.contains("hotKeyCombined") ? "an empty hot key" : "no hot key");
        recorder->startRecording();
        QTest::keyClick(recorder, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_TRUE(JTWShortcutsRecorder::isSet(recorder->value()));
        store().restorePreferencesWithDictionary(restored);
        EXPECT_FALSE(JTWShortcutsRecorder::isSet(recorder->value()));
        EXPECT_TRUE(registered.last().isEmpty());
        EXPECT_FALSE(JTWShortcutsRecorder::isSet(store().dicoForKey(QStringLiteral("hotKeyCombined"))));
    }
    // The registrar's lambda refers to the local list, so it must not stay installed after the
    // test returns.
    JTWShortcutsRecorder::setRegistrar(nullptr);
}

TEST_F(PanesTest, AccessibilityAndWidgetPanesEnableWhatTheirSwitchesAllow)
{
    auto* accessibility = pane<RBPrefAccessibility>(controller->accessibilityView);
    hub().accessibilityModel()->setMenuBarUseSystemSize(0);
    EXPECT_TRUE(accessibility->sliderDynamicMenubar->isEnabled());
    // The first click hands the size to the system and disables the slider; the second one below
    // takes it back.
    accessibility->btnMenuBarUseSystemSize->click();
    EXPECT_EQ(hub().accessibilityModel()->menuBarUseSystemSize(), 1);
    EXPECT_FALSE(accessibility->sliderDynamicMenubar->isEnabled());
    accessibility->btnMenuBarUseSystemSize->click();

    // A known start away from the slider's maximum, so that moving to the maximum must change the
    // category.
    hub().accessibilityModel()->setGeneralInterfaceFontDynamicType(
        QStringLiteral("NSCTContentSizeCategoryL"));
    accessibility->sliderDynamicGeneralInterface->applyPositionForTesting(
        accessibility->sliderDynamicGeneralInterface->slider()->maximum());
    EXPECT_NE(hub().accessibilityModel()->generalInterfaceFontDynamicType(),
        QStringLiteral("NSCTContentSizeCategoryL"))
        << "moving the slider stores its category at once";
    EXPECT_EQ(store().stringForKey(QStringLiteral("zvGeneralInterfaceFontDynamicType")),
        hub().accessibilityModel()->generalInterfaceFontDynamicType());
    // Put back because the model is shared with the other tests.
    hub().accessibilityModel()->setGeneralInterfaceFontDynamicType(
        QStringLiteral("NSCTContentSizeCategoryL"));

    auto* widget = pane<RBPrefWidget>(controller->widgetView);
    // Off first, so that both calendar views are seen disabled before the click enables them.
    hub().widgetModel()->setShowCalendar(0);
    EXPECT_FALSE(widget->btnCalendarWeekView->isEnabled());
    EXPECT_FALSE(widget->btnCalendarMonthView->isEnabled());
    widget->btnShowCalendar->click();
    EXPECT_TRUE(widget->btnCalendarMonthView->isEnabled());
}

} // namespace

// However a modal dialog ends, the window the keyboard was in is active again and the control
// that had the focus has it back.
TEST(RBPrefExec, GivesTheKeyboardBackWhereItWas)
{
    // The focus starts in the second field and is moved to the first while the dialog runs.
    // Finding it in the second again shows that it was restored and not merely left alone.
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    second->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    QWidget other;
    QDialog dialog(&window);
    bool leftBadly = false;
    // rbPrefExec() returns only when the dialog ends, so the disturbance is left to a timer that
    // fires in the dialog's own event loop.
    QTimer::singleShot(100, &dialog, [&] {
        // What a dialog that ends badly leaves: another window active, the focus elsewhere.
        other.show();
        other.activateWindow();
        // Only noted here and asserted after the dialog. A failing ASSERT at this point would
        // leave the lambda before reject(), and the dialog would never end.
        leftBadly = QTest::qWaitForWindowActive(&other);
        first->setFocus();
        dialog.reject();
    });
    rbPrefExec(dialog);
    ASSERT_TRUE(leftBadly);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(second->hasFocus());
}

// In the Time Format sheet the first Escape, typed in a copy format, closes the sheet.
TEST_F(PanesTest, EscapeInACopyFormatClosesTheSheet)
{
    auto* timeFormat = pane<RBPrefTimeFormat>(controller->clockView);
    timeFormat->actionOpenDateTimeAdvanced();
    RBPrefAdvancedPanel* sheet = timeFormat->advancedPanel;
    // A widget has the keyboard focus only in an active window, so the sheet must be on screen and
    // active before the field is given the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QXTokenTextField* field = timeFormat->exportFormatView->tokenTextFieldTimeStamp;
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
}

// A dialog of the Settings blocks its own window alone: another window of the program (a break's
// shield) still takes clicks while it runs.
TEST(RBPrefExec, OtherWindowsStayUsableWhileADialogRuns)
{
    // The dialog's parent is owner, while the button is a window without a parent and so lies
    // outside the window that is blocked.
    QWidget owner;
    owner.show();
    QPushButton other(QStringLiteral("Cancel"));
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    bool clicked = false;
    QObject::connect(&other, &QPushButton::clicked, [&clicked] { clicked = true; });
    QDialog dialog(&owner);
    // Fires while rbPrefExec() is running. The dialog is rejected whether or not the click got
    // through, so a blocked click fails the test instead of hanging it.
    QTimer::singleShot(200, &dialog, [&] {
        // Through the window, as the desktop delivers a click: a blocked window drops it.
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
        dialog.reject();
    });
    rbPrefExec(dialog);
    EXPECT_TRUE(clicked);
}
