/*
 * Turns key presses into a stored shortcut dictionary, with m_recording deciding what a key means.
 * A click, Space, Return or the accessible press action calls startRecording, and keyPressEvent
 * then takes keys until one is recorded, the value is cleared, Escape cancels or the focus leaves.
 * State changes are followed by shownChanged, which compares the new text with the accessible
 * description to decide on a repaint and an announcement. recordingEnded goes out for a recorded
 * or cleared value, not for Escape, focus loss or setValue.
 */
#include "platform/ui/hotkey/ShortcutRecorder.h"

#include "platform/core/AccessibilityAnnouncer.h"
#include "platform/ui/hotkey/KeyTable.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>

namespace platform {

namespace {

// A button that starts recording when pressed; what it shows (the combination, or that it waits
// for one) is its description.
class RecorderAccessible final : public QAccessibleWidget {
public:
    explicit RecorderAccessible(ShortcutRecorder* recorder)
        : QAccessibleWidget(recorder, QAccessible::Button)
    {
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<ShortcutRecorder*>(widget())->startRecording();
    }
};

QAccessibleInterface* recorderAccessible(const QString&, QObject* object)
{
    // Qt offers the factory objects of other classes too; nullptr for those lets it go on to its
    // other factories.
    if (auto* recorder = qobject_cast<ShortcutRecorder*>(object))
        return new RecorderAccessible(recorder);
    return nullptr;
}

} // namespace

ShortcutRecorder::ShortcutRecorder(QWidget* parent)
    : QWidget(parent)
{
    // The static initialiser runs once, so the factory is installed a single time however many
    // recorders are created.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(recorderAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Keyboard shortcut"));
    setAccessibleDescription(displayText());
}

void ShortcutRecorder::shownChanged(bool tell)
{
    // A screen reader reads what the control shows, and hears it when it changes.
    const QString shown = m_status.isEmpty() ? displayText() : displayText() + QStringLiteral(", ") + m_status;
    // The description doubles as the memory of what was last shown. Setting the same note twice
    // therefore repaints and speaks once.
    if (shown == accessibleDescription())
        return;
    setAccessibleDescription(shown);
    update();
    if (tell && hasFocus())
        AccessibilityAnnouncer::announce(shown);
}

void ShortcutRecorder::setValue(const QVariantMap& value)
{
    m_value = value;
    shownChanged(false);
}

void ShortcutRecorder::startRecording()
{
    m_recording = true;
    // Keys arrive only at the focused widget, and focusOutEvent ends a recording. The focus must
    // also come before shownChanged, which announces only while the control has it.
    setFocus(Qt::OtherFocusReason);
    shownChanged(true);
}

void ShortcutRecorder::setStatusText(const QString& text)
{
    m_status = text;
    shownChanged(true);
}

QString ShortcutRecorder::displayText() const
{
    if (m_recording)
        return tr("Type shortcut");
    // Missing entries read as 0, so an empty dictionary looks like key code 0 without flags. The
    // "characters" entry, not the code, tells whether a shortcut is stored.
    const auto combination
        = KeyTable::qtCombination(quint16(m_value.value(QStringLiteral("keyCode")).toUInt()),
            quint32(m_value.value(QStringLiteral("modifierFlags")).toULongLong()));
    if (m_value.value(QStringLiteral("characters")).toString().isEmpty() || !combination)
        return tr("Record Shortcut");
    return QKeySequence(*combination).toString(QKeySequence::NativeText);
}

QVariantMap ShortcutRecorder::dictionaryForKeyPress(
    int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Shifted symbols arrive as their own keys; the bracket keys are the ones the table holds.
    if (qtKey == Qt::Key_BraceLeft)
        qtKey = Qt::Key_BracketLeft;
    else if (qtKey == Qt::Key_BraceRight)
        qtKey = Qt::Key_BracketRight;
    const std::optional<quint16> code = KeyTable::keyCode(qtKey);
    const quint32 flags = KeyTable::storedModifiers(modifiers);
    // Shift alone is enough to pass. A key outside the table and a key without modifiers both give
    // the empty map, which keyPressEvent takes as "keep waiting".
    if (!code || !(flags & KeyTable::deviceIndependentMask))
        return {};
    QString plain;
    // Qt's letter keys have the upper-case codes: Key_C is 0x43, and 0x43 - 0x41 + 0x61 gives 'c'.
    // The other printable ASCII keys equal their character, and the rest, such as F5, use their
    // portable name.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        plain = QChar(qtKey - Qt::Key_A + 'a');
    else if (qtKey >= 0x20 && qtKey < 0x7f)
        plain = QChar(qtKey);
    else
        plain = QKeySequence(qtKey).toString(QKeySequence::PortableText);
    // Ctrl+C typically arrives with the control character U+0003 as its text. That is not
    // printable, so "characters" falls back to the plain "c".
    return {
        { QStringLiteral("keyCode"), *code },
        { QStringLiteral("modifierFlags"), flags },
        { QStringLiteral("characters"), text.isEmpty() || !text.at(0).isPrint() ? plain : text },
        { QStringLiteral("charactersIgnoringModifiers"), plain },
    };
}

QSize ShortcutRecorder::sizeHint() const
{
    // With a font height of 16 this gives 26 without a note and 42 with one.
    return QSize(160, fontMetrics().height() * (m_status.isEmpty() ? 1 : 2) + 10);
}

void ShortcutRecorder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(palette().color(m_recording ? QPalette::Highlight : QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(box, 5, 5);
    if (hasFocus()) {
        // The keyboard's place: a ring in the highlight colour inside the frame.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    }
    painter.setPen(palette().color(QPalette::Text));
    QRect textRect = rect();
    // With a note, the combination gets the upper half and the note the lower: in a height of 40,
    // rows 0 to 19 and 20 to 39.
    if (!m_status.isEmpty())
        textRect.setHeight(rect().height() / 2);
    painter.drawText(textRect, Qt::AlignCenter, displayText());
    if (!m_status.isEmpty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(0, rect().height() / 2, 0, 0), Qt::AlignCenter, m_status);
    }
}

void ShortcutRecorder::mousePressEvent(QMouseEvent*)
{
    startRecording();
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event)
{
    if (!m_recording) {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
            startRecording();
            return;
        }
        // The base class leaves the key unaccepted, so it can travel on to the parent, for example
        // to a dialog's own key handling.
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    // Keypad keys carry an extra flag. Left in, it would make the keypad's Delete fail the
    // comparisons with NoModifier below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt
        || key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R)
        return; // wait for the key that goes with them
    // Only the bare key cancels; with a modifier Escape goes on to be looked up like any other
    // key. The old value and note stay as they were.
    if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
        m_recording = false;
        shownChanged(true);
        return;
    }
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        m_recording = false;
        m_value.clear();
        m_status.clear();
        shownChanged(true);
        emit recordingEnded(m_value);
        return;
    }
    const QVariantMap recorded = dictionaryForKeyPress(key, modifiers, event->text());
    if (recorded.isEmpty())
        return; // a combination without modifiers is not allowed: keep waiting
    // displayText returns the prompt while m_recording is set, so the flag must fall before
    // shownChanged. The note is cleared before the signal, so a receiver can set a new one with
    // setStatusText and have it stay.
    m_recording = false;
    m_value = recorded;
    m_status.clear();
    shownChanged(true);
    emit recordingEnded(m_value);
}

void ShortcutRecorder::focusInEvent(QFocusEvent* event)
{
    update(); // the focus ring
    QWidget::focusInEvent(event);
}

void ShortcutRecorder::focusOutEvent(QFocusEvent* event)
{
    // Leaving the control abandons the recording silently and keeps the previous value.
    m_recording = false;
    shownChanged(false);
    // shownChanged returns early when the text is the same, but the focus ring has to disappear in
    // that case too.
    update();
    QWidget::focusOutEvent(event);
}

} // namespace platform
