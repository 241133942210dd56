/*
 * Switches the login helper on or off and tells the user when that fails. openAtLogin asks the
 * registrar in ZVSeams for the present state, requests a change if it differs, and sends a failure
 * to the alert presenter. Nothing is cached here, so the registrar's answer decides at each call.
 */
#include "app/core/seams/QXOpenAtLoginMac.h"

#include "app/core/seams/ZVSeams.h"
#include "app/core/texts/QXMessagesObject.h"

#include "platform/core/Bundle.h"

namespace {

// Presents through a function, for callers that only want to see the alert.
class FunctionAlertPresenter final : public ZVAlertPresenter {
public:
    // The function must not be empty, because calling an empty std::function throws.
    // setAlertPresenter sees to that.
    explicit FunctionAlertPresenter(QXOpenAtLoginMac::AlertPresenter presenter)
        : m_presenter(std::move(presenter))
    {
    }
    void presentAlert(const QString& message, const QString& informativeText) override
    {
        m_presenter(message, informativeText);
    }

private:
    QXOpenAtLoginMac::AlertPresenter m_presenter;
};

} // namespace

bool QXOpenAtLoginMac::appIsPresentInLoginItems()
{
    return ZVSeams::loginItemRegistrar().isEnabled(QString::fromLatin1(helperIdentifier));
}

bool QXOpenAtLoginMac::openAtLogin(bool enabled)
{
    if (enabled == appIsPresentInLoginItems())
        return true;
    const bool done = ZVSeams::loginItemRegistrar().setEnabled(QString::fromLatin1(helperIdentifier), enabled,
        platform::Bundle::helperPath(QString::fromLatin1(helperExecutableName)),
        QString::fromLatin1(helperName));
    if (done)
        return true;
    // The text names what failed: adding the item, or removing it.
    const QString informative
        = QXMessagesObject::QXLocalizeString(
              enabled ? QStringLiteral("Couldn't add ") : QStringLiteral("Couldn't remove "))
        + QString::fromLatin1(helperName)
        + QXMessagesObject::QXLocalizeString(enabled ? QStringLiteral(" helper to launch at login.")
                                                     : QStringLiteral(" helper from launch at login."));
    // The name sits between two separately localized pieces, which bring their own spaces:
    // "Couldn't add " + "ZonaviaLoginHelper" + " helper to launch at login."
    ZVSeams::alertPresenter().presentAlert(
        QXMessagesObject::QXLocalizeString(QStringLiteral("An error occurred")), informative);
    return false;
}

void QXOpenAtLoginMac::setAlertPresenter(AlertPresenter presenter)
{
    // An empty function is passed on as a null presenter, which makes ZVSeams fall back to its
    // own.
    ZVSeams::setAlertPresenter(
        presenter ? std::make_unique<FunctionAlertPresenter>(std::move(presenter)) : nullptr);
}
