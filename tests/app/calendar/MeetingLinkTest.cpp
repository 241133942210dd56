/*
 * Checks how a conferencing link is picked out of an event's texts, then the pieces around that
 * search: the service patterns, the cutting of notes and the icons drawn per service name. The
 * detection tests write the user's patterns and self-hosted hosts into the standard preferences
 * suite, call the detector and compare the service name and link in the record it returns. That
 * suite is shared state, so the fixture clears both keys around each test, and a test has to store
 * its settings before it asks for a link. The icon test needs no settings: it walks the path
 * elements and measures subpaths, extent and winding.
 */
#include "app/calendar/Constants.h"
#include "app/calendar/ExtraVideo.h"
#include "app/calendar/VideoServicesIconsPaths.h"

#include "platform/core/PreferencesSuite.h"
#include "platform/time/RegularExpression.h"

#include <QRectF>
#include <gtest/gtest.h>

namespace {

// An empty list removes the key instead of storing an empty array, so the code under test meets
// the same state as when nothing was ever set.
void setStrings(const char* key, const QStringList& values)
{
    auto suite = platform::PreferencesSuite::standard();
    if (values.isEmpty())
        suite->remove(QString::fromLatin1(key));
    else
        suite->setValue(QString::fromLatin1(key), QVariantList(values.begin(), values.end()));
}

// Both keys are cleared before a test, so values left in the suite cannot change its result, and
// again afterwards, so the last case's patterns do not leak into other tests that read the same
// suite.
class MeetingLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setStrings(CustomRegexes::key, {});
        setStrings(SelfHostedMeetingHosts::key, {});
    }
    void TearDown() override { SetUp(); }
};

// One event and the settings it is searched under. In `service`, a null pointer and "" mean
// different things: null expects no record at all, while "" expects a link found by a user
// pattern, which carries no service name.
struct DetectionCase {
    const char* name;
    QString location, url, notes, source;
    QStringList custom;
    QStringList selfHosted;
    const char* service; // null: no link
    const char* link;
};

