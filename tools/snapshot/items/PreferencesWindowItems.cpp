// The settings window with each of its panes shown.
#include "tools/snapshot/SnapshotRegistry.h"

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

const char* const paneNames[] = { "general", "time-format", "appearance", "calendar", "take-a-break",
    "backup-restore", "accessibility" };

const struct Register {
    Register()
    {
        for (int tab = 0; tab < 7; ++tab)
            SnapshotRegistry::instance().add(QStringLiteral("preferences"),
                QString::fromLatin1(paneNames[tab]),
                [tab](const SnapshotContext& c) { return settingsWindow(tab, c); });
    }
} registerPanes;

} // namespace
