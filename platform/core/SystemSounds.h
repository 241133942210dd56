#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// The desktop's sounds: the freedesktop sound-theme folders ("sounds" inside $XDG_DATA_HOME, then
// inside each of $XDG_DATA_DIRS) stand for the system's sound libraries. A sound is a file the
// player understands (.oga, .ogg, .wav), named by its file name without extension.
class SystemSounds {
public:
    // Folders searched, in order: the user's, then the system's.
    static QStringList soundFolders();
    // Every sound name found (recursively), sorted; a name present in several folders appears each time.
    static QStringList systemSounds();
    // The first file of that name, in folder order; empty when there is none.
    static QString pathForSound(const QString& name);
    // Plays the named sound through libcanberra; nothing for an empty or unknown name.
    static void playSoundNamed(const QString& name);

    // Replaces the player (tests); an empty function restores libcanberra.
    using Player = std::function<void(const QString& path)>;
    static void setPlayerForTesting(Player player);
};

} // namespace platform
