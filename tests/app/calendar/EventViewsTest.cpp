/*
 * Checks what the calendar views show and do for events the test supplies: the time text, the
 * choice of event for the up-next and on-now views, the icon of a meeting link, a day's rows and
 * the scrolling list. Text and choice are tested through static functions with tables of cases.
 * The views are laid out, given a date and clicked, and the outcome is read from their parts or
 * from the fixture's recorders, after settle() where an effect arrives through the event loop.
 */
#include "tests/app/calendar/EventViewsFixture.h"

#include "app/calendar/Constants.h"
#include "app/calendar/ExtraVideo.h"
#include "app/calendar/QXEventKitListView.h"
#include "app/calendar/ZVCalendarWhatsCurrentEventComplication.h"
#include "app/calendar/ZVCalendarWhatsNextEventComplication.h"
#include "app/calendar/ZVEventTimeView.h"
#include "app/calendar/ZVEventTitleView.h"
#include "app/calendar/ZVEventUnitView.h"
#include "app/calendar/ZVEventVideoIconView.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferencesSuite.h"
#include "platform/core/TimerSource.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using Kind = ZVCalendarEventComplication::Kind;
const QString meetLink = QStringLiteral("https://meet.google.com/abc-defg-hij");

// The shared formatter supplies the expected texts, so the tests fix which text appears and not
// how a time is written.
QString timeOf(double instant)
{
    return QXDateTimeFormatter::sharedInstance().stringLabelTime(platform::Date(instant));
}
QString startsAt(double instant)
{
    return QXMessagesObject::fillPlaceholders(
        QXDateTimeFormatter::sharedInstance().startsAtTranslated(), { timeOf(instant) });
}
QString endsAt(double instant)
{
    return QXMessagesObject::fillPlaceholders(
        QXDateTimeFormatter::sharedInstance().endsAtTranslated(), { timeOf(instant) });
}
QString allDay()
{
    return QXDateTimeFormatter::sharedInstance().allDayTranslated();
}

// Whether the title's text and the icon share some of the row's width.
bool sideBySide(const ZVEventTitleView& title, const QWidget* icon)
{
    // textRect() is relative to the title; adding the title's x brings it into the coordinates of
    // the icon's frame.
    const QRectF text = title.textRect();
    const double left = title.layoutGeometry().x() + text.left();
    const QRectF iconFrame = static_cast<const platform::View*>(icon)->layoutGeometry();
    // True when the two do not overlap sideways. With text from 30 to 200, an icon at 2 to 26
    // passes and one at 10 to 34 fails; touching edges pass.
    return iconFrame.right() <= left || iconFrame.left() >= left + text.width();
}

using EventTimeTextTest = EventViewsFixture;

// An event within one day shows both times. One over several days shows its start on the first,
// its end on the last and the all-day text in between. Ending exactly at midnight still counts as
// within the day.
TEST_F(EventTimeTextTest, SaysWhatIsLeftOfTheEventOnTheShownDay)
{
    const double ten = at(2027, 3, 3, 10), eleven = at(2027, 3, 3, 11);
    const double late = at(2027, 3, 3, 22), early = at(2027, 3, 4, 2);
    const double jan5 = at(2027, 1, 5, 10), feb5 = at(2027, 2, 5, 11);
    struct Case {
        const char* what;
        double day, start, end;
        // Up next puts the times on one line with a dash, a list puts them on two.
        bool allDay, upNext;
        QString expected;
    } cases[] = {
        { "one hour, up next", ten, ten, eleven, false, true, timeOf(ten) + " - " + timeOf(eleven) },
        { "one hour, in a list", ten, ten, eleven, false, false, timeOf(ten) + "\n" + timeOf(eleven) },
        { "over midnight, first day", ten, late, early, false, true, startsAt(late) },
        { "over midnight, second day", early, late, early, false, false, endsAt(early) },
        { "middle of three days", at(2027, 3, 5), at(2027, 3, 4, 9), at(2027, 3, 6, 17), false, true,
            QXMessagesObject::QXLocalizeString(allDay()) },
        // The same day of the month a month later is another day.
        { "5 January to 5 February, first day", jan5, jan5, feb5, false, true, startsAt(jan5) },
        { "5 January to 5 February, last day", feb5, jan5, feb5, false, true, endsAt(feb5) },
        { "5 January to 5 February, in between", at(2027, 1, 20), jan5, feb5, false, true,
            QXMessagesObject::QXLocalizeString(allDay()) },
        { "ends at midnight", late, late, at(2027, 3, 4), false, true,
            timeOf(late) + " - " + timeOf(at(2027, 3, 4)) },
        { "all day", ten, at(2027, 3, 3), at(2027, 3, 4), true, false, allDay() },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            ZVEventTimeView::timeStringFor(dayOf(c.day), c.start, c.end, c.allDay, c.upNext), c.expected)
            << c.what;
    }
}

