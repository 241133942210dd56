#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

// The desktop's picture as the desktop itself records it: GNOME's background setting (asked of
// gsettings when it is installed) or XFCE's desktop settings file. The screen is never captured:
// a break must not copy what other programs show.
class ZVDesktopPicture {
public:
    // Where the desktop keeps its settings; tests give their own.
    struct Sources {
        // XDG_CURRENT_DESKTOP: decides which desktop is asked first.
        QString currentDesktop;
        // The folder holding xfce4/xfconf/….
        QString configHome;
        // Runs gsettings with these arguments and answers what it printed; empty when it is not
        // installed or does not answer in time.
        std::function<QString(const QStringList& arguments)> gsettings;
    };

    // Pictures larger than this are not read.
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
    static constexpr int maxPixelSide = 16384;

    static Sources systemSources();

    // The picture file of the current desktop, or empty when none is set or it is not a local
    // file.
    static QString picturePath(const Sources& sources);
    // The path in gsettings' answer for picture-uri ('file:///…'); empty for anything else.
    static QString pathFromGnomeSetting(const QString& printed);
    // The first backdrop image of XFCE's desktop settings file.
    static QString pathFromXfceSettings(const QString& xmlFile);

    // The picture of a local regular file within the size limits; a null image otherwise.
    static QImage loadPicture(const QString& path);
    // The picture filling a screen of this size as the desktop shows it (zoomed, centred, the
    // overflow cut off), softened so text over it reads; the caller darkens it.
    static QImage screenBackground(const QImage& picture, const QSize& size);
};
