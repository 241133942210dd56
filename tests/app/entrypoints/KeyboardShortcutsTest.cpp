/*
 * Drives the shortcut dispatcher at three levels: key codes with stored modifier bits, Qt key
 * events, and key clicks sent to widgets of a window whose keys are routed to it. A key can be
 * taken without doing anything, so the return value and the effect are checked apart. The fixture
 * listens for notices and watches the shared timer; effect() folds both into one string and clears
 * them, so a check sees only what happened since the last one. Further tests cover the key table's
 * round trips and the copying of planner text.
 */
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/entrypoints/QXKeyboardShortCutSingleton.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/TimerSource.h"
#include "platform/ui/hotkey/KeyTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

namespace {

namespace KT = platform::KeyTable;

// The fixture hears only the names listed here. A notice missing from the list would go unseen,
// and effect() would report an empty string as if the key had done nothing.
const char* const notices[] = { "QXGoToNextMonthNotification", "QXGoToPreviousMonthNotification",
    "QXGoToPreviousQuarterNotification", "QXGoToNextQuarterNotification", "QXGoToNextDayNotification",
    "QXGoToPreviousDayNotification", "QXGoToPreviousWeekNotification", "QXGoToNextWeekNotification",
    "QXShowEventsPanelAtDateNotification", "QXAccessibilityMoveClockAfter",
    "QXAccessibilityMoveClockBefore" };

// Records the notices the dispatcher posts and the planner moves it makes.
class ShortcutsTest : public ::testing::Test {
protected:
    // The timer is shared by the process, so a planned time left over from elsewhere would show up
    // as a "timerN" in the first effect() of the test.
    void SetUp() override
    {
        for (const char* name : notices) {
            platform::NotificationCenter::defaultCenter().addObserver(&m_observer, QString::fromLatin1(name),
                [this](const platform::Notification& n) { m_posted << n.name; });
        }
        QXTimer::sharedTimer().resetDoubleTimeValue();
    }
    void TearDown() override { QXTimer::sharedTimer().resetDoubleTimeValue(); }

    // What one key press did: the notice posted, or the planner move as "timer+N" in steps.
    QString effect()
    {
        // The value is read and then reset, so moves do not add up from one key to the next.
        // Dividing by plannerStep and rounding gives whole steps: a value of two steps back reads
        // "timer-2". Zero counts as no move and adds nothing.
        const double value = QXTimer::sharedTimer().doubleTimeValue();
        QXTimer::sharedTimer().resetDoubleTimeValue();
        QString result = m_posted.join(QLatin1Char(','));
        m_posted.clear();
        if (value != 0)
            result += QStringLiteral("timer%1").arg(qRound(value / QXKeyboardShortCutSingleton::plannerStep));
        return result;
    }