using EventChoiceTest = EventViewsFixture;

// Up next is the nearest start not yet past, and on now is the event in progress that ends first.
// An all-day event stands in when no timed one fits, and nullopt means there is neither.
TEST_F(EventChoiceTest, PicksTheNearestToComeAndTheFirstToEnd)
{
    const double now = at(2027, 3, 3, 9, 59, 30);
    const double ten = at(2027, 3, 3, 10), eleven = at(2027, 3, 3, 11);
    // The trip, seen at noon on the 3rd, ends at 8:00 on the 5th, 44 hours later. That is over the
    // one-day limit, so the holiday at index 1 is taken.
    const double day = at(2027, 3, 3), nextDay = at(2027, 3, 4);
    struct Case {
        const char* what;
        QList<QVariantMap> events;
        double date;
        // Indexes into events. Of two starts at ten the later record wins; of two all-day events
        // up next takes the first and on now the last.
        std::optional<qsizetype> upNext, current;
    } cases[] = {
        { "half a minute before ten", { event("ten", ten, eleven), event("eleven", eleven, eleven + 3600) },
            now, 0, std::nullopt },
        { "two at ten: the later record", { event("a", ten, eleven), event("b", ten, eleven) }, now, 1,
            std::nullopt },
        { "starting now is up next and on now", { event("now", ten, eleven) }, ten, 0, 0 },
        { "in progress, ends first",
            { event("long", at(2027, 3, 3, 9), eleven), event("short", at(2027, 3, 3, 9), ten) }, now,
            std::nullopt, 1 },
        // An event ending more than a day away is never on now; the day's all-day event stands in.
        { "over a day left",
            { event("trip", at(2027, 3, 2, 8), at(2027, 3, 5, 8)), event("holiday", day, nextDay, true) },
            at(2027, 3, 3, 12), 1, 1 },
        { "all-day events only", { event("first", day, nextDay, true), event("second", day, nextDay, true) },
            at(2027, 3, 3, 12), 0, 1 },
        { "nothing", {}, now, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        QVariantList list;
        for (const QVariantMap& e : c.events)
            list.append(e);
        EXPECT_EQ(ZVCalendarEventComplication::chosenEventIndex(Kind::UpNext, list, c.date), c.upNext)
            << c.what;
        EXPECT_EQ(ZVCalendarEventComplication::chosenEventIndex(Kind::Now, list, c.date), c.current)
            << c.what;
    }
}

// The fake timers are in place before the QXTimer is made and go after it, hence the opposite
// order in TearDown().
class EventComplicationTest : public EventViewsFixture {
public:
    void SetUp() override
    {
        EventViewsFixture::SetUp();
        m_timers.emplace(platform::Date(at(2027, 3, 3, 9, 59, 30)));
        m_timer = std::make_unique<QXTimer>();
    }
    void TearDown() override
    {
        // The direction belongs to the whole application and would carry over into later tests.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        m_timer.reset();
        m_timers.reset();
        EventViewsFixture::TearDown();
    }
    // The view is built on a raw pointer to m_timer, so a test must let it go before TearDown(),
    // as a local variable does.
    std::unique_ptr<ZVCalendarEventComplication> make(Kind kind)
    {
        std::unique_ptr<ZVCalendarEventComplication> view;
        if (kind == Kind::UpNext)
            view = std::make_unique<ZVCalendarWhatsNextEventComplication>(m_timer.get());
        else
            view = std::make_unique<ZVCalendarWhatsCurrentEventComplication>(m_timer.get());
        view->setLayoutGeometry(QRectF(0, 0, 340, 24));
        // The cases set the shown date themselves.
        QObject::disconnect(m_timer.get(), nullptr, view.get(), nullptr);
        return view;
    }
    std::optional<platform::ScopedFakeTimers> m_timers;
    std::unique_ptr<QXTimer> m_timer;
};

// The view chooses again when more than 60 seconds have passed since its last update. From
// 9:59:30, 10:00:30 is exactly 60 and keeps Standup; 10:00:31 is 61 and drops it.
TEST_F(EventComplicationTest, ShowsTheChosenMeetingWithItsIconAndFollowsOnlyMinuteSteps)
{
    const double ten = at(2027, 3, 3, 10);
    // The link is given as the location, not as the url, and is still found. The bytes of toUtf8()
    // live to the end of the statement, by when event() has made a QVariant of them.
    m_events
        = { event("Standup", ten, ten + 1800, false, "(null)", meetLink.toUtf8().constData(), "Agenda") };
    auto view = make(Kind::UpNext);
    view->setDate(ten - 30);
    settle();
    EXPECT_EQ(view->titleView()->stringValue(), "Standup");
    EXPECT_TRUE(sideBySide(*view->titleView(), view->videoServiceView()));
    EXPECT_EQ(view->timeView()->stringValue(), timeOf(ten) + " - " + timeOf(ten + 1800));
    EXPECT_EQ(view->qxDescription(), "Standup, " + view->timeView()->stringValue());
    ASSERT_FALSE(view->videoServiceView()->isHidden());
    EXPECT_EQ(view->videoServiceView()->iconId(), 6);
    EXPECT_EQ(view->videoServiceView()->toolTip(), meetLink);
    // Notes come before the link, each followed by a blank line; a field of "(null)" adds nothing.
    EXPECT_EQ(view->toolTip(), "Agenda\n\n" + meetLink + "\n\n");
    QTest::mouseClick(view->videoServiceView(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList { meetLink });

    // A minute after the last update nothing is looked at again; a second more and the meeting
    // has begun, so nothing is up next.
    view->setDate(ten + 30);
    settle();
    EXPECT_EQ(view->titleView()->stringValue(), "Standup");
    view->setDate(ten + 31);
    settle();
    settle();
    EXPECT_EQ(view->titleView()->stringValue(), QXDateTimeFormatter::sharedInstance().noEventsTranslated());
    EXPECT_EQ(view->timeView()->stringValue(), "");
    EXPECT_TRUE(view->videoServiceView()->isHidden());
    EXPECT_TRUE(view->toolTip().isEmpty());
}

TEST_F(EventComplicationTest, NewEventsShowAtOnceButNotWithoutAccess)
{
    const double ten = at(2027, 3, 3, 10);
    auto view = make(Kind::Now);
    view->setDate(ten + 600);
    settle();
    EXPECT_EQ(view->titleView()->stringValue(), QXDateTimeFormatter::sharedInstance().noEventsTranslated());
    m_events = { event("Review", ten, ten + 3600, false, "https://example.org/doc") };
    // No settle() follows, so the view has to react inside post().
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("QXUINeedRefreshCalendarEvents"));
    EXPECT_EQ(view->titleView()->stringValue(), "Review");
    // A plain address gets the link icon.
    EXPECT_EQ(view->videoServiceView()->iconId(), 8);
    EXPECT_EQ(view->videoServiceView()->linkStringValue(), "https://example.org/doc");

    m_access.turnOffAccess();
    // A view that still looked would now find nothing and show the no-events text.
    m_events.clear();
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("QXUINeedRefreshCalendarEvents"));
    EXPECT_EQ(view->titleView()->stringValue(), "Review") << "without access the view keeps what it shows";
}

