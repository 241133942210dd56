#include "platform/ui/ApplicationIcon.h"

#include "platform/core/Bundle.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace platform {

namespace {

// Pictures up to this many pixels stay decoded; larger ones are kept as their files' bytes.
constexpr int kKeptDecodedPixels = 128 * 128;

// One of the bundle's pictures: decoded when small, else its file's bytes, decoded when asked for.
// Only a new window asks for the large sizes (to hand every size to the window manager once);
// decoded, the 256 and 512 pixel pictures would hold 1.3 MB for as long as the program runs. The
// windows created together (several at start-up) share one decoding: it is let go when the event
// loop next runs.
struct BundledPicture {
    QSize size;
    QPixmap decoded;
    QByteArray file;
};

QPixmap decode(const QByteArray& file)
{
    // Read from bytes, not a file name: no "@2x" in a name gives the picture a scale.
    QImage image = QImage::fromData(file, "PNG");
    return image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(image));
}

// The bundle's pictures, one per size, handed out as they are. Qt's own engine keeps every
// picture it hands out in the shared pixmap cache, whose flush timer then wakes the program half
// a minute later: each window the program creates asks for every size of its icon.
class BundledIconEngine : public QIconEngine {
public:
    explicit BundledIconEngine(QList<BundledPicture> pictures)
        : m_pictures(std::move(pictures))
    {
        std::sort(m_pictures.begin(), m_pictures.end(),
            [](const BundledPicture& a, const BundledPicture& b) { return a.size.width() < b.size.width(); });
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap best = bestFor(size);
        if (best.isNull())
            return QPixmap();
        // Never scaled up: a larger picture than the file holds shows no more of it.
        QPixmap pixmap = (best.width() <= size.width() && best.height() <= size.height())
            ? best
            : best.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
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
        const BundledPicture* best = coveringOrLargest(size);
        return best ? best->size.scaled(size.boundedTo(best->size), Qt::KeepAspectRatio) : QSize();
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const BundledPicture& picture : m_pictures)
            sizes.append(picture.size);
        return sizes;
    }

    bool isNull() override { return m_pictures.isEmpty(); }
    QString key() const override { return QStringLiteral("zonavia.bundled"); }
    QIconEngine* clone() const override { return new BundledIconEngine(m_pictures); }

private:
    // The smallest picture that covers the size, else the largest.
    const BundledPicture* coveringOrLargest(const QSize& size) const
    {
        for (const BundledPicture& picture : m_pictures)
            if (picture.size.width() >= size.width() && picture.size.height() >= size.height())
                return &picture;
        return m_pictures.isEmpty() ? nullptr : &m_pictures.last();
    }

    // That picture decoded; a file that cannot be decoded gives the next smaller picture.
    QPixmap bestFor(const QSize& size) const
    {
        const BundledPicture* best = coveringOrLargest(size);
        for (const BundledPicture* picture = best; picture;
             picture = picture == m_pictures.data() ? nullptr : picture - 1) {
            if (!picture->decoded.isNull())
                return picture->decoded;
            const qsizetype index = picture - m_pictures.data();
            if (const auto kept = m_decodedNow->constFind(index); kept != m_decodedNow->cend())
                return *kept;
            if (QPixmap decoded = decode(picture->file); !decoded.isNull()) {
                keepUntilTheLoopRuns(index, decoded);
                return decoded;
            }
        }
        return QPixmap();
    }

    void keepUntilTheLoopRuns(qsizetype index, const QPixmap& decoded) const
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        if (m_decodedNow->isEmpty()) {
            QTimer::singleShot(0, app, [held = std::weak_ptr<QHash<qsizetype, QPixmap>>(m_decodedNow)] {
                if (const auto decodedNow = held.lock())
                    decodedNow->clear();
            });
        }
        m_decodedNow->insert(index, decoded);
    }

    QList<BundledPicture> m_pictures;
    // The large pictures decoded since the event loop last ran, by their place in the list.
    std::shared_ptr<QHash<qsizetype, QPixmap>> m_decodedNow = std::make_shared<QHash<qsizetype, QPixmap>>();
};

} // namespace

QIcon ApplicationIcon::icon()
{
    return iconIn(Bundle::resourceFolder() + QStringLiteral("/icons"));
}

QIcon ApplicationIcon::iconIn(const QString& folderPath)
{
    QList<BundledPicture> pictures;
    const QDir folder(folderPath);
    for (const QString& name : folder.entryList({ QStringLiteral("zonavia*.png") }, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        BundledPicture picture;
        picture.file = file.readAll();
        QBuffer buffer(&picture.file);
        picture.size = QImageReader(&buffer, "png").size();
        if (picture.size.isEmpty())
            continue;
        if (picture.size.width() * picture.size.height() <= kKeptDecodedPixels) {
            picture.decoded = decode(picture.file);
            if (picture.decoded.isNull())
                continue;
            picture.file.clear();
        }
        pictures.append(std::move(picture));
    }
    return pictures.isEmpty() ? QIcon() : QIcon(new BundledIconEngine(std::move(pictures)));
}

void ApplicationIcon::install()
{
    const QIcon found = icon();
    if (!found.isNull())
        QApplication::setWindowIcon(found);
}

} // namespace platform
