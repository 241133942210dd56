#include "app/shell/seams/ZVShellSeams.h"

#include "app/core/seams/ZVSeams.h"

#include "platform/ui/notifications/UserNotificationCenter.h"

#include <QMessageBox>

namespace {

class MessageBoxAlertPresenter final : public ZVAlertPresenter {
public:
    void presentAlert(const QString& message, const QString& informativeText) override
    {
        // The title bar names the program; the message itself is the box's text.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Zonavia"), message, QMessageBox::Ok);
        box.setInformativeText(informativeText);
        box.exec();
    }
};

class DesktopUserNotifier final : public ZVUserNotifier {
public:
    void deliver(const QString& identifier, const QString& title, const QString& subtitle) override
    {
        platform::UserNotification notification;
        notification.identifier = identifier;
        notification.title = title;
        notification.subtitle = subtitle;
        platform::UserNotificationCenter::shared().deliver(notification);
    }
};

} // namespace

void ZVShellSeams::install()
{
    ZVSeams::setAlertPresenter(std::make_unique<MessageBoxAlertPresenter>());
    installUserNotifier();
    // The hot-key registrar and the window opener arrive with the global hot key and the main
    // window; until then the core's least forms stand in.
}

void ZVShellSeams::installUserNotifier()
{
    ZVSeams::setUserNotifier(std::make_unique<DesktopUserNotifier>());
}