using EventRowTest = EventViewsFixture;

// The event runs from the 10th to the 14th and the list is for the 12th, so opening the event's
// first day instead would show.
TEST_F(EventRowTest, AClickShowsTheListsDayAndTheIconOnlyOpensTheLink)
{
    const double march10 = at(2027, 3, 10, 9);
    const platform::Date march12 = dayOf(at(2027, 3, 12));
    ZVEventUnitView row(
        event("Conference", march10, at(2027, 3, 14, 17), false, "(null)", meetLink.toUtf8().constData()),
        march12);
    row.setLayoutGeometry(QRectF(0, 0, 320, row.preferredHeightForWidth(320)));
    row.show();
    EXPECT_EQ(row.markerS(), march10);
    ASSERT_NE(row.videoIconView(), nullptr);
    EXPECT_TRUE(sideBySide(*row.titleView(), row.videoIconView()));

    QTest::mouseClick(row.videoIconView(), Qt::LeftButton);
    settle();
    EXPECT_EQ(opened, QStringList { meetLink });
    EXPECT_TRUE(calendarDays.isEmpty()) << "the icon's click stops there";

    calendarError = QStringLiteral("No calendar application could be opened.");
    // Near the trailing end, clear of the icon on the leading side.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(300, 5));
    settle();
    EXPECT_EQ(calendarDays, QList<platform::Date> { march12 });
    EXPECT_EQ(messages, QStringList { *calendarError });

    // An all-day row has -1 for both markers, and without a link it gets no icon.
    ZVEventUnitView allDayRow(event("Holiday", at(2027, 3, 12), at(2027, 3, 13), true), march12);
    EXPECT_EQ(allDayRow.markerS(), -1);
    EXPECT_EQ(allDayRow.markerE(), -1);
    EXPECT_EQ(allDayRow.videoIconView(), nullptr);
}

