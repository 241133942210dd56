// The settings views of the preferences library: a clock's settings in each tab (Earth and Mars),
// the business-hours editor with a working day, the Backup/Restore pane and the quotes import.
#include "tools/snapshot/SnapshotRegistry.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/RBPrefBackupRestoreModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/worldclocksettings/QXWorldClockPreferencesModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/preferences/backup/RBPrefBackupRestore.h"
#include "app/preferences/clock/QXWClocksPreferencesViewController.h"
#include "app/preferences/quotes/RBPrefQuotesImport.h"
#include "platform/cloud/UbiquityContainer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Registers pictures of a clock's settings tabs, the backup pane and the quotes import. Each
// builder first puts the shared models into a known state, then creates its view, renders it here
// and calls removeCustomControl while the view still exists. The order matters because the models
// are singletons shared by all items: the window colour and the custom quotes are saved and put
// back, while the clocks, the open tab and the chosen clock stay as the last picture left them, so
// every clock picture sets them again.
QImage renderPreferencesWidget(QWidget& widget, const SnapshotContext& context, QSize size)
{
    widget.setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Must precede show(): the widget then goes through a real show and layout without a window
    // appearing on the screen.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.setPalette(snapshotPalette(context));
    widget.resize(size);
    widget.show();
    // Lets events posted by the show and the resize be handled before the picture is taken.
    QCoreApplication::processEvents();
    return snapshotOfWidget(widget, context);
}

void useClocks()
{
    QVariantMap hours;
    for (int h = 0; h < 24; ++h) {
        // Hours 9 to 16 get 0, the edges 8, 17 and 18 get 1, and the rest get 2. For example, 18
        // fails the first test, passes h >= 17 and becomes 1, while 19 already matches the first
        // test.
        const int status = h < 8 || h >= 19 ? 2 : (h < 9 || h >= 17 ? 1 : 0);
        // Keys are hours with one decimal, so hour 8 fills 8.0 and 8.5 with the same status, and
        // the day has 48 entries.
        hours.insert(QString::asprintf("%0.1f", h + 0.0), status);
        hours.insert(QString::asprintf("%0.1f", h + 0.5), status);
    }
    QVariantMap paris = snapshotCityRecord("Paris", "Europe/Paris", "FR", 48.85, 2.35);
    paris.insert(QStringLiteral("WorkingHours"), hours);
    paris.insert(QStringLiteral("CityAlias"), QStringLiteral("Office"));
    QVariantMap mars = snapshotCityRecord("Jezero", "Jezero");
    mars.insert(QStringLiteral("isOnMars"), 1);
    snapshotUseClocks({ { QStringLiteral("paris"), paris }, { QStringLiteral("mars"), mars } });
}

// The clock argument must be one of the keys used in useClocks(), paris or mars.
QImage clockSettings(const SnapshotContext& context, const char* clock, qint64 tab)
{
    useClocks();
    // The tab and the clock are chosen in the shared model before the controller is built, as the
    // controller is given neither directly.
    QXWorldClockPreferencesModel::sharedInstance().setLastOpenTab(tab);
    QXWorldClockPreferencesModel::sharedInstance().setBundleIdentifier(QString::fromLatin1(clock));
    QXWClocksPreferencesViewController controller;
    controller.viewDidLoad();
    QImage image = renderPreferencesWidget(
        *controller.view(), context, QXWClocksPreferencesViewController::preferredSize);
    controller.removeCustomControl();
    return image;
}

// A clock's settings in a given window colour, on that colour as the pop-up panel draws it.
QImage clockSettingsInColour(const SnapshotContext& context, qint64 tab, qint64 windowColor)
{
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    // Kept so that the colour can be put back at the end; otherwise later pictures would inherit
    // it.
    const qint64 saved = appearance->windowColor();
    appearance->setWindowColor(windowColor);
    useClocks();
    QXWorldClockPreferencesModel::sharedInstance().setLastOpenTab(tab);
    QXWorldClockPreferencesModel::sharedInstance().setBundleIdentifier(QStringLiteral("paris"));
    // Declared outside the block so that it outlives the controller, which is destroyed before the
    // old colour returns.
    QImage image;
    {
        QXWClocksPreferencesViewController controller;
        controller.viewDidLoad();
        const QImage content = renderPreferencesWidget(
            *controller.view(), context, QXWClocksPreferencesViewController::preferredSize);
        image = QImage(content.size(), QImage::Format_ARGB32_Premultiplied);
        // Both images need the same ratio for a one-to-one copy. Content 200 pixels wide at ratio
        // 2 measures 100 units, and would cover only half of a 200 pixel image left at ratio 1.
        image.setDevicePixelRatio(content.devicePixelRatio());
        // Has to run while the requested window colour is still set. The content is painted over
        // it, so the colour shows wherever the content is transparent.
        image.fill(QXColor::backgroundColorColoredNoTransparency());
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), content);
        painter.end();
        controller.removeCustomControl();
    }
    appearance->setWindowColor(saved);
    return image;
}

