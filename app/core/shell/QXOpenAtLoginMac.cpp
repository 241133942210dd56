/*
 * Switches launching at login on or off through a helper's login item, asking the platform for the
 * present state each time instead of keeping a copy. A request that would change nothing ends
 * early with true, while a failed change is reported to the user and answered with false. The
 * report goes to the installed presenter when there is one, else to a modal message box.
 */
#include "app/core/shell/QXOpenAtLoginMac.h"

#include "app/core/texts/QXMessagesObject.h"

#include "platform/core/Bundle.h"
#include "platform/core/LoginItem.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QXOpenAtLoginMac::AlertPresenter& alertPresenter()
{
    static QXOpenAtLoginMac::AlertPresenter presenter;
    return presenter;
}

void showAlert(const QString& message, const QString& informativeText)
{
    if (const auto& presenter = alertPresenter()) {
        presenter(message, informativeText);
        return;
    }
    // A message box needs a QApplication; under a plain QCoreApplication, or none, the alert is
    // dropped and false is the caller's only sign.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::Ok);
    box.setInformativeText(informativeText);
    box.exec();
}

} // namespace

bool QXOpenAtLoginMac::appIsPresentInLoginItems()
{
    return platform::LoginItem::isEnabled(QString::fromLatin1(helperIdentifier));
}

bool QXOpenAtLoginMac::openAtLogin(bool enabled)
{
    if (enabled == appIsPresentInLoginItems())
        return true;
    const bool done = platform::LoginItem::setEnabled(QString::fromLatin1(helperIdentifier), enabled,
        platform::Bundle::helperPath(QString::fromLatin1(helperExecutableName)),
        QString::fromLatin1(helperName));
    if (done)
        return true;
    const QString informative = QXMessagesObject::QXLocalizeString(QStringLiteral("Couldn't add "))
        + QString::fromLatin1(helperName)
        + QXMessagesObject::QXLocalizeString(QStringLiteral(" helper to launch at login."));
    showAlert(QXMessagesObject::QXLocalizeString(QStringLiteral("An error ocurred")), informative);
    return false;
}

void QXOpenAtLoginMac::setAlertPresenter(AlertPresenter presenter)
{
    // An empty presenter brings the message box back.
    alertPresenter() = std::move(presenter);
}
