/*
 * Checks the up-next event panel in its compact and large places, and the rule that decides which
 * event links are opened. The fixture serves one made-up all-day event through ZVEventActions and
 * switches calendar access on in the shared calendar model. The panel tests change that model or
 * the view's date, then read heights, slide progress and accessibility state. The link test
 * replaces the opener with one that only records, so no browser or meeting program starts.
 */
#include "app/calendar/ZVCalendarEventComplication.h"
#include "app/calendar/ZVEventActions.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/entrypoints/ZVLinkOpener.h"
#include "app/shell/window/ZVEventPanel.h"
#include "app/shell/window/ZVEventServices.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Kind = ZVMainWindowContainer::Kind;

class EventPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Access is a number in this model: 1 stands for granted here, and the tests set 2 to
        // withdraw it.
        calendar()->setIsCalendarAuthorized(1);
        calendar()->setShowCalendarEvents(1);
        calendar()->setWhatNextOnScheduleComplication(0);
        // The same event is returned whatever day is asked for. It starts at 4e9 seconds, late in
        // 2096, so it does not depend on the day the tests run.
        ZVEventActions::setEventsForDay([](platform::Date) {
            return QVariantList { QVariantMap { { "title", "Design review" }, { "startDate", 4e9 },
                { "endDate", 4e9 + 3600 }, { "allDay", true } } };
        });
    }
    void TearDown() override
    {
        ZVEventActions::setEventsForDay({});
        // The link test's opener holds a reference to a local list, so it has to go before another
        // test could call it.
        ZVLinkOpener::setOpenerForTesting({});
        calendar()->setWhatNextOnScheduleComplication(0);
    }
    static RBPrefCalendarModel* calendar() { return QXPreferencesModel::sharedInstance().calendarModel(); }
};

// Besides the scheme, the link itself has to be usable: a host with a space in it and an empty
// link are refused too. Both the return value and the recorded calls are checked, so a refused
// link must also never reach the opener.
TEST_F(EventPanels, EventLinksOpenOnlyForWebAndMeetingSchemes)
{
    QStringList opened;
    ZVLinkOpener::setOpenerForTesting([&opened](const QUrl& url) {
        opened.append(url.toString());
        return true;
    });
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        { "https://meet.google.com/abc-defg-hij", true },
        { "zoommtg://zoom.us/join?confno=123", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "smb://server/share", false },
        { "https://exa mple.org/", false },
        { "", false },
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the size counts this link alone.
        opened.clear();
        EXPECT_EQ(ZVEventServices::openEventLink(QString::fromLatin1(c.link)), c.opens) << c.link;
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.link;
    }
}

TEST_F(EventPanels, TheCompactPlaceFollowsItsSettingAndTheCalendarAccess)
{
    QWidget window;
    // The window is the panel's parent and deletes it, which is why it is made with new and never
    // deleted here.
    auto& panel = *new ZVEventPanel(Kind::UpNextEvent, false, &window);
    panel.initCustomControl();
    window.show();
    ASSERT_NE(panel.eventView(), nullptr);
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(panel.sizeHint().height(), 0);
    // Made collapsed, it is not read.
    EXPECT_TRUE(panel.isHidden());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&panel)->state().invisible);

    // Switched on, the view slides in over a quarter of a second.
    calendar()->setWhatNextOnScheduleComplication(1);
    // isShown() gives the new state at once, while slideProgress() travels from 0 to 1 behind it.
    // The checks that follow therefore wait for the progress, not for the flag.
    EXPECT_TRUE(panel.isShown());
    EXPECT_LT(panel.slideProgress(), 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return panel.slideProgress() == 1; }, 2000));
    // The panel needs the view's preferred height and at least 8 more for the space around it.
    EXPECT_GE(panel.sizeHint().height(), panel.eventView()->preferredHeight() + 8);
    EXPECT_EQ(panel.eventView()->layoutGeometry().top(), ZVEventPanel::kTopMargin);

    // Access withdrawn: the place collapses whatever the setting said.
    calendar()->setIsCalendarAuthorized(2);
    // The setting is written again after access has gone, to show that switching it on cannot
    // reopen the place.
    calendar()->setWhatNextOnScheduleComplication(1);
    EXPECT_FALSE(panel.isShown());
    ASSERT_TRUE(zvtest::waitUntil([&] { return panel.slideProgress() == 0; }, 2000));
    EXPECT_EQ(panel.height(), 0);
    EXPECT_TRUE(panel.isHidden());
    // Tear-down does not restore the access, so the test does it here.
    calendar()->setIsCalendarAuthorized(1);
    panel.removeCustomControl();
    EXPECT_EQ(panel.eventView(), nullptr);
}

TEST_F(EventPanels, TheLargePlaceIsAGroupThatSaysItsEvent)
{
    QWidget window;
    // The large place does not need the compact place's setting, which SetUp left at 0.
    auto& panel = *new ZVEventPanel(Kind::UpNextEvent, true, &window);
    panel.initCustomControl();
    window.show();
    // Ten minutes into the hour-long event. The forced update builds the text for that moment now,
    // before the height and the names are read.
    panel.eventView()->setDate(4e9 + 600);
    panel.eventView()->forceUpdateComplication();
    EXPECT_GT(panel.sizeHint().height(), 8);
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&panel);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "What's up next");
    // Only the title is fixed here; the wording after it is left open.
    EXPECT_TRUE(group->text(QAccessible::Description).startsWith("Design review, "));
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(panel.eventView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::StaticText);
    // The group and the view inside it must say the same text, so the two cannot drift apart.
    EXPECT_EQ(view->text(QAccessible::Name), group->text(QAccessible::Description));
    EXPECT_FALSE(group->state().invisible);
    EXPECT_FALSE(view->state().invisible);
    panel.removeCustomControl();
}

// Without the calendars nothing is shown, and the large place is not read: neither the group nor
// its view.
TEST_F(EventPanels, TheLargePlaceWithNothingShownIsNotRead)
{
    calendar()->setIsCalendarAuthorized(2);
    // Declared before the window, so access comes back only after the window and its panel are
    // gone, and also if the test returns early.
    const auto restore = qScopeGuard([] { calendar()->setIsCalendarAuthorized(1); });
    QWidget window;
    auto& panel = *new ZVEventPanel(Kind::UpNextEvent, true, &window);
    panel.initCustomControl();
    window.show();
    // Updated by force so that the view has already found nothing to show when its state is read.
    panel.eventView()->forceUpdateComplication();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&panel)->state().invisible);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(panel.eventView())->state().invisible);
    panel.removeCustomControl();
}

} // namespace
