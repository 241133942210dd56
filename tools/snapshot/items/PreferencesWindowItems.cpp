// The settings window with each of its panes shown, and the advanced panels of the Time Format and
// Take a Break panes.
#include "tools/snapshot/SnapshotRegistry.h"

#include "app/preferences/panes/RBPrefAdvancedPanel.h"
#include "app/preferences/panes/RBPrefTakeABreak.h"
#include "app/preferences/panes/RBPrefTimeFormat.h"
#include "app/preferences/window/QXPrefWindowBS.h"
#include "app/preferences/window/QXPreferencesWindowController.h"

#include <QCoreApplication>
#include <functional>

namespace {

// The settings window at a pane; `subject` picks what is drawn instead of the window, such as a
// sheet it opens.
QImage settingsWindow(int tab, const SnapshotContext& context,
    const std::function<QWidget*(QXPreferencesWindowController&)>& subject = {})
{
    QXPreferencesWindowController controller;
    QXPrefWindowBS* window = controller.window();
    window->setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    window->setPalette(snapshotPalette(context));
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    controller.setTabPosition(tab);
    QWidget* drawn = subject ? subject(controller) : window;
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    return snapshotOfWidget(*drawn, context);
}

QWidget* openAdvancedPanel(QXPreferencesWindowController& controller, int tab)
{
    RBPrefAdvancedPanel* panel = tab == 1
        ? qobject_cast<RBPrefTimeFormat*>(controller.clockView.data())->advancedPanel
        : qobject_cast<RBPrefTakeABreak*>(controller.takeABreakView.data())->advancedPanel;
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->beginSheet();
    return panel;
}

const char* const paneNames[] = { "general", "time-format", "appearance", "calendar", "take-a-break",
    "backup-restore", "accessibility" };

const struct Register {
    Register()
    {
        // The panes draw in the desktop's colours, but for the Appearance preview, which shows
        // the window colour.
        for (int tab = 0; tab < 7; ++tab)
            snapshotAddInEveryLook("preferences", QString::fromLatin1(paneNames[tab]),
                [tab](const SnapshotContext& c) { return settingsWindow(tab, c); },
                tab == 2 ? Looks::TextSizesAndColours : Looks::TextSizes);
        for (int tab : { 1, 4 })
            SnapshotRegistry::instance().add(QStringLiteral("preferences"),
                QString::fromLatin1(paneNames[tab]) + QStringLiteral("-advanced"),
                [tab](const SnapshotContext& c) {
                    return settingsWindow(tab, c, [tab](QXPreferencesWindowController& controller) {
                        return openAdvancedPanel(controller, tab);
                    });
                });
    }
} registerPanes;

} // namespace
