#pragma once

#include "platform/widgetkit/Timeline.h"
#include "platform/widgetkit/ViewEnvironment.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "platform/widgetkit/WidgetProvider.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

namespace widgethost {

// The drawn entries of every widget window of the host, by what they show: widgets of the same
// kind, family and configuration show the same image at the same moment, so the host draws it
// once, whatever the number of windows that show it. Keeps the image of each widget's latest
// moment only. Main thread.
class WidgetImageCache {
public:
    // An entry as drawn: its image, and the texts in it as a screen reader reads them.
    struct Drawing {
        QImage image;
        QString texts;
    };

    static WidgetImageCache& shared();

    Drawing drawing(const platform::WidgetProvider* provider, const platform::TimelineEntry& entry,
        platform::WidgetFamily family, const platform::ViewEnvironment& environment, qreal devicePixelRatio);
    // How many images were drawn (benchmarks and tests).
    int imagesDrawn() const { return m_drawn; }
    // How many images are kept.
    qsizetype imagesKept() const { return m_images.size(); }
    void clear() { m_images.clear(); }

private:
    struct Drawn {
        double moment = 0;
        Drawing drawing;
    };
    QHash<QByteArray, Drawn> m_images;
    int m_drawn = 0;
};

} // namespace widgethost