// The icon has a room of its own on the title's leading side, in either direction, in a day's list
// and in the up-next view; the title's text starts after it.
TEST_F(EventComplicationTest, TheMeetingIconHasItsOwnRoomOnTheLeadingSide)
{
    const double ten = at(2027, 3, 3, 10);
    m_events = { event("A meeting with a title long enough to reach the far end of its line", ten, ten + 1800,
        false, "(null)", meetLink.toUtf8().constData()) };
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        // Set before the views are made, so that they are laid out in this direction.
        QApplication::setLayoutDirection(direction);
        const bool rtl = direction == Qt::RightToLeft;
        auto upNext = make(Kind::UpNext);
        upNext->setDate(ten - 300);
        settle();
        ZVEventUnitView row(m_events.first(), dayOf(ten));
        row.setLayoutGeometry(QRectF(0, 0, 320, row.preferredHeightForWidth(320)));
        row.show();
        const std::pair<const ZVEventTitleView*, const QWidget*> parts[]
            = { { upNext->titleView(), upNext->videoServiceView() },
                  { row.titleView(), row.videoIconView() } };
        for (const auto& [title, icon] : parts) {
            ASSERT_NE(icon, nullptr);
            SCOPED_TRACE(rtl ? "right to left" : "left to right");
            EXPECT_TRUE(sideBySide(*title, icon));
            // On the leading side: the title's own leading end.
            const QRectF titleFrame = title->layoutGeometry();
            const QRectF iconFrame = static_cast<const platform::View*>(icon)->layoutGeometry();
            // Measured at the end where reading starts: the right edges in right-to-left, the left
            // edges otherwise.
            EXPECT_LT(std::abs((rtl ? titleFrame.right() - iconFrame.right()
                                    : iconFrame.left() - titleFrame.left())),
                3);
            // The text keeps the rest of the title's width.
            EXPECT_NEAR(title->textRect().width(), titleFrame.width() - title->iconRoom(), 0.01);
            // The room is wider than the icon, which leaves a gap before the text.
            EXPECT_GT(title->iconRoom(), iconFrame.width());
            // A button of at least 24 by 24 points around the small icon, all of it inside the
            // view that holds it, named for what it does and describing the link.
            const QRectF held
                = iconFrame.intersected(QRectF(QPointF(0, 0), QSizeF(icon->parentWidget()->size())));
            // Taken on the part inside the parent, since a child widget is clipped to it and takes
            // no clicks beyond.
            EXPECT_GE(held.width(), 24);
            EXPECT_GE(held.height(), 24);
            const auto* button = static_cast<const ZVEventVideoIconView*>(icon);
            EXPECT_LT(button->iconRect().width(), 24) << "the icon keeps its own size";
            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(icon));
            ASSERT_NE(access, nullptr);
            EXPECT_EQ(access->role(), QAccessible::Button);
            EXPECT_EQ(access->text(QAccessible::Name), "Join");
            EXPECT_EQ(access->text(QAccessible::Description), meetLink);
        }
    }
}

using EventListTest = EventViewsFixture;

