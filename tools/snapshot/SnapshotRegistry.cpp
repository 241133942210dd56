#include "tools/snapshot/SnapshotRegistry.h"

#include "platform/ui/View.h"

#include <QPainter>
#include <cmath>

SnapshotRegistry& SnapshotRegistry::instance()
{
    static SnapshotRegistry registry;
    return registry;
}

void SnapshotRegistry::add(const QString& area, const QString& name, SnapshotRender render)
{
    m_entries.push_back({ area, name, std::move(render) });
}

QImage snapshotOfView(platform::View& view, const SnapshotContext& context)
{
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.layoutSubtreeIfNeeded();
    const QSize size = view.size();
    QImage image(QSize(std::ceil(size.width() * context.scale), std::ceil(size.height() * context.scale)),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(context.scale);
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
}
