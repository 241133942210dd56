/*
 * Exercises the information windows and the one gate through which links leave the program.
 * openPanelForTag returns the window already open for a tag or makes a new one, and a closed
 * window goes away by deferred deletion. The window control and the link opener's test hook are
 * both shared by the whole process, so the tests close the windows they opened and put back an
 * empty opener. The link tests install a recorder in place of the real opener, so nothing is
 * launched and a link is judged by the result and the recorded URL.
 */
#include "app/entrypoints/QXWhatNewControl.h"
#include "app/entrypoints/ZVLinkOpener.h"
#include "app/interfacekit/views/QXWebView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

TEST(InformationWindowsTest, OneWindowPerTagUntilItCloses)
{
    auto& control = QXWhatNewControl::sharedInstance();
    // A QPointer turns null when its window is destroyed, which is how the test sees below that
    // closing really deletes it.
    QPointer<QXWhatNewWindow> keyboard = control.openPanelForTag(302);
    ASSERT_TRUE(keyboard);
    EXPECT_TRUE(keyboard->webView()->textBrowser()->toPlainText().contains(QStringLiteral("Shift")));
    EXPECT_EQ(keyboard->size(), QSize(700, 600));
    // Emptying the page first shows that asking again for an open window loads its page anew as
    // well as returning the same window.
    keyboard->webView()->textBrowser()->clear();
    EXPECT_EQ(control.openPanelForTag(302), keyboard.data());
    EXPECT_FALSE(keyboard->webView()->textBrowser()->toPlainText().isEmpty()); // reloaded

    keyboard->close();
    // close() only schedules the deletion. No event loop runs here, so the pending deletions are
    // delivered by hand; without this the pointer would still be set at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(keyboard.isNull());
    QPointer<QXWhatNewWindow> again = control.openPanelForTag(302);
    ASSERT_TRUE(again);
    // The credits are not the shortcuts page, and their window is narrower.
    QXWhatNewWindow* credits = control.openPanelForTag(300);
    EXPECT_FALSE(credits->webView()->textBrowser()->toPlainText().contains(QStringLiteral("Shift")));
    EXPECT_EQ(credits->size(), QSize(400, 600));

    // Two kinds of tag without a page: 303 gets no window at all, while 400 gets one with an empty
    // page at the narrower size.
    EXPECT_EQ(control.openPanelForTag(303), nullptr);
    QPointer<QXWhatNewWindow> empty = control.openPanelForTag(400);
    ASSERT_TRUE(empty);
    EXPECT_NE(empty.data(), again.data());
    EXPECT_TRUE(empty->webView()->textBrowser()->toPlainText().isEmpty());
    EXPECT_EQ(empty->size(), QSize(400, 600));
    EXPECT_FALSE(control.openPanelForTag(301)->webView()->textBrowser()->toPlainText().isEmpty());
    // Each tag's window is still open, so asking for it returns that window to be closed. Windows
    // left open would stay with the shared control for the next test.
    for (int tag : { 300, 301, 302, 400 })
        control.openPanelForTag(tag)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each information window says what it shows.
TEST(InformationWindowsTest, EachWindowHasItsOwnTitle)
{
    auto& control = QXWhatNewControl::sharedInstance();
    const struct {
        int tag;
        const char* title;
    } cases[] = { { 300, "Credits" }, { 301, "What's New in Zonavia" }, { 302, "Keyboard Shortcuts" },
        { 400, "Zonavia" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        QXWhatNewWindow* window = control.openPanelForTag(c.tag);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(LinkOpenerTest, OnlyWebMailAndMeetingSchemesLeaveTheProgram)
{
    // The recorder reports success for whatever reaches it, so a false from openURL can only come
    // from the scheme check. The list must outlive the hook, which is why the hook is cleared at
    // the end.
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
        // The return value alone would not show that a refused link stayed inside; the recorder
        // must be empty too.
        EXPECT_EQ(opened.size(), c.allowed ? 1 : 0);
    }
    ZVLinkOpener::setOpenerForTesting({});
}

// A mail link found in an event's text reaches the mail program with its address and the fields
// that fill in a message, never with a file to attach or other fields a mail program acts on.
TEST(LinkOpenerTest, MailLinksKeepOnlyTheFieldsOfAMessage)
{
    QList<QUrl> opened;
    ZVLinkOpener::setOpenerForTesting([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // Field names are matched whatever their case or encoding: ATTACH is dropped, and so is
    // %61ttach, since %61 is the letter a. A semicolon separates fields as well, so
    // "subject=Hi;attachment=/etc/passwd" keeps only the subject. When no field survives, the
    // question mark goes too, and a fragment is removed. An https link passes with its query
    // untouched.
    const struct {
        const char* link;
        const char* handedOn;
    } cases[] = {
        { "mailto:a@example.com?subject=Hi&attach=/home/u/.ssh/id_rsa", "mailto:a@example.com?subject=Hi" },
        { "mailto:a@example.com?ATTACH=%2Fetc%2Fpasswd&body=x%26y", "mailto:a@example.com?body=x%26y" },
        { "mailto:a@example.com?%61ttach=/etc/passwd", "mailto:a@example.com" },
        { "mailto:a@example.com?subject=Hi;attachment=/etc/passwd", "mailto:a@example.com?subject=Hi" },
        { "mailto:a@example.com?to=b@example.com&cc=c@example.com&bcc=d@example.com&x-mailer=1",
            "mailto:a@example.com?to=b@example.com&cc=c@example.com&bcc=d@example.com" },
        { "mailto:a@example.com#attach=/etc/passwd", "mailto:a@example.com" },
        { "https://example.com/?attach=1", "https://example.com/?attach=1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        ASSERT_TRUE(ZVLinkOpener::openURL(QUrl(QString::fromLatin1(c.link))));
        ASSERT_EQ(opened.size(), 1);
        // The fully encoded form is compared because the body x%26y must keep its %26: a bare &
        // would end the body at x and start a new field y.
        EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded).toStdString(), std::string(c.handedOn));
    }
    ZVLinkOpener::setOpenerForTesting({});
}

} // namespace

// The link tags of buttons and menu items: each named one opens its destination through the
// allow-list; the others open nothing.
TEST(LinkOpenerTest, TagsOpenTheirDestinations)
{
    QList<QUrl> opened;
    ZVLinkOpener::setOpenerForTesting([&](const QUrl& url) {
        opened << url;
        return true;
    });
    for (int tag : { 200, 201, 202, 203, 204, 205, 206, 210, 211, 212, 213, 260, 300 }) {
        SCOPED_TRACE(tag);
        opened.clear();
        EXPECT_TRUE(ZVLinkOpener::openLinkWithTag(tag));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.first().scheme() == QLatin1String("https") || opened.first().scheme() == QLatin1String("mailto"));
    }
    // Two tags share one destination, so 300 must follow whenever the address behind 202 changes.
    EXPECT_EQ(ZVLinkOpener::urlForTag(300), ZVLinkOpener::urlForTag(202));
    // Cleared once before the loop, so the check after it covers all the refused tags together.
    opened.clear();
    for (int tag : { 207, 214, 400, 401, 402, 0, -1 })
        EXPECT_FALSE(ZVLinkOpener::openLinkWithTag(tag));
    EXPECT_TRUE(opened.isEmpty());
    ZVLinkOpener::setOpenerForTesting({});
}
