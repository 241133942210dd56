/*
 * Feeds an outline controller three calendar groups and a list of hidden ids, then reads the
 * result back from the cell widgets it placed in a QTreeWidget. Group boxes have three states,
 * derived from the calendars below them. Real mouse and key events go to the boxes, and a signal
 * spy sees what the controller reports. The last case draws a check box on its own and samples its
 * pixels.
 */
#include "app/calendar/QXCheckButtonCalendar.h"
#include "app/calendar/ZVOutlineViewController.h"
#include "app/calendar/ZVTableCalendarsCellView.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each calendar gets the same colour, so the records differ only in id and title.
CalendarItemRecord record(const QString& id, const QString& title)
{
    return { { "identifier", id }, { "title", title }, { "color", QVariantList { 0.0, 1.0, 1.0, 1.0 } } };
}

// Compared character by character, "Account 10" sorts before "Account 2", so the expected order
// needs a comparison that reads the numbers. Two groups share a title but not an id, which shows
// that groups are kept apart by id.
CalendarGroups groups()
{
    return {
        { "src-10", { "src-10", "Account 10", { record("x1", "Birthdays") } } },
        { "src-2", { "src-2", "Account 2", { record("a1", "Home"), record("a2", "Work") } } },
        { "src-2b", { "src-2b", "Account 2", { record("b1", "Shared") } } },
    };
}

// Gives null when the item has no widget or one of another type. The cases use the result
// unchecked, so the controller must have filled the tree first.
ZVTableCalendarsCellView* cell(QTreeWidget& outline, QTreeWidgetItem* item)
{
    return qobject_cast<ZVTableCalendarsCellView*>(outline.itemWidget(item, 0));
}

TEST(CalendarOutline, ShowsGroupsInTitleOrderWithTriStateBoxes)
{
    QTreeWidget outline;
    ZVOutlineViewController controller;
    controller.setOutlineViewCalendars(&outline);
    controller.setDictionaryForOutlineViewCalendars(groups());
    // Hiding a2 leaves a1 shown, so src-2 is mixed (-1). src-2b has nothing hidden (1), and src-10
    // loses its only calendar (0).
    controller.setUnselectedItems({ "a2", "x1" });

    ASSERT_EQ(outline.topLevelItemCount(), 3);
    QStringList order;
    QList<int> states;
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* group = outline.topLevelItem(i);
        EXPECT_TRUE(group->isExpanded());
        order.append(cell(outline, group)->calIdentifier());
        states.append(cell(outline, group)->checkbox()->checkBoxState());
    }
    EXPECT_EQ(order, QStringList({ "src-2", "src-2b", "src-10" })) << "2 before 10; one title, two groups";
    EXPECT_EQ(states, QList<int>({ -1, 1, 0 }));
    QTreeWidgetItem* home = outline.topLevelItem(0)->child(0);
    EXPECT_EQ(cell(outline, home)->textField()->text(), "Home");
    EXPECT_EQ(cell(outline, home)->checkbox()->checkBoxState(), 1);
    EXPECT_EQ(cell(outline, outline.topLevelItem(0)->child(1))->checkbox()->checkBoxState(), 0);
    EXPECT_EQ(outline.selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_FALSE(outline.rootIsDecorated());
}

TEST(CalendarOutline, ClicksAndKeysTellTheChangeAndTheKitAppliesIt)
{
    QTreeWidget outline;
    ZVOutlineViewController controller;
    controller.setOutlineViewCalendars(&outline);
    controller.setDictionaryForOutlineViewCalendars(groups());
    controller.setUnselectedItems({ "a2" });
    outline.show();
    // Attached after the set-up, so only the input below can add to the count.
    QSignalSpy spy(&controller, &ZVOutlineViewController::changeItemState);

    // A mixed group goes on: every calendar of it is shown.
    QTest::mouseClick(cell(outline, outline.topLevelItem(0))->checkbox(), Qt::LeftButton);
    // Stops the case on a timeout, because spy.at(0) needs a recorded signal.
    ASSERT_TRUE(zvtest::waitUntil([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toMap(),
        QVariantMap({ { "actionType", "Group" }, { "itemName", "src-2" },
            { "groupType", "includedCalendars" }, { "state", true } }));

    // Space on a ticked calendar hides it.
    QXCheckButtonCalendar* home = cell(outline, outline.topLevelItem(0)->child(0))->checkbox();
    home->setFocus();
    QTest::keyClick(home, Qt::Key_Space);
    ASSERT_TRUE(zvtest::waitUntil([&] { return spy.count() == 2; }));
    EXPECT_EQ(spy.at(1).at(0).toMap().value("itemName"), "a1");
    // a1 was never in the hidden list, so its box is ticked before the key press and the toggle
    // reports false.
    EXPECT_EQ(spy.at(1).at(0).toMap().value("state"), false);
}

TEST(CalendarOutline, BoxWithoutColourDrawsInTheAccentColour)
{
    QXCheckButtonCalendar box;
    box.resize(34, 34);
    box.setCheckBoxState(QXCheckButtonCalendar::onState);
    // The grabbed image is in device pixels, so the sample points are scaled: at a ratio of 2, the
    // point 6, 17 is read at 12, 34.
    const QImage image = box.grab().toImage();
    // The box is filled in its colour beside the white mark.
    const QColor corner
        = image.pixelColor(int(6 * image.devicePixelRatio()), int(17 * image.devicePixelRatio()));
    // hueF runs from 0 to 1, so the tolerance is 18 degrees of the colour circle.
    EXPECT_NEAR(corner.hueF(), box.buttonColor().hueF(), 0.05);
    box.setButtonColor(Qt::red);
    const QImage red = box.grab().toImage();
    EXPECT_GT(red.pixelColor(int(6 * red.devicePixelRatio()), int(17 * red.devicePixelRatio())).red(), 200);
}

} // namespace
