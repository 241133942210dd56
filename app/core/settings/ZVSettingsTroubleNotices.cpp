#include "app/core/settings/ZVSettingsTroubleNotices.h"

#include "app/core/seams/ZVSeams.h"

#include "platform/core/PreferencesSuite.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void deliver(platform::PreferencesSuite::Trouble trouble, const QString& path)
{
    if (trouble == platform::PreferencesSuite::Trouble::DamagedFileKeptAside)
        ZVSeams::userNotifier().deliver(QString::fromLatin1(ZVSettingsTroubleNotices::damagedIdentifier),
            ZVSettingsTroubleNotices::damagedTitle(), ZVSettingsTroubleNotices::damagedText(path));
    else
        ZVSeams::userNotifier().deliver(QString::fromLatin1(ZVSettingsTroubleNotices::cannotSaveIdentifier),
            ZVSettingsTroubleNotices::cannotSaveTitle(), ZVSettingsTroubleNotices::cannotSaveText(path));
}

} // namespace

void ZVSettingsTroubleNotices::install()
{
    platform::PreferencesSuite::setTroubleHandler(
        [](platform::PreferencesSuite::Trouble trouble, const QString& path, const QString&) {
            // The store is locked while it reports; the notice goes out once it is free again.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [trouble, path] { deliver(trouble, path); }, Qt::QueuedConnection);
        });
}

void ZVSettingsTroubleNotices::uninstall()
{
    platform::PreferencesSuite::setTroubleHandler(nullptr);
}

QString ZVSettingsTroubleNotices::damagedTitle()
{
    return QStringLiteral("Zonavia's settings file was damaged");
}

QString ZVSettingsTroubleNotices::damagedText(const QString& copyPath)
{
    return QStringLiteral("It was kept as %1. The settings in use are saved in a new file.")
        .arg(QDir::toNativeSeparators(copyPath));
}

QString ZVSettingsTroubleNotices::cannotSaveTitle()
{
    return QStringLiteral("Zonavia cannot save its settings");
}

QString ZVSettingsTroubleNotices::cannotSaveText(const QString& folder)
{
    return QStringLiteral("The folder %1 cannot be written to. Changes are kept only until Zonavia quits.")
        .arg(QDir::toNativeSeparators(folder));
}
