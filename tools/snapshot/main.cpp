// snapshot: renders the registered kit items to PNG files so a reviewer can look at them.
//   snapshot [--out DIR] [--filter TEXT] [--list] [--check]
//   snapshot --icons DIR      draws the program's icon set (resources/icons)
// --check samples pixels of a few pictures after a full run and fails when one is wrong; in every
// run, also with --filter, it fails when a text reads below the contrast the accessibility
// guidelines ask for, when a check box, radio button or text field stands out less than 3:1 from
// what is around it, or when at the largest text size a text is cut short where it may grow or is
// drawn into another text.
// Files are DIR/<area>/<name>@<scale>x-<light|dark>-<ltr|rtl>.png. The program runs with private
// settings folders, so the user's own settings are never touched.
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "platform/ui/ControlOutlineStyle.h"
#include "tools/snapshot/SnapshotAudit.h"
#include "tools/snapshot/SnapshotRegistry.h"
#include "widgets/snapshot/WidgetSnapshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

bool drawProgramIcons(const QString& folder);
bool checkSnapshotSamples(const QString& out);

namespace {

void usePrivateFolders(const QTemporaryDir& home)
{
    for (const char* name :
        { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
        qputenv(name, QDir(home.path()).filePath(QString::fromLatin1(name)).toUtf8());
    qputenv("XDG_RUNTIME_DIR", QDir(home.path()).filePath(QStringLiteral("runtime")).toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(QDir(home.path()).filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    usePrivateFolders(home);
    QApplication app(argc, argv);
    platform::ControlOutlineStyle::install();
    QCoreApplication::setOrganizationName(QStringLiteral("korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("zonavia"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));

    QString out = QStringLiteral("snapshots");
    QString filter;
    bool list = false;
    bool check = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == QLatin1String("--filter") && i + 1 < args.size())
            filter = args[++i];
        else if (args[i] == QLatin1String("--list"))
            list = true;
        else if (args[i] == QLatin1String("--check"))
            check = true;
        else if (args[i] == QLatin1String("--icons") && i + 1 < args.size())
            return drawProgramIcons(args[++i]) ? 0 : 1;
        else {
            std::fprintf(
                stderr, "usage: snapshot [--out DIR] [--filter TEXT] [--list] [--check] | --icons DIR\n");
            return 2;
        }
    }

    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    std::vector<const SnapshotEntry*> chosen;
    for (const SnapshotEntry& entry : SnapshotRegistry::instance().entries()) {
        const QString id = entry.area + QLatin1Char('/') + entry.name;
        if (!filter.isEmpty() && !id.contains(filter))
            continue;
        if (list)
            std::printf("%s\n", qPrintable(id));
        else
            QDir().mkpath(QDir(out).filePath(entry.area));
        chosen.push_back(&entry);
    }
    if (list)
        return 0;
    int written = 0, failed = 0;
    // Settings change once per variant (each change is a settings write), items follow.
    for (bool dark : { false, true }) {
        // Window colour 1 is the white window, 0 the dark grey one.
        appearance->setWindowColor(dark ? 0 : 1);
        for (bool rtl : { false, true }) {
            QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
            for (const SnapshotEntry* entry : chosen) {
                for (float scale : { 1.0f, 2.0f }) {
                    const QString file = QDir(out).filePath(
                        QStringLiteral("%1/%2@%3x-%4-%5.png")
                            .arg(entry->area, entry->name)
                            .arg(int(scale))
                            .arg(QLatin1String(dark ? "dark" : "light"), QLatin1String(rtl ? "rtl" : "ltr")));
                    SnapshotAudit::begin(file, entry->largestText, entry->readabilityFails);
                    const QImage image = entry->render({ scale, dark, rtl });
                    if (image.isNull() || !image.save(file)) {
                        std::fprintf(stderr, "snapshot: %s failed\n", qPrintable(file));
                        ++failed;
                    } else {
                        ++written;
                    }
                }
            }
        }
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // The desktop widgets draw through their own view kit and plug-ins, in their own variants.
    if (filter.isEmpty() || QStringLiteral("widgets").contains(filter))
        zvSnapshotWidgets(QDir(out).filePath(QStringLiteral("widgets")));
    std::printf("snapshot: %d images in %s\n", written, qPrintable(QDir(out).absolutePath()));
    // The faults the samples look for come from items drawn before the sampled ones: they need a
    // full run. The texts are measured in every run.
    if (check && filter.isEmpty() && !checkSnapshotSamples(out))
        ++failed;
    if (check) {
        for (const QString& note : SnapshotAudit::notes())
            std::fprintf(stderr, "snapshot: note: %s\n", qPrintable(note));
        for (const QString& finding : SnapshotAudit::findings())
            std::fprintf(stderr, "snapshot: %s\n", qPrintable(finding));
        if (!SnapshotAudit::findings().isEmpty())
            ++failed;
    }
    return failed == 0 ? 0 : 1;
}
