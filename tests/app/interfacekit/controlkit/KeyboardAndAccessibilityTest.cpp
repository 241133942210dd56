/*
 * Checks that controls can be used without a mouse or sight of the screen. One test asks Qt's
 * accessibility layer for the role and name of each placed control; the other shows a host, gives
 * the first control the focus and follows the Tab key round the whole window. Pickers are set up
 * with initControl and released with removeControl before their host goes.
 */
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/controls/QXSegmentedControl.h"
#include "app/interfacekit/menus/QXToolBar.h"
#include "app/interfacekit/pickers/QXDatePicker.h"
#include "app/interfacekit/tokens/QXTokenTextField.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"
#include "tests/app/interfacekit/controlkit/ControlTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace controlkit;

namespace {

struct KeyboardAndAccessibilityTest : InterfaceKitFixture { };

TEST_F(KeyboardAndAccessibilityTest, ControlsPresentTheirRolesAndNames)
{
    Host host(QSizeF(400, 200));
    auto* button = host.place(new QXButton, 0, 0, 80, 24);
    button->setTitle("Done");
    button->initControl();
    auto* box = host.place(new QXButtonCheckBox, 0, 30, 120, 22);
    box->setTitle("Bold");
    box->initControl();
    auto* days = host.place(new QXSegmentedControl(7), 0, 60, 300, 24);
    auto* bar = host.place(new QXToolBar, 0, 90, 300, 50);
    auto* field = host.place(new QXTokenTextField, 0, 150, 300, 24);
    field->setAccessibleName("Time stamp format");
    auto* picker = host.place(new QXDatePicker, 310, 0, 90, 24);
    picker->initControl();
    // Names come from different places: the button and check box give their titles, the field the
    // name set above, and the segmented control and picker names that this test never sets.
    const QList<std::tuple<QWidget*, QAccessible::Role, QString>> rows = {
        { button, QAccessible::Button, "Done" },
        { box, QAccessible::CheckBox, "Bold" },
        { days, QAccessible::Grouping, "week days" },
        { bar, QAccessible::ToolBar, "" },
        { field, QAccessible::EditableText, "Time stamp format" },
        { picker, QAccessible::SpinBox, "Date" },
    };
    for (const auto& [widget, role, name] : rows) {
        SCOPED_TRACE(widget->metaObject()->className());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), role);
        // An empty name in the table means that only the role is checked, as for the tool bar.
        if (!name.isEmpty()) {
            EXPECT_EQ(accessible->text(QAccessible::Name), name);
        }
    }
    picker->removeControl();
}

TEST_F(KeyboardAndAccessibilityTest, TabReachesEveryControlInTurn)
{
    Host host(QSizeF(400, 120));
    auto* button = host.place(new QXButton, 0, 0, 80, 24);
    button->initControl();
    auto* days = host.place(new QXSegmentedControl(7), 0, 30, 300, 24);
    auto* field = host.place(new QXTokenTextField, 0, 60, 300, 24);
    field->awakeFromNib();
    auto* picker = host.place(new QXDatePicker, 0, 90, 120, 24);
    picker->initControl();
    host.image(); // shown and laid out
    // A widget has the keyboard focus only while its window is active, so activation is waited for
    // before the focus is set.
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(zvtest::waitUntil([&] { return host.isActiveWindow(); }));
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(zvtest::waitUntil([&] { return button->hasFocus(); }));
    // The button already has the focus, so the walk starts at the control after it and ends by
    // wrapping round to it. The segmented control and the token field each count as one stop.
    const QList<QWidget*> order = { days, field, picker, button };
    for (QWidget* next : order) {
        // The key goes to whichever widget has the focus now, so each press carries on from where
        // the last one landed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
    // The drop view over the field never takes the focus.
    EXPECT_EQ(field->dropView()->focusPolicy(), Qt::NoFocus);
    picker->removeControl();
}

} // namespace
