#include "app/calendar/QXGoToDate.h"
#include "app/calendar/QXGoToTodayButton.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/pickers/QXDatePicker.h"
#include "platform/core/NotificationCenter.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "tests/app/calendar/CalendarFixture.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
class GoToDateTest : public CalendarFixture {
public:
    static ZVMainMenuModel* menus() { return QXPreferencesModel::sharedInstance().menusModel(); }
};

// What the go-to-date notices carried.
struct PostedDates {
    PostedDates()
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            &receiver, QStringLiteral("QXGoToDateNotification"), [this](const platform::Notification& n) {
                dates.append(n.userInfo.value(QStringLiteral("date")).toDouble());
            });
    }
    QObject receiver;
    QList<double> dates;
};
} // namespace

// The picker opens on the planned day as the reference clock counts it, whatever the system zone:
// its date is the start of that day in the system zone, which the notice carries unchanged.
TEST_F(GoToDateTest, PickerOpensOnThePlannedDayOfTheReferenceClock)
{
    struct Case {
        const char* system;
        const char* reference;
        double planned; // seconds after the fixture's now, 14 December 15:30 UTC
        int day;
    };
    for (const Case& c : { Case { "UTC", "UTC", 0, 14 }, Case { "UTC", "UTC", 3 * 86400, 17 },
             Case { "America/Los_Angeles", "Asia/Tokyo", 10 * 3600, 15 },
             Case { "Asia/Tokyo", "America/Los_Angeles", 0, 14 },
             Case { "Europe/Paris", "Pacific/Honolulu", -86400, 13 } }) {
        SCOPED_TRACE(testing::Message() << c.system << " / " << c.reference);
        platform::ScopedLocaleAndTimeZone zone(QStringLiteral("en_US"), QString::fromLatin1(c.system));
        QXDateCalendarTimeZone::sharedInstance().localeCalendarTimeZoneDidChange();
        useReferenceZone(c.reference);
        const platform::Date picked
            = QXGoToDate::initialPickerDate((now() + c.planned).timeIntervalSince1970());
        QXGoToDate panel;
        panel.initCustomControl();
        panel.datePicker()->setDateValue(picked);
        EXPECT_EQ(panel.datePicker()->textForField(QXDatePicker::Field::Day).toInt(), c.day);
        // Read in the system zone, the date is the start of a day.
        platform::Calendar system = platform::Calendar::current();
        system.setTimeZone(platform::TimeZone::system());
        EXPECT_EQ(system.startOfDay(picked).timeIntervalSince1970(), picked.timeIntervalSince1970());
        EXPECT_EQ(system.component(platform::CalendarUnitDay, picked), c.day);
        PostedDates posted;
        panel.actionOk();
        ASSERT_EQ(posted.dates.size(), 1);
        EXPECT_EQ(posted.dates.first(), picked.timeIntervalSince1970());
    }
    QXDateCalendarTimeZone::sharedInstance().localeCalendarTimeZoneDidChange();
}

TEST_F(GoToDateTest, ShowAndReturnPostTheDayAndCloseCancelOnlyCloses)
{
    PostedDates posted;
    QXGoToDate panel;
    panel.initCustomControl();
    menus()->setIsGoToDateVisible(true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &enter);
    EXPECT_EQ(posted.dates.size(), 1);
    EXPECT_FALSE(menus()->isGoToDateVisible());
    menus()->setIsGoToDateVisible(true);
    panel.actionCancel();
    EXPECT_EQ(posted.dates.size(), 1);
    EXPECT_FALSE(menus()->isGoToDateVisible());
}

