// The business-hours editor: 24 hour rows of two half-hour LEDs whose keys are "%0.1f" in any
// locale, a click cycle that stores the clock's table once per click, and the LEDs' shapes.
#include "tests/app/core/worldclocks/WorldClocksFixture.h"

#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/preferences/clock/QXBusinessHoursUnit.h"
#include "app/preferences/clock/QXButtonBusinessHour.h"
#include "app/preferences/clock/QXWClocksPreferencesViewController.h"
#include "app/preferences/clock/RBWCPrefBusinessHours.h"

#include <QLabel>
#include <clocale>

using zvtest::cityEntry;

// Opens the editor for one of two clocks: "paris" has no stored table, while "tokyo" stores 9.0 as
// 1 and 9.5 as 2, leaving every other half hour without a key.
class BusinessHoursEditorTest : public WorldClocksFixture {
protected:
    void SetUp() override
    {
        WorldClocksFixture::SetUp();
        modelWith({ { "paris", cityEntry("Paris", "Europe/Paris") },
                      { "tokyo",
                          cityEntry("Tokyo", "Asia/Tokyo",
                              { { "WorkingHours", QVariantMap { { "9.0", 1 }, { "9.5", 2 } } } }) } },
            { "paris", "tokyo" });
    }
    void TearDown() override
    {
        // The controller and its views go before the base class takes down the settings they were
        // built on.
        m_controller.reset();
        WorldClocksFixture::TearDown();
    }
    // The clock is chosen before the controller is built, so its views load that clock's record.
    // The reference returned stays valid only until the next open() or until m_controller is
    // reset.
    RBWCPrefBusinessHours& open(const QString& id)
    {
        QXWorldClockPreferencesModel::sharedInstance().setBundleIdentifier(id);
        m_controller = std::make_unique<QXWClocksPreferencesViewController>();
        m_controller->viewDidLoad();
        return *qobject_cast<RBWCPrefBusinessHours*>(
            m_controller->tabView(QXWClocksPreferencesViewController::BusinessHour));
    }
    std::unique_ptr<QXWClocksPreferencesViewController> m_controller;
};

TEST_F(BusinessHoursEditorTest, HalfHourKeysAreWrittenWithAPointInAnyLocale)
{
    // A locale whose decimal separator is a comma, for C and for Qt.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string, because the buffer setlocale() returns may be overwritten by the next
    // call to it.
    const std::string kept = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const QLocale qtPrevious;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    platform::ScopedLocaleAndTimeZone german(QStringLiteral("de_DE"), QStringLiteral("UTC"));

    RBWCPrefBusinessHours& editor = open("paris");
    const auto& units = editor.businessHoursViews();
    ASSERT_EQ(units.size(), 24);
    EXPECT_EQ(units.at(0)->unitKeyFirstHalf(), "0.0");
    EXPECT_EQ(units.at(0)->unitKeySecondHalf(), "0.5");
    EXPECT_EQ(units.at(9)->unitKeyFirstHalf(), "9.0");
    EXPECT_EQ(units.at(23)->unitKeySecondHalf(), "23.5");
    // One click on the LED for 17.5 moves it from 0 to 1. The default of -1 below tells a stored 0
    // from a missing key, so the check proves that the untouched 17.0 is written too.
    units.at(17)->btnSecondHalfHour()->click();
    const QVariantMap stored = storedRecord("paris").value("WorkingHours").toMap();
    EXPECT_EQ(stored.value("17.0", -1).toInt(), 0);
    EXPECT_EQ(stored.value("17.5").toInt(), 1);
    for (const QString& key : stored.keys())
        EXPECT_FALSE(key.contains(',')) << key.toStdString();

    // Both locales are shared by the whole process and would otherwise carry over into later
    // tests.
    QLocale::setDefault(qtPrevious);
    std::setlocale(LC_NUMERIC, kept.c_str());
}