    // As a member it is in place before SetUp touches the shared timer and is removed only after
    // TearDown.
    platform::ScopedFakeTimers m_fake { platform::Date(1718000000) };
    QObject m_observer;
    QStringList m_posted;
};

TEST_F(ShortcutsTest, SevenKeysAreTakenWithEveryModifierAndOnlyListedChordsAct)
{
    constexpr quint32 S = KT::shiftMask, C = KT::controlMask, O = KT::optionMask, M = KT::commandMask;
    // Keyed by key code and the exact set of the four modifiers. A pair that is absent is still
    // taken by the dispatcher but must have no effect, so adding a chord there means adding a row
    // here.
    const std::map<std::pair<quint16, quint32>, QString> table {
        { { 124, 0 }, "QXGoToNextMonthNotification" },
        { { 123, 0 }, "QXGoToPreviousMonthNotification" },
        { { 126, 0 }, "QXGoToPreviousQuarterNotification" },
        { { 125, 0 }, "QXGoToNextQuarterNotification" },
        { { 124, S }, "QXGoToNextDayNotification" },
        { { 123, S }, "QXGoToPreviousDayNotification" },
        { { 126, S }, "QXGoToPreviousWeekNotification" },
        { { 125, S }, "QXGoToNextWeekNotification" },
        { { 124, O }, "timer1" },
        { { 123, O }, "timer-1" },
        { { 124, O | S }, "timer2" },
        { { 123, O | S }, "timer-2" },
        { { 36, S }, "QXShowEventsPanelAtDateNotification" },
        { { 30, C | M }, "QXAccessibilityMoveClockAfter" },
        { { 33, C | M }, "QXAccessibilityMoveClockBefore" },
    };
    auto& shortcuts = QXKeyboardShortCutSingleton::sharedInstance();
    for (quint16 key : { 124, 123, 126, 125, 36, 30, 33 }) {
        // Each of the four low bits stands for one modifier, so 0 to 15 runs through every
        // combination. For example, 5 is 1 + 4, Shift with Option, which on key 124 gives
        // "timer2". Seven keys with 16 combinations make 112 presses, of which the 15 in the table
        // act.
        for (quint32 bits = 0; bits < 16; ++bits) {
            const quint32 modifiers
                = (bits & 1 ? S : 0) | (bits & 2 ? C : 0) | (bits & 4 ? O : 0) | (bits & 8 ? M : 0);
            SCOPED_TRACE(testing::Message() << "key " << key << " modifiers " << std::hex << modifiers);
            // Caps Lock, Function and the keypad flag never change the outcome.
            EXPECT_TRUE(shortcuts.keyDownWithCode(key, modifiers | 0x10000 | 0x800000 | 0x200000));
            const auto it = table.find({ key, modifiers });
            EXPECT_EQ(effect(), it == table.end() ? QString() : it->second);
        }
    }
    // Letters and other keys go their way.
    EXPECT_FALSE(shortcuts.keyDownWithCode(0, 0));
    EXPECT_FALSE(shortcuts.keyDownWithCode(76, 0));
    // Code 40 is the letter K, so even a letter with Command is left for others to handle.
    EXPECT_FALSE(shortcuts.keyDownWithCode(40, M));
    EXPECT_EQ(effect(), QString());
}

TEST_F(ShortcutsTest, QtKeyEventsMapThroughTheKeyTable)
{
    auto& shortcuts = QXKeyboardShortCutSingleton::sharedInstance();
    // Command is Ctrl and Control is Meta: the clock-moving chord is Ctrl+Meta+bracket.
    QKeyEvent chord(QEvent::KeyPress, Qt::Key_BracketRight, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_TRUE(shortcuts.keyDown(chord));
    EXPECT_EQ(effect(), "QXAccessibilityMoveClockAfter");
    // Meta with Alt is Control with Option in stored terms, which is no listed chord for the
    // bracket. The event is taken all the same, so it does not travel on to a control.
    QKeyEvent wrongChord(QEvent::KeyPress, Qt::Key_BracketRight, Qt::MetaModifier | Qt::AltModifier);
    EXPECT_TRUE(shortcuts.keyDown(wrongChord));
    EXPECT_EQ(effect(), QString());
    // The keypad flag that can come with an arrow key must not turn Option-Right into an unlisted
    // chord.
    QKeyEvent altRight(QEvent::KeyPress, Qt::Key_Right, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_TRUE(shortcuts.keyDown(altRight));
    EXPECT_EQ(effect(), "timer1");
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    EXPECT_FALSE(shortcuts.keyDown(letter));
}

// Notes the arrows that reach it.
class KeyRecorder : public QWidget {
public:
    KeyRecorder(QStringList* reached, QWidget* parent)
        : QWidget(parent)
        , m_reached(reached)
    {
    }

protected:
    // The base class is not called, so the event stays accepted and does not go on to the parent
    // window.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Down)
            m_reached->append(QStringLiteral("down"));
    }

private:
    QStringList* m_reached;
};

// The window's shortcuts come before the focused control, so a control that would use the
// arrows for itself (a scroll area) does not hide them; a text field keeps the keys typed into it.
TEST_F(ShortcutsTest, WindowKeysReachTheShortcutsBeforeTheFocusedControlButNotATextField)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QScrollArea(&window);
    list->setWidget(new QWidget);
    // The content is made much taller than the view so that a Down key reaching the scroll area
    // would move it; the scroll bar staying at 0 below then means something.
    list->widget()->resize(600, 2000);
    auto* field = new QLineEdit(&window);
    layout->addWidget(list);
    layout->addWidget(field);
    QXKeyboardShortCutSingleton::routeKeysOfWindow(&window);
    window.show();
    field->setFocus();
    // The field has the focus and keeps all of these. Left, Shift-Right and Shift-Left are listed
    // shortcuts, so a dispatcher that took them would show in effect() as month and day notices.
    QTest::keyClicks(field, QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    EXPECT_EQ(effect(), QString());

    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(effect(), QStringLiteral("QXGoToNextQuarterNotification"));
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    // Sent to the window itself, with no control in between, the key must still reach the
    // shortcuts.
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(effect(), "QXGoToPreviousMonthNotification");
    QTest::keyClick(list, Qt::Key_A); // not a shortcut key: the control has it
    EXPECT_EQ(effect(), QString());

    // A control that names combinations as its own keeps just those.
    QStringList reached;
    auto* row = new KeyRecorder(&reached, &window);
    KT::setOwnCombinations(row, { Qt::AltModifier | Qt::Key_Down });
    row->show();
    // The claimed combination names only Alt, yet the press carries the keypad flag as well, so
    // the match has to ignore that flag. Option-Down is no listed chord and would have no effect
    // either way; it is the recorded "down" that proves the control received it.
    QTest::keyClick(row, Qt::Key_Down, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(reached, QStringList { QStringLiteral("down") });
    EXPECT_EQ(effect(), QString());
    // Plain Down was not claimed, so the shortcuts take it and the control sees nothing more.
    QTest::keyClick(row, Qt::Key_Down);
    EXPECT_EQ(effect(), QStringLiteral("QXGoToNextQuarterNotification"));
    EXPECT_EQ(reached.size(), 1);
}

TEST(KeyTableTest, StoredValuesRoundTripThroughQt)
{
    for (quint16 code = 0; code < 128; ++code) {
        // Codes without a Qt key are skipped. For the rest the way back must give the same code,
        // so no two codes may share a Qt key without the table telling them apart.
        if (const auto key = KT::qtKey(code)) {
            SCOPED_TRACE(code);
            EXPECT_EQ(KT::keyCode(*key), std::optional<quint16>(code));
            EXPECT_NE(KT::x11KeySym(code), 0u);
        }
    }
    for (quint32 flags = 0; flags < 16; ++flags) {
        // Shifting by 17 puts the four flags on bits 17 to 20, the stored modifier bits: 9 becomes
        // 0x120000, Shift with Command. A round trip that lost or swapped one would change the
        // number.
        const quint32 stored = flags << 17;
        EXPECT_EQ(KT::storedModifiers(KT::qtModifiers(stored)), stored);
    }
    EXPECT_EQ(KT::qtModifiers(KT::commandMask), Qt::ControlModifier);
    EXPECT_EQ(KT::qtModifiers(KT::controlMask), Qt::MetaModifier);
    EXPECT_EQ(KT::qtModifiers(KT::optionMask), Qt::AltModifier);
    // A lower-case letter is accepted too, although Qt's own letter keys use the upper-case codes.
    EXPECT_EQ(KT::keyCode('k'), std::optional<quint16>(40));
}

// Copy writes what the planner provides; without a provider nothing is copied.
TEST_F(ShortcutsTest, CopyWritesThePlannerText)
{
    auto& shortcuts = QXKeyboardShortCutSingleton::sharedInstance();
    // The marker text makes an unwanted copy visible: an empty string written without a provider
    // would replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    shortcuts.setCopyTextProvider({});
    EXPECT_FALSE(shortcuts.canCopyFormat());
    shortcuts.actionCopyFormat();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    shortcuts.setCopyTextProvider([] { return QStringLiteral("Tokyo 15:00"); });
    shortcuts.actionCopyFormat();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Tokyo 15:00"));
    // The dispatcher is shared, so the provider is removed for the tests that follow.
    shortcuts.setCopyTextProvider({});
}

} // namespace
