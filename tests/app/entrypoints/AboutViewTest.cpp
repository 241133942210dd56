#include "app/entrypoints/QXAboutButton.h"
#include "app/entrypoints/QXAboutView.h"
#include "app/entrypoints/YQSUpdateCheck.h"

#include "platform/core/PreferencesSuite.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(AboutViewTest, FitsItsTitleNamesItsMarkAndMirrorsTheUpdateCheck)
{
    platform::PreferencesSuite::standard()->setValue(YQSUpdateCheck::automaticChecksKey, false);
    platform::PreferencesSuite::standard()->setValue(YQSUpdateCheck::feedURLKey, QVariant());
    QXAboutView view;
    view.adjustSize();
    EXPECT_GE(view.width(), view.fontMetrics().horizontalAdvance(view.windowTitle()) + 160);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("About Zonavia"));
    // The mark carries no title of its own to clip; the view names it.
    EXPECT_TRUE(view.webSiteButton()->title().isEmpty());
    EXPECT_EQ(view.webSiteButton()->accessibleName(), QStringLiteral("Web site"));

    // The check box and the flag follow each other both ways.
    EXPECT_FALSE(view.automaticCheckBox()->isChecked());
    view.automaticCheckBox()->setChecked(true);
    EXPECT_TRUE(view.updateCheck()->automaticallyChecksForUpdates());
    view.updateCheck()->setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(view.automaticCheckBox()->isChecked());

    // Without a feed, a check says so and sends nothing.
    QSignalSpy finished(view.updateCheck(), &YQSUpdateCheck::checkFinished);
    view.checkForUpdatesButton()->click();
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(view.updateStatusLabel()->text(), QStringLiteral("No update source is set."));
    EXPECT_TRUE(view.checkForUpdatesButton()->isEnabled());
}

} // namespace
