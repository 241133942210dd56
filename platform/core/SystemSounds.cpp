/*
 * Finds sound files by name in the desktop's shared data folders and plays them through
 * libcanberra. Listing and lookup share one walk over the folders, so both see the same files in
 * the same order, and the first match in that order is the one played. Nothing found is cached:
 * each request reads the folders again. A player set for tests takes the path in place of the
 * sound library.
 */
#include "platform/core/SystemSounds.h"

#include "platform/core/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <canberra.h>
#include <mutex>

namespace platform {

namespace {

SystemSounds::Player& testPlayer()
{
    static SystemSounds::Player player;
    return player;
}

// The suffix is lowercased first, so "Bell.OGG" counts as well.
bool isSoundFile(const QFileInfo& info)
{
    const QString suffix = info.suffix().toLower();
    return info.isFile() && (suffix == QLatin1String("oga") || suffix == QLatin1String("ogg") || suffix == QLatin1String("wav"));
}

// A visitor that returns false ends the whole walk, later folders included, not just the current
// folder.
template <class Visit>
void forEachSound(Visit visit)
{
    for (const QString& folder : SystemSounds::soundFolders()) {
        QDirIterator it(folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort(); // a stable order inside one folder
        for (const QString& file : files) {
            const QFileInfo info(file);
            if (isSoundFile(info) && !visit(info))
                return;
        }
    }
}

// The context is created once and kept. If that fails, the warning is logged once and later calls
// return silently.
void playWithCanberra(const QString& path)
{
    static ca_context* context = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        if (ca_context_create(&context) != CA_SUCCESS) {
            context = nullptr;
            Log::warning(QStringLiteral("Sounds are unavailable: the sound context could not be created"));
        }
    });
    if (!context)
        return;
    const QByteArray file = QFile::encodeName(path);
    const int result = ca_context_play(context, 0, CA_PROP_MEDIA_FILENAME, file.constData(), nullptr);
    if (result != CA_SUCCESS)
        Log::warning(QStringLiteral("Could not play %1: %2").arg(path, QString::fromUtf8(ca_strerror(result))));
}

} // namespace

// The user's writable folder comes first, so a sound there wins over a system one of the same
// name; the check below keeps it from being listed twice.
QStringList SystemSounds::soundFolders()
{
    QStringList folders;
    folders << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/sounds");
    const QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& dir : system) {
        const QString folder = dir + QStringLiteral("/sounds");
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QStringList SystemSounds::systemSounds()
{
    QStringList names;
    forEachSound([&](const QFileInfo& info) {
        names << info.completeBaseName();
        return true;
    });
    // Compares case-sensitively by character code, so "Zoo" sorts before "alarm".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return names;
}

QString SystemSounds::pathForSound(const QString& name)
{
    if (name.isEmpty())
        return {};
    QString found;
    forEachSound([&](const QFileInfo& info) {
        // Only the last suffix is dropped: "door.open.oga" answers to "door.open".
        if (info.completeBaseName() == name) {
            found = info.absoluteFilePath();
            return false;
        }
        return true;
    });
    return found;
}

void SystemSounds::playSoundNamed(const QString& name)
{
    const QString path = pathForSound(name);
    if (path.isEmpty())
        return;
    if (testPlayer())
        testPlayer()(path);
    else
        playWithCanberra(path);
}

void SystemSounds::setPlayerForTesting(Player player) { testPlayer() = std::move(player); }

} // namespace platform
