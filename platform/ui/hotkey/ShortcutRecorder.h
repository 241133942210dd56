#pragma once

#include <QVariantMap>
#include <QWidget>

namespace platform {

// The control in which the user records the global hot key. A click starts recording; the next
// key pressed with at least one of Command, Shift, Option or Control becomes the value, stored as
// the portable dictionary ("keyCode", "modifierFlags", "characters",
// "charactersIgnoringModifiers"; see KeyTable). Escape cancels, Backspace or Delete alone clears.
class ShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutRecorder(QWidget* parent = nullptr);

    QVariantMap value() const { return m_value; }
    // Shows a stored dictionary; one whose key is outside the table shows as empty.
    void setValue(const QVariantMap& value);
    bool isRecording() const { return m_recording; }
    void startRecording();
    // A note under the combination, e.g. that the system refused the key.
    void setStatusText(const QString& text);
    QString displayText() const;

    // The dictionary of a key press; empty when it is not a recordable combination.
    static QVariantMap dictionaryForKeyPress(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

    QSize sizeHint() const override;

signals:
    // The user finished a recording (also by clearing): the value is what to store.
    void recordingEnded(const QVariantMap& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Brings the description up to date with what shows; told to a screen reader when asked.
    void shownChanged(bool tell);

    QVariantMap m_value;
    QString m_status;
    bool m_recording = false;
};

} // namespace platform
