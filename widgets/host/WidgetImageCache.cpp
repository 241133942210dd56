#include "widgets/host/WidgetImageCache.h"

#include "platform/widgetkit/WidgetFrame.h"

#include <QDataStream>
#include <QIODevice>

namespace widgethost {

namespace {
// A few moments of every distinct widget a desktop holds: past that the oldest are of no use.
constexpr qsizetype kMaximumImages = 512;
} // namespace

WidgetImageCache& WidgetImageCache::shared()
{
    static WidgetImageCache* cache = new WidgetImageCache; // lives until the process ends
    return *cache;
}

QImage WidgetImageCache::image(const platform::WidgetProvider* provider, const platform::TimelineEntry& entry,
    platform::WidgetFamily family, const platform::ViewEnvironment& environment, qreal devicePixelRatio)
{
    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
        out << quintptr(provider) << int(family) << entry.date.timeIntervalSince1970()
            << entry.configuration.has_value() << entry.configuration.value_or(platform::IntentValues())
            << int(environment.colorScheme) << int(environment.layoutDirection) << devicePixelRatio;
    }
    const auto found = m_images.constFind(key);
    if (found != m_images.constEnd())
        return *found;
    if (m_images.size() >= kMaximumImages)
        m_images.clear();
    const QImage drawn
        = platform::WidgetFrame::render(provider->view(entry, family), family, environment, devicePixelRatio);
    ++m_drawn;
    m_images.insert(key, drawn);
    return drawn;
}

} // namespace widgethost
