#include "platform/core/Bundle.h"
#include "platform/ui/ApplicationIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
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

    platform::ApplicationIcon::install();
    QWidget window;
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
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
