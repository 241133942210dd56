/*
 * Resolves the container folder afresh on each call: a forced value if set, else the stored
 * preference, and either one only if it is an existing directory. documentsFolder builds on that
 * result. setContainerFolder changes the preference, which lookups ignore while an override is
 * set.
 */
#include "platform/cloud/UbiquityContainer.h"

#include "platform/core/PreferencesSuite.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
std::optional<QString>& override()
{
    static std::optional<QString> value;
    return value;
}
} // namespace

QString UbiquityContainer::containerFolder()
{
    // Tests whether an override is present, not its text, so an empty one still hides the
    // preference.
    const QString folder
        = override() ? *override() : PreferencesSuite::standard()->value(QString::fromLatin1(key)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir(folder).absolutePath();
}

QString UbiquityContainer::documentsFolder()
{
    const QString container = containerFolder();
    if (container.isNull())
        return {};
    QDir dir(container);
    if (!dir.mkpath(QStringLiteral("Documents")))
        return {};
    return dir.filePath(QStringLiteral("Documents"));
}

void UbiquityContainer::setContainerFolder(const QString& folder)
{
    const auto suite = PreferencesSuite::standard();
    if (folder.isEmpty())
        suite->remove(QString::fromLatin1(key));
    else
        suite->setValue(QString::fromLatin1(key), folder);
    suite->synchronize();
}

void UbiquityContainer::setOverrideForTesting(std::optional<QString> folder)
{
    override() = std::move(folder);
}

} // namespace platform
