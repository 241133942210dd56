#pragma once

#include <QWidget>

namespace platform {

struct UserNotification;

// The program's own notification, shown when the desktop has no notification server: a small
// frameless window at the top right of the primary screen that closes itself after a while.
class UserNotificationWindow final : public QWidget {
    Q_OBJECT
public:
    explicit UserNotificationWindow(const UserNotification& notification);

signals:
    void actionChosen(const QString& actionKey);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace platform
