#include "platform/ui/ApplicationIcon.h"

#include "platform/core/Bundle.h"

#include <QApplication>
#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace platform {

namespace {

// The bundle's pictures, one per size, handed out as they are. Qt's own engine keeps every
// picture it hands out in the shared pixmap cache, whose flush timer then wakes the program half
// a minute later: each window the program creates asks for every size of its icon.
class BundledIconEngine : public QIconEngine {
public:
    explicit BundledIconEngine(QList<QPixmap> pixmaps)
        : m_pixmaps(std::move(pixmaps))
    {
        std::sort(m_pixmaps.begin(), m_pixmaps.end(),
            [](const QPixmap& a, const QPixmap& b) { return a.width() < b.width(); });
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QPixmap* best = bestFor(size);
        if (!best)
            return QPixmap();
        // Never scaled up: a larger picture than the file holds shows no more of it.
        QPixmap pixmap = (best->width() <= size.width() && best->height() <= size.height())
            ? *best
            : best->scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        if (!picture.isNull())
            painter->drawPixmap(rect, picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QPixmap* best = bestFor(size);
        return best ? best->size().scaled(size.boundedTo(best->size()), Qt::KeepAspectRatio) : QSize();
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const QPixmap& pixmap : m_pixmaps)
            sizes.append(pixmap.size());
        return sizes;
    }

    bool isNull() override { return m_pixmaps.isEmpty(); }
    QString key() const override { return QStringLiteral("zonavia.bundled"); }
    QIconEngine* clone() const override { return new BundledIconEngine(m_pixmaps); }

private:
    // The smallest picture that covers the size, else the largest.
    const QPixmap* bestFor(const QSize& size) const
    {
        for (const QPixmap& pixmap : m_pixmaps)
            if (pixmap.width() >= size.width() && pixmap.height() >= size.height())
                return &pixmap;
        return m_pixmaps.isEmpty() ? nullptr : &m_pixmaps.last();
    }

    QList<QPixmap> m_pixmaps;
};

} // namespace

QIcon ApplicationIcon::icon()
{
    QList<QPixmap> pixmaps;
    const QDir folder(Bundle::resourceFolder() + QStringLiteral("/icons"));
    for (const QString& name : folder.entryList({ QStringLiteral("zonavia*.png") }, QDir::Files)) {
        QImage image(folder.filePath(name));
        if (image.isNull())
            continue;
        // Sizes count in pixels, whatever the file's name says of its scale.
        image.setDevicePixelRatio(1);
        pixmaps.append(QPixmap::fromImage(std::move(image)));
    }
    return pixmaps.isEmpty() ? QIcon() : QIcon(new BundledIconEngine(std::move(pixmaps)));
}

void ApplicationIcon::install()
{
    const QIcon found = icon();
    if (!found.isNull())
        QApplication::setWindowIcon(found);
}

} // namespace platform
