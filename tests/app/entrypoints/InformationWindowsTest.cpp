#include "app/entrypoints/QXWhatNewControl.h"
#include "app/entrypoints/ZVLinkOpener.h"
#include "app/interfacekit/views/QXWebView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

TEST(InformationWindowsTest, OneWindowPerTagUntilItCloses)
{
    auto& control = QXWhatNewControl::sharedInstance();
    QPointer<QXWhatNewWindow> keyboard = control.openPanelForTag(300);
    ASSERT_TRUE(keyboard);
    EXPECT_TRUE(keyboard->webView()->textBrowser()->toPlainText().contains(QStringLiteral("Shift")));
    keyboard->webView()->textBrowser()->clear();
    EXPECT_EQ(control.openPanelForTag(300), keyboard.data());
    EXPECT_FALSE(keyboard->webView()->textBrowser()->toPlainText().isEmpty()); // reloaded

    keyboard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(keyboard.isNull());
    QPointer<QXWhatNewWindow> again = control.openPanelForTag(300);
    ASSERT_TRUE(again);

    EXPECT_EQ(control.openPanelForTag(303), nullptr);
    QPointer<QXWhatNewWindow> empty = control.openPanelForTag(400);
    ASSERT_TRUE(empty);
    EXPECT_NE(empty.data(), again.data());
    EXPECT_TRUE(empty->webView()->textBrowser()->toPlainText().isEmpty());
    EXPECT_FALSE(control.openPanelForTag(301)->webView()->textBrowser()->toPlainText().isEmpty());
    for (int tag : { 300, 301, 302, 400 })
        control.openPanelForTag(tag)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(LinkOpenerTest, OnlyWebMailAndMeetingSchemesLeaveTheProgram)
{
    QList<QUrl> opened;
    ZVLinkOpener::setOpenerForTesting([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        { "https://example.com/a", true },
        { "HTTP://example.com", true },
        { "mailto:a@example.com", true },
        { "zoommtg://zoom.us/join?confno=1", true },
        { "msteams:/l/meetup-join/x", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "smb://host/share", false },
        { "x-custom-handler:run", false },
        { "", false },
        { "/relative/path", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        EXPECT_EQ(ZVLinkOpener::openURL(QUrl(QString::fromLatin1(c.url))), c.allowed);
        EXPECT_EQ(opened.size(), c.allowed ? 1 : 0);
    }
    ZVLinkOpener::setOpenerForTesting({});
}

} // namespace
