/*
 * Lays out the texts and action buttons of one notification, places the window and starts its
 * time-out. A button, a click elsewhere and the timer all end in close(), which also deletes the
 * window. The notification center relies on that deletion to drop its entry, so a choice is always
 * emitted before closing.
 */
#include "platform/ui/notifications/UserNotificationWindow.h"

#include "platform/ui/notifications/UserNotificationCenter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace platform {

namespace {
constexpr int kVisibleMilliseconds = 8000;
}

UserNotificationWindow::UserNotificationWindow(const UserNotification& notification)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Appearing must not take the keyboard from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("UserNotificationWindow"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(notification.title, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    for (const QString& line : { notification.subtitle, notification.informativeText }) {
        if (line.isEmpty())
            continue;
        auto* label = new QLabel(line, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    if (!notification.actions.isEmpty()) {
        auto* buttons = new QHBoxLayout;
        for (const auto& action : notification.actions) {
            auto* button = new QPushButton(action.second, this);
            const QString key = action.first;
            connect(button, &QPushButton::clicked, this, [this, key] {
                emit actionChosen(key);
                close();
            });
            buttons->addWidget(button);
        }
        layout->addLayout(buttons);
    }
    setFixedWidth(320);
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Needs the final size, hence after adjustSize. With a right edge of 1919 and a width of
        // 320, x is 1919 - 320 - 16 = 1583.
        move(area.right() - width() - 16, area.top() + 16);
    }
    // Tied to this window, so the timer does nothing if it was destroyed earlier.
    QTimer::singleShot(kVisibleMilliseconds, this, &QWidget::close);
}

void UserNotificationWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Labels pass on clicks they do not use, so a click on the text arrives here too.
    QWidget::mouseReleaseEvent(event);
    emit actionChosen(QString::fromLatin1(UserNotificationCenter::defaultActionKey));
    close();
}

} // namespace platform
