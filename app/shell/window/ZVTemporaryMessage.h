#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// A short message in the middle of the active window that goes away by itself: shown for its
// time, then faded out over 0.2 seconds. At most one is on screen; a new one replaces the
// current one at once. The fade's end removes only the box it faded, never a newer message.
class ZVTemporaryMessage : public QObject {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 200;
    static constexpr float kDefaultSeconds = 1.5f;

    explicit ZVTemporaryMessage(QObject* parent = nullptr);

    // Shows the message in `window` (the active window when null); nothing without a window.
    void showMessage(const QString& text, const QImage& icon = QImage(), float seconds = kDefaultSeconds,
        QWidget* window = nullptr);
    void removeCurrentMessage();
    // The box on screen, for tests and the snapshot tool.
    QWidget* messageView() const { return m_box; }
    // Ends the display time now (tests use it instead of waiting).
    void fireDisplayTimer();

private:
    void fadeOut();
    QPointer<QWidget> m_box;
    QTimer m_displayTimer;
};