// Show is filled with the accent and its title reads there, Cancel in the window's overlay; both
// stand whole inside the compact panel, in every window colour and at the largest text size.
TEST_F(GoToDateTest, ButtonsReadAndStayInsideThePanelInEveryLook)
{
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    QXFontManager& fonts = QXFontManager::sharedInstance();
    const qint64 colourBefore = appearance->windowColor();
    const QString sizeBefore = fonts.macOSPreferredContentSizeCategory();
    for (const char* size : { "NSCTContentSizeCategoryL", "NSCTContentSizeCategoryAccessibilityXXXL" })
        for (qint64 colour : { 0, 1, 2, 3 }) {
            SCOPED_TRACE(testing::Message() << size << " colour " << colour);
            appearance->setWindowColor(colour);
            fonts.setMacOSPreferredContentSizeCategory(QString::fromLatin1(size));
            fonts.notifyNeedUIRefresh();
            // As the compact window's container gives it: 215 points, more when the content needs it.
            QXGoToDate panel;
            panel.resize(215, QXGoToDate::kPanelHeight);
            panel.initCustomControl();
            QCoreApplication::processEvents();
            panel.resize(std::max(215, panel.minimumContentWidth()), QXGoToDate::kPanelHeight);
            EXPECT_LE(panel.width(), 300) << "fits the compact window";
            const QImage image = panel.grab().toImage();
            const QRect show = panel.okButton()->geometry();
            const QRect cancel = panel.cancelButton()->geometry();
            const QColor fill = image.pixelColor(show.left() + 2, show.top() + 3);
            EXPECT_GE(QXColorContrast::contrastRatio(panel.okButton()->titleColor(), fill), 4.5)
                << fill.name().toStdString();
            EXPECT_NEAR(fill.hsvHueF(), QXColor::tintColor().hsvHueF(), 0.03);
            EXPECT_GE(cancel.left(), 3);
            EXPECT_LE(show.right(), panel.width() - 3);
            EXPECT_LT(cancel.right(), show.left());
            // Title, picker and buttons stand one under the other inside the panel.
            EXPECT_GE(panel.titleLabel()->geometry().top(), 1);
            EXPECT_LE(panel.titleLabel()->geometry().bottom(), panel.datePicker()->geometry().top());
            EXPECT_LE(panel.datePicker()->geometry().bottom(), show.top());
            EXPECT_LE(show.bottom(), panel.height() - 3);
            const QRect picker = panel.datePicker()->geometry().united(panel.dateLabel()->geometry());
            EXPECT_GE(picker.left(), 3);
            EXPECT_LE(picker.right(), panel.width() - 3);
            for (QXOkCancelButton* button : { panel.okButton(), panel.cancelButton() })
                EXPECT_GE(button->width(),
                    QFontMetricsF(button->titleFont()).horizontalAdvance(button->title()) + 4)
                    << button->title().toStdString();
        }
    fonts.setMacOSPreferredContentSizeCategory(sizeBefore);
    fonts.notifyNeedUIRefresh();
    appearance->setWindowColor(colourBefore);
}

// The button shows today's day of the month, not the planned one, and redraws for a planned-time
// move of more than a minute only.
TEST_F(GoToDateTest, TodayButtonShowsTodayAndRedrawsOnMinuteMoves)
{
    QXGoToTodayButton button;
    EXPECT_EQ(button.title(), QStringLiteral("14"));
    EXPECT_EQ(button.accessibilityLabel(), QStringLiteral("Today"));
    const int redraws = button.redrawCount();
    const double base = now().timeIntervalSince1970();
    button.setDate(base);
    QCoreApplication::processEvents();
    const int afterFirst = button.redrawCount();
    EXPECT_EQ(afterFirst, redraws + 1);
    button.setDate(base + 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(button.redrawCount(), afterFirst);
    button.setDate(base + 3 * 86400);
    QCoreApplication::processEvents();
    EXPECT_EQ(button.redrawCount(), afterFirst + 1);
    EXPECT_EQ(button.title(), QStringLiteral("14"));
    // At midnight the day moves on whatever the minute gate says.
    clock().set(zvtest::utc(2026, 12, 15, 0, 0) + 10);
    button.setLastTodayDateDidChange(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(button.title(), QStringLiteral("15"));
}

// At the largest text size the day stays inside the sheet's page, whose size does not change;
// at the regular size it keeps the style's font.
TEST_F(GoToDateTest, TodayButtonDayStaysInsideItsSheetAtEveryTextSize)
{
    auto& fonts = QXFontManager::sharedInstance();
    const QString regular = fonts.macOSPreferredContentSizeCategory();
    for (const char* category : { "NSCTContentSizeCategoryAccessibilityXXXL", "NSCTContentSizeCategoryL" }) {
        SCOPED_TRACE(category);
        fonts.setMacOSPreferredContentSizeCategory(QString::fromLatin1(category));
        fonts.notifyNeedUIRefresh();
        QXGoToTodayButton button;
        button.setLayoutGeometry(QRectF(0, 0, 22, 22));
        button.layout();
        const double side = 22 - 5;
        const QFontMetricsF metrics(button.titleFont());
        EXPECT_LE(metrics.horizontalAdvance(button.title()), side - 5 + 0.5);
        EXPECT_LE(metrics.capHeight(), side * 0.5 + 0.5);
    }
    fonts.setMacOSPreferredContentSizeCategory(regular);
    fonts.notifyNeedUIRefresh();
}
