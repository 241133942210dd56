#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

namespace platform {

// One image of a status-notifier item as it travels on the bus: width, height and ARGB32 pixels in
// network byte order.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    static SniPixmap fromImage(const QImage& image);
    QImage toImage() const;
};
using SniPixmapList = QList<SniPixmap>;

// The tool tip: icon name, icon images, title and text.
struct SniToolTip {
    QString iconName;
    SniPixmapList iconPixmap;
    QString title;
    QString text;
};

// Registers the types with Qt's D-Bus marshalling (idempotent).
void registerSniTypes();

} // namespace platform

QDBusArgument& operator<<(QDBusArgument& argument, const platform::SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, platform::SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const platform::SniToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, platform::SniToolTip& toolTip);

Q_DECLARE_METATYPE(platform::SniPixmap)
Q_DECLARE_METATYPE(platform::SniToolTip)
