#include "widgets/snapshot/WidgetSnapshots.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Also the way to look at the pictures: ZV_WIDGET_SNAPSHOTS=<folder> keeps them there.
TEST(WidgetSnapshots, PicturesEveryWidgetInEachSize)
{
    QTemporaryDir temporary;
    const QString folder = qEnvironmentVariableIsEmpty("ZV_WIDGET_SNAPSHOTS")
        ? temporary.path()
        : qEnvironmentVariable("ZV_WIDGET_SNAPSHOTS");
    zvSnapshotWidgets(folder);
    const QStringList files = QDir(folder).entryList({ "widget-*.png" });
    // classic: 2 sizes, clocks and mini: 3 sizes, the calendar 3 sizes on 2 days; 3 themes,
    // 2 schemes, 2 directions, 2 scales.
    EXPECT_EQ(files.size(), (2 + 3 + 3 + 3 * 2) * 3 * 2 * 2 * 2);
    const QImage large(QDir(folder).filePath("widget-clocks-large-theme5-dark-ltr@2x.png"));
    EXPECT_EQ(large.size(), QSize(664, 664));
    const QImage small(QDir(folder).filePath("widget-miniclocks-small-theme1-light-rtl@1x.png"));
    EXPECT_EQ(small.size(), QSize(158, 158));
}