// Settles which link wins when several would do. An earlier text beats a later one: Skype in the
// location wins over Meet in the notes. Within one text the pattern order decides, not the
// position: the Teams link wins although the lync link stands before it.
TEST_F(MeetingLinkTest, FindsTheLinkByTextThenPatternOrder)
{
    const QString null;
    const DetectionCase cases[] = {
        { "location before notes", "https://join.skype.com/abc", null, "https://meet.google.com/abc-defg-hij",
            null, {}, {}, "Skype", "https://join.skype.com/abc" },
        { "table order within a text", null, null,
            "first https://meet.lync.com/x/y then https://teams.microsoft.com/l/meetup-join/19%3ameeting&x=1",
            null, {}, {}, "Microsoft Teams", "https://teams.microsoft.com/l/meetup-join/19%3ameeting" },
        { "leftmost of one service", null, "https://zoom.us/j/111 https://zoom.us/j/222", null, null, {}, {},
            "Zoom", "https://zoom.us/j/111" },
        { "meet with the account", null, null, "https://meet.google.com/abc-defg-hij?pli=1",
            "Account \"mailto:jo+x@example.com\" and \"mailto:other@example.com\"", {}, {}, "Google Meet",
            "https://meet.google.com/abc-defg-hij?authuser=jo%2Bx%40example.com" },
        { "meet without an account", null, "https://meet.google.com/abc-defg-hij", null, "local", {}, {},
            "Google Meet", "https://meet.google.com/abc-defg-hij" },
        { "a user pattern wins", null, null, "https://zoom.us/j/1 or https://rooms.example.org/r/42", null,
            { "https://rooms\\.example\\.org/r/[0-9]+" }, {}, "", "https://rooms.example.org/r/42" },
        { "an unbalanced user pattern is skipped", null, null, "https://rooms.example.org/r/42", null,
            { "(unclosed", "https://rooms\\.example\\.org/r/[0-9]+" }, {}, "",
            "https://rooms.example.org/r/42" },
        { "a user match that is no URL gives the pattern up", null, null, "room 42 and https://zoom.us/j/9",
            null, { "room [0-9]+" }, {}, "Zoom", "https://zoom.us/j/9" },
        { "a catastrophic user pattern gives way", null, null,
            QString(40, QLatin1Char('a')) + "! https://zoom.us/j/77", null, { "(a+)+$", "(x+x+)+y" }, {},
            "Zoom", "https://zoom.us/j/77" },
        { "an HTML note", null, null,
            "<p>Join: <a "
            "href=\"https://us02web.zoom.us/j/123?pwd=Ab1\">https://us02web.zoom.us/j/123?pwd=Ab1</a></p>",
            null, {}, {}, "Zoom", "https://us02web.zoom.us/j/123?pwd=Ab1" },
        { "a link in brackets", "(https://whereby.com/team)", null, null, null, {}, {}, "Whereby",
            "https://whereby.com/team" },
        { "look-alike hosts", null, null,
            "https://meetXgoogle.com/abc-def https://notzoom.us/j/1 https://zoom.us.evil.example/j/1 "
            "https://teams.microsoft.com.evil.example/l/meetup-join/1",
            null, {}, {}, nullptr, nullptr },
        { "a self-hosted host not listed", null, null, "https://meet.example.com/room", null, {}, {}, nullptr,
            nullptr },
        { "a listed self-hosted host", null, null, "https://meet.example.com/room", null, {},
            { "meet.example.com", "meet.(.*)" }, "Skype For Business (SH)", "https://meet.example.com/room" },
        { "capitals", null, null, "HTTPS://ZOOM.US/j/1", null, {}, {}, nullptr, nullptr },
        { "absent texts", "(null)", "(null)", "(null)", "(null)", {}, {}, nullptr, nullptr },
        { "no texts", null, null, null, null, {}, {}, nullptr, nullptr },
    };
    for (const DetectionCase& c : cases) {
        // Both keys are rewritten for every case, also with empty lists, so that one case's
        // patterns are gone before the next is searched.
        setStrings(CustomRegexes::key, c.custom);
        setStrings(SelfHostedMeetingHosts::key, c.selfHosted);
        const auto record
            = ExtraVideo::getMeetingLinkUrlNotesSourceDescription(c.location, c.url, c.notes, c.source);
        if (!c.service) {
            // The message after the check is evaluated only when the check fails, which is when a
            // record exists, so reading from it here is sound.
            EXPECT_FALSE(record.has_value())
                << c.name << ": " << record->value("servicelink").toString().toStdString();
            continue;
        }
        // An assertion, not an expectation, because the next lines read the record. A failure
        // therefore ends the test and the remaining cases do not run.
        ASSERT_TRUE(record.has_value()) << c.name;
        EXPECT_EQ(record->value("service").toString(), QString::fromUtf8(c.service)) << c.name;
        EXPECT_EQ(record->value("servicelink").toString(), QString::fromUtf8(c.link)) << c.name;
    }
}

// A request (a day's rows, one "join call") spends a bounded time on the user's patterns over all
// its events: once a few matches have been cut off, its remaining events are searched with the
// services' patterns only. The next request starts afresh.
TEST_F(MeetingLinkTest, UserPatternsShareOneBudgetPerRequest)
{
    // The first pattern runs into the time limit on this note, the second matches its rooms link.
    // While user patterns are still tried the result is the rooms link with an empty service name;
    // once they are dropped it is Zoom, so the service name tells which search answered.
    setStrings(CustomRegexes::key, { "(a+)+$", "https://rooms\\.example\\.org/r/[0-9]+" });
    const QVariantMap event { { "notes",
        QString(40, QLatin1Char('a')) + "! https://rooms.example.org/r/42 https://zoom.us/j/77" } };
    // One detector serves all forty events because it carries the budget from call to call; a new
    // one inside the loop would never run out.
    MeetingLinkDetector request;
    QStringList services;
    for (int i = 0; i < 40; ++i) {
        const auto link = request.findForEvent(event);
        ASSERT_TRUE(link.has_value()) << i;
        services << link->value("service").toString();
    }
    EXPECT_EQ(services.first(), QString());
    EXPECT_EQ(services.last(), QStringLiteral("Zoom"));
    EXPECT_TRUE(request.userPatternBudgetSpent());
    // A null and an empty QString compare equal, so this counts the events answered by the user
    // pattern: fewer than ten of forty, which leaves at least 31 to the services' patterns.
    EXPECT_LT(services.count(QString()), 10) << services.join(',').toStdString();

    const auto afresh = MeetingLinkDetector().findForEvent(event);
    ASSERT_TRUE(afresh.has_value());
    EXPECT_EQ(afresh->value("servicelink").toString(), QStringLiteral("https://rooms.example.org/r/42"));
}

