/*
 * Turns the desktop's recorded wallpaper setting into a softened background image in three
 * separate steps: picturePath finds the file, loadPicture reads it, and screenBackground fits and
 * blurs it. picturePath asks both desktops' readers in turn, and each reader turns its own format
 * into an absolute local path. A step that fails answers an empty string or a null image, which
 * the next step accepts and passes on as a null image, so a caller can chain them and test the end
 * result. The class keeps no state between calls.
 */
#include "app/takeabreak/ZVDesktopPicture.h"

#include <QDir>
#include "platform/core/RegularFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

namespace {
constexpr qint64 maxSettingsFileBytes = 1024 * 1024;
constexpr int gsettingsTimeoutMs = 2000;

// Blocks the calling thread until gsettings ends. A missing program, a timeout, a crash or a
// non-zero exit code each give an empty string, which the callers treat as no picture set.
QString runGsettings(const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    // This is also false when the program could not be started. After a timeout the process is
    // killed and waited for again, so the QProcess is not destroyed while its child still runs;
    // the two waits together can take up to 4 seconds.
    if (!process.waitForFinished(gsettingsTimeoutMs)) {
        process.kill();
        process.waitForFinished(gsettingsTimeoutMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput().left(64 * 1024));
}

QString gnomePath(const ZVDesktopPicture::Sources& sources)
{
    if (!sources.gsettings)
        return {};
    return ZVDesktopPicture::pathFromGnomeSetting(sources.gsettings({ QStringLiteral("get"),
        QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri") }));
}

QString xfcePath(const ZVDesktopPicture::Sources& sources)
{
    if (sources.configHome.isEmpty())
        return {};
    return ZVDesktopPicture::pathFromXfceSettings(
        QDir(sources.configHome)
            .filePath(QStringLiteral("xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml")));
}
} // namespace

ZVDesktopPicture::Sources ZVDesktopPicture::systemSources()
{
    Sources sources;
    sources.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    sources.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    sources.gsettings = runGsettings;
    return sources;
}

QString ZVDesktopPicture::picturePath(const Sources& sources)
{
    // XDG_CURRENT_DESKTOP can hold several names separated by colons, so the name is searched for
    // within the value rather than compared with it.
    const bool xfceFirst = sources.currentDesktop.contains(QLatin1String("XFCE"), Qt::CaseInsensitive);
    // The other desktop's reader is still asked when the first finds nothing, so an unknown or
    // empty desktop name tries GNOME and then XFCE.
    for (const auto& read : { xfceFirst ? xfcePath : gnomePath, xfceFirst ? gnomePath : xfcePath }) {
        const QString path = read(sources);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString ZVDesktopPicture::pathFromGnomeSetting(const QString& printed)
{
    // gsettings prints a string value quoted: 'file:///…' (or "…" when it holds a ').
    QString value = printed.trimmed();
    // The length test keeps a lone quote from counting as both the opening and the closing one. An
    // empty setting, printed as two quotes, becomes an empty string here and ends at the next
    // test.
    if (value.size() >= 2 && (value.front() == QLatin1Char('\'') || value.front() == QLatin1Char('"'))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (value.isEmpty())
        return {};
    const QUrl url(value);
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    return QFileInfo(path).isAbsolute() ? path : QString();
}

QString ZVDesktopPicture::pathFromXfceSettings(const QString& xmlFile)
{
    // The desktop's file, read as the program reads its own: a FIFO or device in its place neither
    // blocks nor floods the reader.
    const platform::RegularFile::Read read = platform::RegularFile::read(xmlFile, maxSettingsFileBytes);
    if (!read.ok())
        return {};
    QXmlStreamReader xml(read.bytes);
    QStringList names; // the nested property names down to the current one
    // A syntax error also makes atEnd true, so a damaged file ends the loop instead of spinning; a
    // path found before the damage has already been returned.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("property")) {
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            names.append(name);
            const bool image = name == QLatin1String("last-image") || name == QLatin1String("image-path");
            // The image property counts at any depth below backdrop, for instance backdrop, then a
            // screen, then a monitor, then last-image. One with an empty or relative value is
            // passed over and the search goes on.
            if (image && names.contains(QLatin1String("backdrop"))) {
                const QString path = xml.attributes().value(QLatin1String("value")).toString();
                if (QFileInfo(path).isAbsolute())
                    return path;
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("property")
            && !names.isEmpty()) {
            // Each property's end takes off the name its start added, so names holds just the open
            // ancestors. Without this, an image property after the backdrop block would still seem
            // to be inside it.
            names.removeLast();
        }
    }
    return {};
}

QImage ZVDesktopPicture::loadPicture(const QString& path)
{
    const QFileInfo info(path);
    // Only a plain local file: no folder, device or pipe that would block or never end.
    if (path.isEmpty() || !info.isAbsolute() || !info.isFile() || info.size() > maxFileBytes)
        return {};
    QImageReader reader(path);
    // The size comes from the file's header where the format allows it, so an oversized picture is
    // turned away before its pixels are decoded. Other formats give an invalid size and are
    // checked after reading.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxPixelSide || size.height() > maxPixelSide))
        return {};
    QImage image = reader.read();
    // A failed read gives a null image with width and height 0, which passes this test and is
    // returned as the null result.
    if (image.width() > maxPixelSide || image.height() > maxPixelSide)
        return {};
    return image;
}

QImage ZVDesktopPicture::screenBackground(const QImage& picture, const QSize& size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    // The picture is scaled until it covers the screen, and the overflow is cut equally from both
    // sides. A 4000 by 3000 picture on a 1920 by 1080 screen becomes 1920 by 1440 and loses 180
    // rows at the top and at the bottom.
    const QImage zoomed = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage filled = zoomed.copy((zoomed.width() - size.width()) / 2,
        (zoomed.height() - size.height()) / 2, size.width(), size.height());
    // Drawn small and back up again, the picture is blurred like frosted glass.
    const QSize small((size.width() + 23) / 24, (size.height() + 23) / 24);
    return filled.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}
