#include "platform/ui/ApplicationIcon.h"

#include "platform/core/Bundle.h"

#include <QApplication>
#include <QDir>

namespace platform {

QIcon ApplicationIcon::icon()
{
    QIcon icon;
    const QDir folder(Bundle::resourceFolder() + QStringLiteral("/icons"));
    for (const QString& name : folder.entryList({ QStringLiteral("zonavia*.png") }, QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}

void ApplicationIcon::install()
{
    const QIcon found = icon();
    if (!found.isNull())
        QApplication::setWindowIcon(found);
}

} // namespace platform
