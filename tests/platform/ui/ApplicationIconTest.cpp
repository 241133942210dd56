#include "platform/core/Bundle.h"
#include "platform/ui/ApplicationIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QList<int> kSizes { 16, 32, 64, 128, 256, 512 };

// The build tree's share/zonavia (the tests run from the build tree).
TEST(ApplicationIcon, EveryWindowCarriesTheBundledIconAtEverySize)
{
    const QIcon icon = platform::ApplicationIcon::icon();
    ASSERT_FALSE(icon.isNull());
    for (int size : kSizes)
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;

    // Each size is the bundle's own picture, its colours whole where it is partly transparent.
    const QDir folder(platform::Bundle::resourceFolder() + QStringLiteral("/icons"));
    for (const QString& name : folder.entryList({ QStringLiteral("zonavia*.png") }, QDir::Files)) {
        const QImage file = QImage(folder.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage shown = icon.pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), file.size()) << name.toStdString();
        int compared = 0;
        for (int y = 0; y < file.height(); ++y)
            for (int x = 0; x < file.width(); ++x) {
                const QRgb want = file.pixel(x, y);
                if (qAlpha(want) < 128 || qAlpha(want) == 255)
                    continue;
                const QRgb got = shown.pixel(x, y);
                ++compared;
                for (int channel : { qRed(got) - qRed(want), qGreen(got) - qGreen(want), qBlue(got) - qBlue(want),
                         qAlpha(got) - qAlpha(want) })
                    ASSERT_LE(std::abs(channel), 2) << name.toStdString() << " at " << x << "," << y;
            }
        EXPECT_GT(compared, 0) << name.toStdString();
    }
    // Smaller sizes than the bundle has are scaled down, never up.
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).size(), QSize(24, 24));
    EXPECT_EQ(icon.pixmap(QSize(1024, 1024)).size(), QSize(512, 512));
    EXPECT_FALSE(icon.pixmap(QSize(32, 32), QIcon::Disabled).isNull());

    platform::ApplicationIcon::install();
    QWidget window;
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

// The large pictures are decoded when asked for and held only until the event loop runs again;
// one whose file turns out damaged gives the next smaller picture.
TEST(ApplicationIcon, LargePicturesAreDecodedWhenAskedAndADamagedOneGivesWay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](int size, QRgb colour, const QString& name) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder.filePath(name), "PNG"));
    };
    write(64, qRgb(200, 0, 0), QStringLiteral("zonavia-64.png"));
    write(256, qRgb(0, 200, 0), QStringLiteral("zonavia.png"));
    write(512, qRgb(0, 0, 200), QStringLiteral("zonavia@2x.png"));
    // The 512 pixel file loses the second half of its bytes.
    QFile damaged(folder.filePath(QStringLiteral("zonavia@2x.png")));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(damaged.resize(damaged.size() / 2));
    damaged.close();

    const QIcon icon = platform::ApplicationIcon::iconIn(folder.path());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize> { QSize(64, 64), QSize(256, 256), QSize(512, 512) }));
    const QPixmap large = icon.pixmap(QSize(256, 256));
    ASSERT_EQ(large.size(), QSize(256, 256));
    EXPECT_EQ(large.toImage().pixel(128, 128), qRgb(0, 200, 0));
    EXPECT_EQ(icon.pixmap(QSize(256, 256)).cacheKey(), large.cacheKey()); // the same pass: decoded once
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(icon.pixmap(QSize(256, 256)).cacheKey(), large.cacheKey()); // let go, decoded anew
    EXPECT_EQ(icon.pixmap(QSize(64, 64)).cacheKey(), icon.pixmap(QSize(64, 64)).cacheKey());

    const QPixmap fallback = icon.pixmap(QSize(512, 512));
    ASSERT_EQ(fallback.size(), QSize(256, 256));
    EXPECT_EQ(fallback.toImage().pixel(128, 128), qRgb(0, 200, 0));
}

// The desktop file names its icon by theme name; the tree beside share/zonavia carries it in the
// hicolor theme at every size, as an installed program would.
TEST(ApplicationIcon, TheDesktopFileNamesAnIconTheTreeCarries)
{
    const QString share = platform::Bundle::resourceFolder();
    QFile desktop(share + QStringLiteral("/zonavia.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
    const QRegularExpressionMatch icon
        = QRegularExpression(QStringLiteral("^Icon=(.+)$"), QRegularExpression::MultilineOption)
              .match(QString::fromUtf8(desktop.readAll()));
    ASSERT_TRUE(icon.hasMatch());
    ASSERT_EQ(icon.captured(1), QStringLiteral("zonavia"));
    for (int size : kSizes) {
        const QString path = QDir(share).filePath(
            QStringLiteral("../icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon.captured(1)));
        EXPECT_EQ(QImageReader(path).size(), QSize(size, size)) << path.toStdString();
    }
}

} // namespace