TEST_F(MeetingLinkTest, ServiceTableAndPatterns)
{
    ASSERT_EQ(MeetingServicesTable::allCases().size(), 29u);
    EXPECT_EQ(MeetingServicesTable::rawValue(MeetingServices::eight_x_eight), "8x8");
    EXPECT_EQ(MeetingServicesTable::caseName(MeetingServices::class_room), "class_room");
    // Each text shows where a pattern stops. Meet ends at the capital in "abc-Def" and gives
    // "abc-"; Teams and zoomgov end before "#", though zoomgov keeps its query; zoom ends at the
    // space.
    struct {
        MeetingServices service;
        const char* text;
        const char* match;
    } cases[] = {
        { MeetingServices::meet, "x https://meet.google.com/abc-Def", "https://meet.google.com/abc-" },
        { MeetingServices::teams, "https://teams.microsoft.com/l/meetup-join/a%20b#x",
            "https://teams.microsoft.com/l/meetup-join/a%20b" },
        { MeetingServices::zoomgov, "https://x.zoomgov.com/j/12?a=b#c", "https://x.zoomgov.com/j/12?a=b" },
        { MeetingServices::zoomadvanced, "http://acme.zoom.us/my/room", "http://acme.zoom.us/my/room" },
        { MeetingServices::zoom, "https://zoom.com.cn/j/5 next", "https://zoom.com.cn/j/5" },
    };
    for (const auto& c : cases) {
        const auto match = LinksRegex::shared().regex(c.service).firstMatch(QString::fromUtf8(c.text));
        ASSERT_TRUE(match.has_value()) << c.text;
        EXPECT_EQ(match->captured(), QString::fromUtf8(c.match)) << c.text;
    }
    // The host and slash alone are not a meeting: something has to follow them.
    EXPECT_FALSE(
        LinksRegex::shared().regex(MeetingServices::meet).firstMatch("https://meet.google.com/").has_value());
}

TEST_F(MeetingLinkTest, CleanUpNoteCutsAtTheFirstSeparator)
{
    // This separator includes the line break before the rule, so the break is cut away with it.
    // The tilde line has none of its own, which is why "agenda\n" below keeps its break.
    const QString box = "\n" + QString(10, QChar(0x2500));
    const QString tilde
        = "-::~:~::~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~::~:~::-";
    EXPECT_EQ(ExtraVideo::cleanUpNote("plain note"), "plain note");
    EXPECT_EQ(ExtraVideo::cleanUpNote(""), "");
    EXPECT_EQ(ExtraVideo::cleanUpNote(box + "\njoin"), "");
    EXPECT_EQ(ExtraVideo::cleanUpNote("agenda\n" + tilde + "\nx" + box + "y"), "agenda\n");
}

