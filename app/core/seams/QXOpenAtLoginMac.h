#pragma once

#include <QString>
#include <functional>

// The application's login item: the login helper, which starts the application when the user
// logs in. A failure to change it is shown to the user once, in an alert. The item and the alert
// go through the installed login-item registrar and alert presenter.
// Despite its name it is the Linux login item: the default registrar writes an XDG autostart entry.
class QXOpenAtLoginMac {
public:
    static constexpr const char* helperIdentifier = "com.korvane.zonavialoginhelper";
    static constexpr const char* helperName = "ZonaviaLoginHelper";
    static constexpr const char* helperExecutableName = "zonavialoginhelper";

    // Registers or removes the login helper. Answers true at once when the state is already the
    // requested one; on failure shows the alert and answers false.
    static bool openAtLogin(bool enabled);
    static bool appIsPresentInLoginItems();

    // Installs an alert presenter made of a function (message, informative text); null puts back
    // the least form, which only logs. The shell installs one that shows a message box.
    using AlertPresenter = std::function<void(const QString& message, const QString& informativeText)>;
    static void setAlertPresenter(AlertPresenter presenter);
};
