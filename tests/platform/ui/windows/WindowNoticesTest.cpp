/*
 * Checks the notices a watched window posts when it is resized or changes to and from full screen.
 * A recorder subscribes to six notice names at the default centre and keeps them in order of
 * arrival; the fixture shows a window, attaches the watcher, and the tests then compare the
 * recorded list.
 */
#include "platform/core/NotificationCenter.h"
#include "platform/ui/WindowNotices.h"
#include "tests/support/TestSupport.h"

#include <QObject>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class NoticeRecorder : public QObject {
public:
    QStringList names;
    NoticeRecorder()
    {
        using namespace platform::windownotice;
        for (const char* name : { willStartLiveResize, didEndLiveResize, willEnterFullScreen, didEnterFullScreen,
                 willExitFullScreen, didExitFullScreen })
            platform::NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(name),
                [this](const platform::Notification& notice) { names << notice.name; });
    }
    // The callbacks capture this object, and the default centre outlives it, so they must be
    // removed here.
    ~NoticeRecorder() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }
};

// A shown window that is watched, and what it announces from then on.
struct WindowNoticesTest : ::testing::Test {
    void SetUp() override
    {
        window.resize(300, 200);
        window.show();
        // Attached only after the window is sized and shown, so that the initial sizing isn't
        // taken for a user's resize.
        notices = new platform::WindowNotices(&window);
    }
    QWidget window;
    platform::WindowNotices* notices = nullptr;
    // Declared last and so destroyed first: it stops observing before the window goes.
    NoticeRecorder recorder;
};

} // namespace

TEST_F(WindowNoticesTest, AResizeTheProgramDidNotAskForIsALiveResizeUntilAQuietSpell)
{

    // The program fitting the window to its content is no live resize.
    notices->expectSize(QSize(300, 260));
    // The size has to be announced before this call, since the resize is judged against the
    // expected one.
    window.resize(300, 260);
    EXPECT_TRUE(recorder.names.isEmpty());

    window.resize(400, 260);
    window.resize(420, 260);
    // Two resizes in a row belong to one live resize, so the start is posted once and no end yet.
    EXPECT_EQ(recorder.names, QStringList { "QXWindowWillStartLiveResize" });
    EXPECT_TRUE(notices->isLiveResizing());
    // The end comes with time and not with a further resize, so the test has to wait for it.
    EXPECT_TRUE(zvtest::waitUntil([&] { return !notices->isLiveResizing(); }));
    EXPECT_EQ(recorder.names, (QStringList { "QXWindowWillStartLiveResize", "QXWindowDidEndLiveResize" }));
    EXPECT_FALSE(notices->isLiveResizing());
}

TEST_F(WindowNoticesTest, FullScreenIsAnnouncedEachWayOnce)
{
    window.setWindowState(Qt::WindowFullScreen);
    // The window system may change the state later than the request, so each direction is awaited
    // before the next is asked for.
    ASSERT_TRUE(zvtest::waitUntil([&] { return notices->isFullScreen(); }));
    window.setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !notices->isFullScreen(); }));
    const QStringList entering { "QXWindowWillEnterFullScreen", "QXWindowDidEnterFullScreen" };
    const QStringList leaving { "QXWindowWillExitFullScreen", "QXWindowDidExitFullScreen" };
    QStringList fullScreen;
    // Going full screen also changes the size, which can add live resize notices; only the
    // full-screen ones are compared.
    for (const QString& name : recorder.names)
        if (name.contains("FullScreen"))
            fullScreen << name;
    EXPECT_EQ(fullScreen, entering + leaving);
}
