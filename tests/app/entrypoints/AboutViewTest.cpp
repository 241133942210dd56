#include "app/entrypoints/QXAboutButton.h"
#include "app/entrypoints/QXAboutView.h"
#include "app/entrypoints/YQSUpdateCheck.h"

#include "platform/core/AccessibilityAnnouncer.h"
#include "platform/core/PreferencesSuite.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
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

    // Without a feed, a check says so and sends nothing. The keyboard stays on the button, and a
    // screen reader hears each step.
    QStringList heard;
    platform::AccessibilityAnnouncer::setSink([&](const QString& text, int) { heard << text; });
    const auto restore = qScopeGuard([] { platform::AccessibilityAnnouncer::setSink({}); });
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.checkForUpdatesButton()->setFocus();
    QSignalSpy finished(view.updateCheck(), &YQSUpdateCheck::checkFinished);
    QTest::keyClick(view.checkForUpdatesButton(), Qt::Key_Space);
    EXPECT_TRUE(view.checkForUpdatesButton()->hasFocus());
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(view.updateStatusLabel()->text(), QStringLiteral("No update source is set."));
    EXPECT_TRUE(view.checkForUpdatesButton()->isEnabled());
    EXPECT_TRUE(view.checkForUpdatesButton()->hasFocus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.contains(QStringLiteral("No update source is set.")); }));
}

// Run at scale 2 too: the picture is drawn from the bundle's 256-pixel one, not stretched.
TEST(AboutViewTest, ItsPictureHasThePixelsTheScreenNeeds)
{
    QXAboutView view;
    const QLabel* icon = nullptr;
    for (const QLabel* label : view.findChildren<QLabel*>())
        if (label->accessibleName() == QStringLiteral("Zonavia icon"))
            icon = label;
    ASSERT_NE(icon, nullptr);
    const QPixmap picture = icon->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(128, 128));
    EXPECT_EQ(picture.width(), qRound(128 * view.devicePixelRatioF()));
}

} // namespace
