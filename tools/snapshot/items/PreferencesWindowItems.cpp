// The settings window with each of its panes shown, and the advanced panels of the Time Format and
// Take a Break panes.
#include "tools/snapshot/SnapshotRegistry.h"

#include "app/preferences/panes/RBPrefAdvancedPanel.h"
#include "app/preferences/panes/RBPrefTakeABreak.h"
#include "app/preferences/panes/RBPrefTimeFormat.h"
#include "app/preferences/window/QXPrefWindowBS.h"
#include "app/preferences/window/QXPreferencesWindowController.h"

#include <QCoreApplication>

namespace {

QImage settingsWindow(int tab, const SnapshotContext& context)
{
    QXPreferencesWindowController controller;
    QXPrefWindowBS* window = controller.window();
    window->setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    window->setPalette(snapshotPalette(context));
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    controller.setTabPosition(tab);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    return snapshotOfWidget(*window, context);
}

QImage advancedPanel(int tab, const SnapshotContext& context)
{
    QXPreferencesWindowController controller;
    QXPrefWindowBS* window = controller.window();
    window->setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    window->setPalette(snapshotPalette(context));
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    controller.setTabPosition(tab);
    RBPrefAdvancedPanel* panel = tab == 1
        ? qobject_cast<RBPrefTimeFormat*>(controller.clockView.data())->advancedPanel
        : qobject_cast<RBPrefTakeABreak*>(controller.takeABreakView.data())->advancedPanel;
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->beginSheet();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QImage image = snapshotOfWidget(*panel, context);
    panel->endSheet();
    return image;
}

const char* const paneNames[] = { "general", "time-format", "appearance", "calendar", "take-a-break",
    "backup-restore", "accessibility" };

const struct Register {
    Register()
    {
        for (int tab = 0; tab < 7; ++tab)
            SnapshotRegistry::instance().add(QStringLiteral("preferences"),
                QString::fromLatin1(paneNames[tab]),
                [tab](const SnapshotContext& c) { return settingsWindow(tab, c); });
        for (int tab : { 1, 4 })
            SnapshotRegistry::instance().add(QStringLiteral("preferences"),
                QString::fromLatin1(paneNames[tab]) + QStringLiteral("-advanced"),
                [tab](const SnapshotContext& c) { return advancedPanel(tab, c); });
    }
} registerPanes;

} // namespace