TEST_F(EventListTest, ScrollsTodaysListToTheEventInProgressOrToCome)
{
    EXPECT_EQ(QXEventKitListView::nearEventIndex({}, 0), std::nullopt);
    // Noon falls within the second event, index 1. At 18:00 all are over and the last, index 2, is
    // taken, as it is for all-day rows with markers of -1.
    const QList<std::pair<double, double>> day { { at(2027, 3, 3, 9), at(2027, 3, 3, 10) },
        { at(2027, 3, 3, 11, 30), at(2027, 3, 3, 12, 30) }, { at(2027, 3, 3, 15), at(2027, 3, 3, 16) } };
    EXPECT_EQ(QXEventKitListView::nearEventIndex(day, at(2027, 3, 3, 12)), 1);
    EXPECT_EQ(QXEventKitListView::nearEventIndex(day, at(2027, 3, 3, 18)), 2);
    EXPECT_EQ(QXEventKitListView::nearEventIndex({ { -1, -1 }, { -1, -1 } }, at(2027, 3, 3, 12)), 1);

    // Thirty events scroll inside the panel; today at noon the 11:30 event comes to the top.
    QVariantList events;
    // Slot 22 starts 22 half hours after 0:30, at 11:30, and ends exactly at noon. It is still
    // preferred to slot 23, which starts at noon.
    for (int i = 0; i < 30; ++i)
        events.append(
            event("Slot", at(2027, 3, 3, 0, 30) + i * 1800, at(2027, 3, 3, 0, 30) + i * 1800 + 1800));
    m_clock.set(platform::Date(at(2027, 3, 3, 12)));
    for (const bool today : { true, false }) {
        QXEventKitListView list;
        // Date and events go in before initCustomControl(), which builds the rows from them. Both
        // lists hold the same events; the second list's date is a day past the clock's, so it must
        // stay at the top.
        list.setDate(dayOf(at(2027, 3, today ? 3 : 4)));
        list.setEvents(events);
        list.initCustomControl();
        EXPECT_DOUBLE_EQ(list.layoutGeometry().height(), QXEventKitListView::kMaximumHeight);
        list.scrollToNearEvent();
        const int expected = today ? static_cast<int>(list.rows().at(22)->layoutGeometry().y()) : 0;
        EXPECT_EQ(list.scrollArea()->verticalScrollBar()->value(), expected)
            << (today ? "today" : "another day");
        // Without room to scroll, the 0 expected for the other day would prove nothing.
        EXPECT_GT(list.scrollArea()->verticalScrollBar()->maximum(), 0);
    }
    QXEventKitListView shortList;
    shortList.setDate(dayOf(at(2027, 3, 3)));
    shortList.setEvents(QVariantList(events.mid(0, 2)));
    shortList.initCustomControl();
    EXPECT_LT(shortList.layoutGeometry().height(), 150);
    EXPECT_GE(shortList.layoutGeometry().width(), QXEventKitListView::kMinimumWidth);
}

// A screen reader reads a row's notes and location as its description, without the blank lines
// that set them apart in its tool tip.
TEST_F(EventListTest, ARowsDescriptionIsReadWithoutTrailingBlankLines)
{
    // Notes are read before the location. In the tool tip each part ends in a blank line, so the
    // end of this text shows whether that tail was dropped.
    ZVEventUnitView row(
        event("Review", at(2027, 3, 3, 9), at(2027, 3, 3, 10), false, "(null)", "Room 4", "Agenda"),
        dayOf(at(2027, 3, 3)));
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(access, nullptr);
    const QString description = access->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(QLatin1String("Agenda"))) << description.toStdString();
    EXPECT_TRUE(description.endsWith(QLatin1String("Room 4"))) << description.toStdString();
}

// A day's list is one request: the user's patterns share one budget of matching time over all its
// rows, so costly patterns cannot make a long list slow to build.
TEST_F(EventListTest, TheRowsOfAListShareOneBudgetForTheUsersPatterns)
{
    auto suite = platform::PreferencesSuite::standard();
    // The first pattern backtracks heavily: forty letters a followed by an exclamation mark cannot
    // match up to the $, and the ways to split the run double with each letter.
    suite->setValue(QString::fromLatin1(CustomRegexes::key),
        QVariantList { QStringLiteral("(a+)+$"), QStringLiteral("https://rooms\\.example\\.org/r/[0-9]+") });
    const QByteArray notes
        = QString(40, QLatin1Char('a')).toUtf8() + "! https://rooms.example.org/r/42 https://zoom.us/j/77";
    QVariantList events;
    for (int i = 0; i < 40; ++i)
        events.append(event("Call", at(2027, 3, 3, 9) + i * 60, at(2027, 3, 3, 9) + i * 60 + 60, false,
            "(null)", "(null)", notes.constData()));
    QXEventKitListView list;
    list.setDate(dayOf(at(2027, 3, 3)));
    list.setEvents(events);
    list.initCustomControl();
    // Removed once the rows are built and before the ASSERT, whose failure would leave the test
    // early with the patterns still stored.
    suite->remove(QString::fromLatin1(CustomRegexes::key));
    ASSERT_EQ(list.rows().size(), 40);
    // The first row still has budget for the second pattern after the costly one; by the last row
    // it is used up, so the room link is passed over for the Zoom link.
    EXPECT_EQ(list.rows().first()->details().link, QStringLiteral("https://rooms.example.org/r/42"));
    EXPECT_EQ(list.rows().last()->details().link, QStringLiteral("https://zoom.us/j/77"))
        << "once the list's budget is spent, only the services' patterns are tried";
}

} // namespace
