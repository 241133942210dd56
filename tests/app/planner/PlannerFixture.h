#pragma once

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "platform/core/TimerSource.h"
#include "tests/app/core/worldclocks/WorldClocksFixture.h"

#include <QCoreApplication>
#include <memory>
#include <optional>

// Clocks A (Paris, top) and B (Tokyo, bottom): stored B first, since lists show the last stored
// clock on top. The live time 2026-12-14 15:30 UTC on fake timers, and a timer of the case's own.
class PlannerFixture : public WorldClocksFixture {
public:
    static platform::Date now() { return zvtest::utc(2026, 12, 14, 15, 30); }

    void SetUp() override
    {
        WorldClocksFixture::SetUp();
        m_fake.emplace(now());
        m_timer = std::make_unique<QXTimer>();
        modelWith({ { "A", zvtest::cityEntry("Alpha", "Europe/Paris") },
                      { "B", zvtest::cityEntry("Beta", "Asia/Tokyo") } },
            { "B", "A" });
        if (ZVMainMenuModel* model = menus()) {
            model->setIsDeleteCityModeVisible(false);
            model->setIsAddCityPanelVisible(false);
            model->setIsMeetingPlannerSliderVisible(true);
        }
    }

    void TearDown() override
    {
        if (ZVMainMenuModel* model = menus())
            model->setIsDeleteCityModeVisible(false);
        m_timer.reset();
        m_fake.reset();
        WorldClocksFixture::TearDown();
    }

    QXTimer& timer() { return *m_timer; }
    platform::FakeTimerSource& timers() { return m_fake->timers; }
    static ZVMainMenuModel* menus() { return QXPreferencesModel::sharedInstance().menusModel(); }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private:
    std::optional<platform::ScopedFakeTimers> m_fake;
    std::unique_ptr<QXTimer> m_timer;
};
