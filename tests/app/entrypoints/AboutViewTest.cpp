#include "app/entrypoints/QXAboutButton.h"
#include "app/entrypoints/QXAboutView.h"
#include "app/entrypoints/YQSUpdateCheck.h"

#include "platform/core/AccessibilityAnnouncer.h"
#include "platform/core/PreferencesSuite.h"

#include <QCheckBox>
#include <QDateTime>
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

// Nothing is sent to an address that is not https, and the user reads why; an address of no kind
// is no source.
TEST(AboutViewTest, TellsWhyAFeedAddressIsNotUsed)
{
    auto standard = platform::PreferencesSuite::standard();
    const auto restore
        = qScopeGuard([&] { standard->setValue(QString::fromLatin1(YQSUpdateCheck::feedURLKey), QVariant()); });
    const struct {
        const char* address;
        const char* told;
    } cases[] = {
        { "http://updates.example/feed.xml", "The update source must be an https:// address." },
        { "ftp://updates.example/feed.xml", "The update source must be an https:// address." },
        { "updates.example/feed.xml", "No update source is set." },
        { "", "No update source is set." },
    };
    for (const auto& c : cases) {
        standard->setValue(QString::fromLatin1(YQSUpdateCheck::feedURLKey), QString::fromLatin1(c.address));
        QXAboutView view;
        QSignalSpy finished(view.updateCheck(), &YQSUpdateCheck::checkFinished);
        view.checkForUpdatesButton()->click();
        ASSERT_TRUE(finished.wait(2000)) << c.address;
        EXPECT_EQ(view.updateStatusLabel()->text(), QString::fromUtf8(c.told)) << c.address;
    }
}

// While automatic checks are on, a check runs by itself once the interval since the last check
// has passed, and not before; turned off, none runs.
TEST(AboutViewTest, AutomaticChecksRunAtTheIntervalFromTheLastCheck)
{
    auto standard = platform::PreferencesSuite::standard();
    const auto key = [](const char* name) { return QString::fromLatin1(name); };
    const auto restore = qScopeGuard([&] {
        for (const char* name : { YQSUpdateCheck::automaticChecksKey, YQSUpdateCheck::lastCheckTimeKey,
                 YQSUpdateCheck::checkIntervalKey, YQSUpdateCheck::feedURLKey })
            standard->setValue(key(name), QVariant());
    });
    standard->setValue(key(YQSUpdateCheck::feedURLKey), QVariant()); // nothing is sent
    standard->setValue(key(YQSUpdateCheck::checkIntervalKey), 2 * 24 * 60 * 60);
    const struct {
        const char* what;
        bool automatic;
        int daysAgo;
        bool runs;
    } cases[] = {
        { "two weeks ago", true, 14, true },
        { "yesterday, every two days", true, 1, false },
        { "turned off", false, 14, false },
    };
    for (const auto& c : cases) {
        standard->setValue(key(YQSUpdateCheck::automaticChecksKey), c.automatic);
        standard->setValue(
            key(YQSUpdateCheck::lastCheckTimeKey), QDateTime::currentDateTimeUtc().addDays(-c.daysAgo));
        YQSUpdateCheck check;
        QSignalSpy finished(&check, &YQSUpdateCheck::checkFinished);
        check.scheduleAutomaticChecks();
        EXPECT_EQ(finished.wait(c.runs ? 2000 : 300), c.runs) << c.what;
    }
}

} // namespace