// Shoelace sum over the closed polygon; the modulo joins the last point to the first. The sign
// gives the winding: (0,0), (1,0), (1,1) yields 0.5 and the reverse order -0.5. No points yield 0.
// Curves count by their end points only, which is enough for the sign used below.
double signedArea(const std::vector<QPointF>& points)
{
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[(i + 1) % points.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2;
}

TEST_F(MeetingLinkTest, IconsByNameFitTheirBoxAndCutOutTheirMarks)
{
    // Names have to match exactly: a lower-case "zoom" or a trailing space gives 0, the number
    // without a drawing.
    const std::pair<QString, int> names[] = { { "Google Meet", 6 }, { "Google Hangouts", 7 }, { "Zoom", 1 },
        { "Zoom Advanced", 1 }, { "Microsoft Teams", 5 }, { "Cisco Webex", 3 }, { "Skype", 4 },
        { "Classroom", 2 }, { "zoom", 0 }, { "Zoom ", 0 }, { "Skype For Business", 0 },
        { "Skype For Business (SH)", 0 }, { QString(), 0 } };
    for (const auto& [name, icon] : names)
        EXPECT_EQ(VideoServicesIconsPaths::stringToIcon(name), icon) << name.toStdString();

    // Indexed by icon number, so the order of the rows matters. Each extent runs from the smallest
    // x and y to the largest.
    const struct {
        int subpaths;
        QRectF extent;
    } expected[] = { { 0, {} }, { 3, QRectF(QPointF(0.96, 0.96), QPointF(23.04, 23.04)) },
        { 6, QRectF(QPointF(0.48, 2.18), QPointF(23.52, 22.08)) },
        { 3, QRectF(QPointF(0.48, 3.53), QPointF(23.54, 20.35)) },
        { 2, QRectF(QPointF(0.96, 1.44), QPointF(22.36, 23.04)) },
        { 6, QRectF(QPointF(0.96, 0.96), QPointF(23.04, 22.56)) },
        { 2, QRectF(QPointF(0.48, 2.64), QPointF(23.52, 21.6)) },
        { 3, QRectF(QPointF(2.4, 0.96), QPointF(21.48, 23.04)) },
        { 3, QRectF(QPointF(0.81, 0.84), QPointF(23.3, 23.34)) } };
    for (int id = 0; id <= 8; ++id) {
        QXBezierPath path = VideoServicesIconsPaths::bezierPathFor(id);
        int subpaths = 0;
        int negative = 0;
        std::vector<QPointF> points;
        double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
        for (const auto& element : path.elements()) {
            // A subpath is counted when it is closed, and its points are then dropped so that the
            // next one is measured alone.
            if (element.type == QXBezierPath::ElementType::ClosePath) {
                if (!points.empty()) {
                    ++subpaths;
                    negative += signedArea(points) < 0;
                }
                points.clear();
                continue;
            }
            points.push_back(element.point);
            // Control points widen the extent only for curves. For other elements they are skipped
            // unless they equal the end point, so unused ones cannot stretch the box. The extent
            // therefore encloses the control points, which may lie outside the drawn curve.
            for (const QPointF& p : { element.point, element.control1, element.control2 })
                if (element.type == QXBezierPath::ElementType::CurveTo || p == element.point) {
                    left = std::min(left, p.x());
                    right = std::max(right, p.x());
                    bottom = std::min(bottom, p.y());
                    top = std::max(top, p.y());
                }
        }
        EXPECT_EQ(subpaths, expected[id].subpaths) << id;
        // Icon 0 has no points, so the extremes still hold their start values of 1e9 and there is
        // nothing to compare.
        if (id == 0)
            continue;
        EXPECT_NEAR(left, expected[id].extent.left(), 0.011) << id;
        EXPECT_NEAR(right, expected[id].extent.right(), 0.011) << id;
        // QRectF calls the smaller y its top, whereas `bottom` here holds the smallest y, hence
        // the crossed names in these two checks.
        EXPECT_NEAR(bottom, expected[id].extent.top(), 0.011) << id;
        EXPECT_NEAR(top, expected[id].extent.bottom(), 0.011) << id;
        EXPECT_GE(negative, 1) << id << ": a glyph has a cut-out wound the other way";
    }
    const QPainterPath zoom = VideoServicesIconsPaths::bezierPathZoom().painterPath();
    EXPECT_TRUE(zoom.contains(QPointF(2, 12)));
    EXPECT_FALSE(zoom.contains(QPointF(10, 12))) << "the camera is cut out";

    QXBezierPath a = VideoServicesIconsPaths::bezierPathFor(1);
    // Taken from a separate path before the scaling, so if calls shared one path, halving `a`
    // would show up as changed bounds in the check below.
    const QRectF before = VideoServicesIconsPaths::bezierPathFor(1).bounds();
    a.transformScaleXByYBy(0.5, 0.5);
    EXPECT_EQ(VideoServicesIconsPaths::bezierPathFor(1).bounds(), before) << "every call builds a new path";
}

} // namespace
