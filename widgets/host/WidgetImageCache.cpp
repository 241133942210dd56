#include "widgets/host/WidgetImageCache.h"

#include "platform/widgetkit/WidgetFrame.h"

#include <QDataStream>
#include <QIODevice>

namespace widgethost {

namespace {
// Every distinct widget a desktop holds; past that, configurations long gone are of no use.
constexpr qsizetype kMaximumImages = 512;
} // namespace

WidgetImageCache& WidgetImageCache::shared()
{
    static WidgetImageCache* cache = new WidgetImageCache; // lives until the process ends
    return *cache;
}

WidgetImageCache::Drawing WidgetImageCache::drawing(const platform::WidgetProvider* provider,
    const platform::TimelineEntry& entry, platform::WidgetFamily family, const platform::ViewEnvironment& environment,
    qreal devicePixelRatio)
{
    // What the widget is, apart from the moment: its latest moment replaces the one before, so a
    // clock keeps one image rather than one for every minute it has shown.
    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
        out << quintptr(provider) << int(family) << entry.configuration.has_value()
            << entry.configuration.value_or(platform::IntentValues()) << int(environment.colorScheme)
            << int(environment.layoutDirection) << devicePixelRatio;
    }
    const double moment = entry.date.timeIntervalSince1970();
    const auto found = m_images.constFind(key);
    if (found != m_images.constEnd() && found->moment == moment)
        return found->drawing;
    if (found == m_images.constEnd() && m_images.size() >= kMaximumImages)
        m_images.clear();
    const platform::WKView view = provider->view(entry, family);
    const Drawing drawn { platform::WidgetFrame::render(view, family, environment, devicePixelRatio),
        view.texts(platform::WidgetMetrics::size(family)).join(QStringLiteral(", ")) };
    ++m_drawn;
    m_images.insert(key, { moment, drawn });
    return drawn;
}

} // namespace widgethost
