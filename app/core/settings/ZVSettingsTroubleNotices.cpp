/*
 * Turns trouble reports from the settings store into notifications for the user. The handler set
 * by install only queues a report; the application's event loop later calls deliver, which picks
 * the identifier, title and text by the kind of trouble. The text functions only build wording and
 * send nothing.
 */
#include "app/core/settings/ZVSettingsTroubleNotices.h"

#include "app/core/seams/ZVSeams.h"

#include "platform/core/PreferencesSuite.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void deliver(platform::PreferencesSuite::Trouble trouble, const QString& path)
{
    using Trouble = platform::PreferencesSuite::Trouble;
    switch (trouble) {
    case Trouble::DamagedFileKeptAside:
        ZVSeams::userNotifier().deliver(QString::fromLatin1(ZVSettingsTroubleNotices::damagedIdentifier),
            ZVSettingsTroubleNotices::damagedTitle(), ZVSettingsTroubleNotices::damagedText(path));
        break;
    // These three causes share one identifier and title, so only the text tells them apart. With
    // no default branch, a kind not listed here delivers nothing.
    case Trouble::CannotSave:
    case Trouble::DiskFull:
    case Trouble::TooLarge:
        ZVSeams::userNotifier().deliver(QString::fromLatin1(ZVSettingsTroubleNotices::cannotSaveIdentifier),
            ZVSettingsTroubleNotices::cannotSaveTitle(), ZVSettingsTroubleNotices::cannotSaveText(trouble, path));
        break;
    }
}

} // namespace

void ZVSettingsTroubleNotices::install()
{
    // A report that arrives while no application object exists is dropped. Kind and path are
    // captured by value because deliver runs after the handler has returned.
    platform::PreferencesSuite::setTroubleHandler(
        [](platform::PreferencesSuite::Trouble trouble, const QString& path, const QString&) {
            // The store is locked while it reports; the notice goes out once it is free again.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [trouble, path] { deliver(trouble, path); }, Qt::QueuedConnection);
        });
}

void ZVSettingsTroubleNotices::uninstall()
{
    // Stops new reports only; a notice already queued is still delivered.
    platform::PreferencesSuite::setTroubleHandler(nullptr);
}

QString ZVSettingsTroubleNotices::damagedTitle()
{
    return QStringLiteral("Zonavia's settings file was damaged");
}

QString ZVSettingsTroubleNotices::damagedText(const QString& copyPath)
{
    // With a single arg call, a path that itself contains %1 is shown unchanged; a second chained
    // call would search the inserted path for markers too.
    return QStringLiteral("It was kept as %1. The settings in use are saved in a new file.")
        .arg(QDir::toNativeSeparators(copyPath));
}

QString ZVSettingsTroubleNotices::cannotSaveTitle()
{
    return QStringLiteral("Zonavia cannot save its settings");
}

QString ZVSettingsTroubleNotices::cannotSaveText(platform::PreferencesSuite::Trouble trouble, const QString& path)
{
    using Trouble = platform::PreferencesSuite::Trouble;
    if (trouble == Trouble::DiskFull)
        return QStringLiteral("The disk that holds %1 is full. Changes are kept only until Zonavia quits.")
            .arg(QDir::toNativeSeparators(path));
    if (trouble == Trouble::TooLarge)
        return QStringLiteral("The last change would make the settings file %1 larger than Zonavia can read "
                              "back, so it was not kept.")
            .arg(QDir::toNativeSeparators(path));
    // Serves CannotSave and any kind not tested above, so a new kind with other wording needs its
    // own test before this line.
    return QStringLiteral("The folder %1 cannot be written to. Changes are kept only until Zonavia quits.")
        .arg(QDir::toNativeSeparators(path));
}