QImage backupPane(const SnapshotContext& context, bool withCloud)
{
    QTemporaryDir folder;
    // An override is set in both cases, so the pane does not depend on the cloud state of the
    // machine. It is lifted below, before the temporary folder is deleted on return.
    platform::UbiquityContainer::setOverrideForTesting(withCloud ? folder.path() : QString());
    RBPrefBackupRestore pane;
    pane.setModel(QXPreferencesModel::sharedInstance().backupRestoreModel());
    if (!withCloud)
        pane.labelMessageStringValue(QStringLiteral("This file is not a Zonavia settings backup."));
    QImage image = renderPreferencesWidget(pane, context, QSize(520, 340));
    pane.removeCustomControl();
    platform::UbiquityContainer::setOverrideForTesting(std::nullopt);
    return image;
}

QImage quotes(const SnapshotContext& context)
{
    RBPrefTakeABreakModel* breaks = QXPreferencesModel::sharedInstance().takeABreakModel();
    const QVariantList kept = breaks->customQuotes();
    // The third entry has an empty author, to show a quote that stands alone.
    breaks->setCustomQuotes(
        { QVariantMap { { "Quote", "Well begun is half done." }, { "Author", "Aristotle" } },
            QVariantMap { { "Quote", "Rest is not idleness." }, { "Author", "John Lubbock" } },
            QVariantMap { { "Quote", "A line without an author" }, { "Author", "" } } });
    RBPrefQuotesImport view;
    view.setModel(breaks);
    QImage image = renderPreferencesWidget(view, context, QSize(480, 220));
    view.removeCustomControl();
    breaks->setCustomQuotes(kept);
    return image;
}

// Indexed by tab number, so the order must match the values given to setLastOpenTab().
const char* const tabNames[] = { "general", "business-hours", "days-off", "time-format", "notes", "mars" };

// The constructor does the registering during static initialisation, talking to the registry
// directly.
const struct ClockItems {
    ClockItems()
    {
        for (qint64 tab = 0; tab < 5; ++tab)
            SnapshotRegistry::instance().add(QStringLiteral("preferences/clock"),
                QStringLiteral("earth-%1").arg(QString::fromLatin1(tabNames[tab])),
                [tab](const SnapshotContext& c) { return clockSettings(c, "paris", tab); });
        // Tab 5 is shown for the Mars clock only; the loop above stops at 4 for Paris.
        SnapshotRegistry::instance().add(QStringLiteral("preferences/clock"), QStringLiteral("mars-mars"),
            [](const SnapshotContext& c) { return clockSettings(c, "mars", 5); });
        SnapshotRegistry::instance().add(QStringLiteral("preferences/clock"), QStringLiteral("mars-general"),
            [](const SnapshotContext& c) { return clockSettings(c, "mars", 0); });
        // Every text must read on the dark grey and on the black window colour.
        for (qint64 windowColor : { 0, 3 })
            for (qint64 tab : { 0, 2 })
                SnapshotRegistry::instance().add(QStringLiteral("preferences/clock"),
                    QStringLiteral("earth-%1-colour%2")
                        .arg(QString::fromLatin1(tabNames[tab]))
                        .arg(windowColor),
                    [tab, windowColor](
                        const SnapshotContext& c) { return clockSettingsInColour(c, tab, windowColor); });
    }
} clockItems;

const SnapshotItem backupLocal("preferences/backup", QStringLiteral("backup-local-failure"),
    [](const SnapshotContext& c) { return backupPane(c, false); });
const SnapshotItem backupCloud("preferences/backup", QStringLiteral("backup-cloud-available"),
    [](const SnapshotContext& c) { return backupPane(c, true); });
// quotes already has the signature an item expects, so it is passed without a lambda.
const SnapshotItem quotesItem("preferences/quotes", QStringLiteral("quotes-import"), quotes);

} // namespace