TEST_F(BusinessHoursEditorTest, EachClickMovesOneLedOnAndStoresTheTableOnce)
{
    RBWCPrefBusinessHours& editor = open("paris");
    // No table stored: every LED is green.
    for (const QXBusinessHoursUnit* unit : editor.businessHoursViews()) {
        EXPECT_EQ(unit->stateForKeyFirstHalf(), 0);
        EXPECT_EQ(unit->stateForKeySecondHalf(), 0);
    }
    QXButtonBusinessHour* led = editor.businessHoursViews().at(9)->btnFirstHalfHour();
    const int writesBefore = group()->writeCount();
    // The cycle starting from the unset state 0. The write count grows by one per click, so after
    // the third click it stands exactly 3 above the starting value.
    const int expected[] = { 1, 2, 0 };
    for (int i = 0; i < 3; ++i) {
        led->click();
        EXPECT_EQ(led->ledcolor(), expected[i]);
        EXPECT_EQ(group()->writeCount() - writesBefore, i + 1);
        EXPECT_EQ(storedRecord("paris").value("WorkingHours").toMap().value("9.0").toInt(), expected[i]);
    }
    // A status the cycle does not know stays put, and the click still stores the table.
    led->setLedcolor(3);
    led->click();
    EXPECT_EQ(led->ledcolor(), 3);
    EXPECT_EQ(group()->writeCount() - writesBefore, 4);
}

TEST_F(BusinessHoursEditorTest, StoredTableShowsAndSpeaksItsStatuses)
{
    RBWCPrefBusinessHours& editor = open("tokyo");
    const QXBusinessHoursUnit* nine = editor.businessHoursViews().at(9);
    EXPECT_EQ(nine->stateForKeyFirstHalf(), 1);
    EXPECT_EQ(nine->stateForKeySecondHalf(), 2);
    EXPECT_EQ(editor.businessHoursViews().at(10)->stateForKeyFirstHalf(), 0); // missing key: green
    // The spoken name is the readable time followed by the status in words: status 2 reads as "Do
    // Not Disturb", and the missing key for 17.5 falls back to 0, "Business Hours".
    EXPECT_EQ(nine->btnSecondHalfHour()->accessibleName(),
        nine->btnSecondHalfHour()->readableTimeString() + ", Do Not Disturb");
    EXPECT_EQ(editor.businessHoursViews().at(17)->btnSecondHalfHour()->accessibleName(),
        QXDateTimeFormatter::sharedInstance().stringWorkingHourTimeWithHourIntegerWithOptions(
            17.5f, QXPreferencesModel::sharedInstance().clockModel()->clockTimeAndDateOption())
            + ", Business Hours");
}

TEST_F(BusinessHoursEditorTest, ShapesTellStatusesApartOnlyWhenAskedTo)
{
    RBPrefAccessibilityModel* accessibility = QXPreferencesModel::sharedInstance().accessibilityModel();
    for (const bool withoutColor : { false, true }) {
        // Set before open(), so each pass builds a new editor under the setting it tests.
        accessibility->setDifferentiateWithoutColor(withoutColor ? 1 : 0);
        RBWCPrefBusinessHours& editor = open("tokyo");
        const QXBusinessHoursUnit* nine = editor.businessHoursViews().at(9);
        using Shape = QXButtonBusinessHourLayer::Shape;
        // Hour 8 has no key and counts as 0, which becomes a circle; 9.0 holds 1 and becomes a
        // triangle; 9.5 holds 2 and stays a square in both modes. Without the setting all three
        // are squares.
        EXPECT_EQ(editor.businessHoursViews().at(8)->btnFirstHalfHour()->shapeLayer().currentShape(),
            withoutColor ? Shape::Circle : Shape::Square);
        EXPECT_EQ(nine->btnFirstHalfHour()->shapeLayer().currentShape(),
            withoutColor ? Shape::Triangle : Shape::Square);
        EXPECT_EQ(nine->btnSecondHalfHour()->shapeLayer().currentShape(), Shape::Square);
        m_controller.reset();
    }
    accessibility->setDifferentiateWithoutColor(0);
}

TEST_F(BusinessHoursEditorTest, HourLabelsFollowTheClockFormatOnTheRefreshNotice)
{
    RBWCPrefBusinessHours& editor = open("paris");
    RBPrefTimeFormatModel* clock = QXPreferencesModel::sharedInstance().clockModel();
    // Hour 17 reads differently on a 12-hour and a 24-hour clock, so a changed format must show in
    // its label.
    QLabel* label = editor.businessHoursViews().at(17)->label();
    const QString before = label->text();
    // Flips whichever format is in use, so the test does not depend on the default.
    clock->setUse24h(clock->use24h() ? 0 : 1);
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("QXForceUpdateWorldClockComplication"));
    EXPECT_NE(label->text(), before);
    // The expected text is built after the flip from the clock's current options, so the label
    // must match the new format and not merely differ from the old one.
    EXPECT_EQ(label->text(),
        QXDateTimeFormatter::sharedInstance().stringWorkingHourTimeWithHourIntegerWithOptions(
            17, clock->clockTimeAndDateOption()));
}
