/*
 * Sends synthetic key events to the recorder and follows them to the dictionary it reports through
 * recordingEnded and keeps as its value. The tests cover recording, cancelling and clearing, the
 * same path driven through the accessibility interface, and the static conversion from a Qt key
 * and modifiers to a dictionary.
 */
#include "platform/ui/hotkey/ShortcutRecorder.h"
#include "platform/core/AccessibilityAnnouncer.h"
#include "platform/ui/hotkey/KeyTable.h"

#include <QAccessible>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace KT = platform::KeyTable;

TEST(ShortcutRecorderTest, RecordsThePortableDictionary)
{
    platform::ShortcutRecorder recorder;
    recorder.show();
    QList<QVariantMap> ended;
    QObject::connect(&recorder, &platform::ShortcutRecorder::recordingEnded,
        [&](const QVariantMap& value) { ended << value; });

    recorder.startRecording();
    QTest::keyClick(&recorder, Qt::Key_K); // no modifier: not allowed, still recording
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_TRUE(ended.isEmpty());
    QTest::keyClick(&recorder, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(ended.size(), 1);
    const QVariantMap value = ended.last();
    EXPECT_EQ(value.value("keyCode").toUInt(), 40u);
    // Qt's Control is stored as Command, so Ctrl+Shift+K becomes key code 40 with the Command and
    // Shift masks.
    EXPECT_EQ(value.value("modifierFlags").toUInt(), KT::commandMask | KT::shiftMask);
    EXPECT_EQ(value.value("charactersIgnoringModifiers").toString(), QStringLiteral("k"));
    EXPECT_FALSE(value.value("characters").toString().isEmpty());
    EXPECT_FALSE(recorder.isRecording());

    // Escape cancels and keeps the value; Backspace alone clears it.
    recorder.startRecording();
    QTest::keyClick(&recorder, Qt::Key_Escape);
    EXPECT_EQ(recorder.value(), value);
    // Cancelling sends no signal, so the count stays at one, whereas clearing below is reported as
    // an empty dictionary.
    EXPECT_EQ(ended.size(), 1);
    recorder.startRecording();
    QTest::keyClick(&recorder, Qt::Key_Backspace);
    ASSERT_EQ(ended.size(), 2);
    EXPECT_TRUE(ended.last().isEmpty());
}

// To a screen reader the recorder is a button that starts recording when pressed, and tells what
// it shows: that it waits for a combination, then the combination recorded.
TEST(ShortcutRecorderTest, AScreenReaderPressesItAndHearsWhatItShows)
{
    QStringList heard;
    platform::AccessibilityAnnouncer::setSink([&](const QString& text, int) { heard << text; });
    // The sink is global and refers to the local list, so it must be removed on every way out,
    // including a failed ASSERT. Being declared after the list, the guard runs before the list is
    // destroyed.
    const auto restore = qScopeGuard([] { platform::AccessibilityAnnouncer::setSink({}); });
    platform::ShortcutRecorder recorder;
    recorder.show();
    recorder.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&recorder));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&recorder);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Button);
    ASSERT_NE(read->actionInterface(), nullptr);
    // Recording starts through the accessible press action here, not through startRecording(), as
    // assistive software would do it.
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(read->text(QAccessible::Description), recorder.displayText());
    QTest::keyClick(&recorder, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(read->text(QAccessible::Description), recorder.displayText());
    EXPECT_NE(recorder.displayText(), heard.value(0));
    // Exactly two announcements are expected. The wording of the first is left open, except that
    // it must differ from the recorded combination; had nothing been heard, value(0) would be
    // empty and the two-entry list would not match.
    EXPECT_EQ(heard, (QStringList { heard.value(0), recorder.displayText() })) << heard.join("|").toStdString();
}

TEST(ShortcutRecorderTest, DictionaryForKeyPressFollowsTheTable)
{
    // Meta becomes Control, Alt becomes Option and Control becomes Command. F5 is recordable with
    // a modifier but not alone, and the media key not even with one. Shift with the right brace
    // gives code 30 and keeps the Shift flag.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int keyCode; // -1: not recordable
        quint32 flags;
    } cases[] = {
        { Qt::Key_Space, Qt::MetaModifier | Qt::AltModifier, 49, KT::controlMask | KT::optionMask },
        { Qt::Key_F5, Qt::ControlModifier, 96, KT::commandMask },
        { Qt::Key_BraceRight, Qt::ShiftModifier | Qt::ControlModifier, 30, KT::shiftMask | KT::commandMask },
        { Qt::Key_F5, Qt::NoModifier, -1, 0 },
        { Qt::Key_MediaPlay, Qt::ControlModifier, -1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QVariantMap value
            = platform::ShortcutRecorder::dictionaryForKeyPress(c.key, c.modifiers, QString());
        // An unrecordable press gives an empty dictionary, which has no entries for the checks
        // below to read.
        if (c.keyCode < 0) {
            EXPECT_TRUE(value.isEmpty());
            continue;
        }
        EXPECT_EQ(value.value("keyCode").toInt(), c.keyCode);
        EXPECT_EQ(value.value("modifierFlags").toUInt(), c.flags);
        // The press was passed with empty text, so these characters must come from the key and not
        // from that argument.
        EXPECT_FALSE(value.value("characters").toString().isEmpty());
    }
}

} // namespace
