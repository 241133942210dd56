/*
 * Converts icons between QImage and the pixel format of status items, and marshals pixmaps and
 * tooltips for D-Bus. Pixels travel as 32-bit ARGB in network byte order, so both conversions go
 * through the big-endian helpers. The stream operators must read fields in the order they are
 * written, and registerSniTypes() makes the types known to QtDBus before they are used.
 */
#include "platform/ui/statusitem/SniTypes.h"

#include <QDBusMetaType>
#include <QtEndian>

namespace platform {

SniPixmap SniPixmap::fromImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    SniPixmap pixmap;
    pixmap.width = argb.width();
    pixmap.height = argb.height();
    // Widened before multiplying, so large images do not overflow int. A 22 by 22 icon takes 1936
    // bytes.
    pixmap.bytes.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto* out = reinterpret_cast<uchar*>(pixmap.bytes.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        // The pixel 0x80FF0000 becomes the bytes 80 FF 00 00 on any machine, alpha first.
        for (int x = 0; x < argb.width(); ++x, out += 4)
            qToBigEndian<quint32>(line[x], out);
    }
    return pixmap;
}

QImage SniPixmap::toImage() const
{
    // The size and the bytes are separate fields and may disagree, so they are checked before the
    // loop reads: too few bytes or an empty size give a null image, surplus bytes are ignored.
    if (width <= 0 || height <= 0 || bytes.size() < qsizetype(width) * height * 4)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    const auto* in = reinterpret_cast<const uchar*>(bytes.constData());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 4)
            line[x] = qFromBigEndian<quint32>(in);
    }
    return image;
}

void registerSniTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<SniPixmapList>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace platform

QDBusArgument& operator<<(QDBusArgument& argument, const platform::SniPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, platform::SniPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const platform::SniToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.iconPixmap << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, platform::SniToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.iconPixmap >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}
