// The core is usable without a widget stack: this executable links zv_core and nothing of Qt
// Widgets, builds the settings, the time engine and the tick, and checks that no widget library
// was loaded behind its back.
#include "app/core/seams/QXOpenAtLoginMac.h"
#include "app/core/seams/ZVSeams.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"

#include "platform/core/LoginItem.h"

#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

bool widgetsLibraryLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6Widgets");
}

class RecordingAlerts final : public ZVAlertPresenter {
public:
    explicit RecordingAlerts(QStringList* shown)
        : m_shown(shown)
    {
    }
    void presentAlert(const QString& message, const QString& informativeText) override
    {
        *m_shown << message << informativeText;
    }

private:
    QStringList* m_shown;
};

class RefusingLoginItems final : public ZVLoginItemRegistrar {
public:
    bool isEnabled(const QString&) override { return false; }
    bool setEnabled(const QString&, bool, const QString&, const QString&) override { return false; }
};

} // namespace

TEST(CoreAlone, RunsTheSettingsTimeEngineAndTickWithoutWidgets)
{
    QXPreferencesDB::sharedInstance();
    QXPreferencesModel& hub = QXPreferencesModel::sharedInstance();
    ASSERT_NE(hub.calendarModel(), nullptr);
    ASSERT_NE(hub.clockModel(), nullptr);
    QXTimer::sharedTimer();

    // The calendar settings drive the time engine, which never asks the settings itself.
    hub.calendarModel()->setCalendarStartWeekOn(2);
    EXPECT_EQ(QXDateCalendarTimeZone::sharedInstance().calendarStartingDay(), 2);
    hub.calendarModel()->setCalendarStartWeekOn(0);
    EXPECT_FALSE(QXDateTimeFormatter::sharedInstance().stringFullWeekDayFromInteger(1).isEmpty());

    EXPECT_FALSE(widgetsLibraryLoaded());
}

TEST(CoreAlone, LoginItemFailureGoesToTheInstalledAlertPresenter)
{
    QStringList shown;
    ZVSeams::setLoginItemRegistrar(std::make_unique<RefusingLoginItems>());
    ZVSeams::setAlertPresenter(std::make_unique<RecordingAlerts>(&shown));
    EXPECT_FALSE(QXOpenAtLoginMac::openAtLogin(true));
    EXPECT_EQ(shown.size(), 2);
    // The least form only logs: nothing is shown and nothing ends the program.
    ZVSeams::setAlertPresenter(nullptr);
    EXPECT_FALSE(QXOpenAtLoginMac::openAtLogin(true));
    ZVSeams::setLoginItemRegistrar(nullptr);
    EXPECT_EQ(shown.size(), 2);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("zonavia"));
    return RUN_ALL_TESTS();
}
