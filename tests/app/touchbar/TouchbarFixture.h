/*
 * Lets a test drive a real Touch Bar controller against stored world clocks without waiting for
 * real time. Setup puts the fake time sources in place first, then makes the timer, then fills the
 * clock model. The controller is left out until a case calls controller(), since the strip option
 * has to be chosen before it is built. The bar and button lookups go through that controller, so
 * controller() must run before them.
 */
#pragma once

#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/touchbar/QXAppTouchbarController.h"
#include "platform/core/TimerSource.h"
#include "platform/ui/touchstrip/TouchBarButton.h"
#include "platform/ui/touchstrip/TouchBarItem.h"
#include "platform/ui/touchstrip/TouchStripOption.h"
#include "platform/ui/touchstrip/TouchStripWindow.h"
#include "tests/app/core/worldclocks/WorldClocksFixture.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <optional>

// World clocks A, B, C stored in that order, the live time at 2026-12-14 15:30 UTC on fake timers,
// a timer of the case's own and, on demand, a Touch Bar controller with the strip on or off.
class TouchbarFixture : public WorldClocksFixture {
public:
    static platform::Date now() { return zvtest::utc(2026, 12, 14, 15, 30); }

    void SetUp() override
    {
        WorldClocksFixture::SetUp();
        m_fake.emplace(now());
        m_timer = std::make_unique<QXTimer>();
        storeThreeClocks();
    }

    void TearDown() override
    {
        // The controller holds a raw pointer to the timer, so it goes first; the timer then goes
        // while the fake time sources still exist.
        m_controller.reset();
        m_timer.reset();
        m_fake.reset();
        // The override is static and outlives the fixture; clearing it keeps one case's choice out
        // of the next.
        platform::TouchStripOption::setOverrideForTesting(std::nullopt);
        WorldClocksFixture::TearDown();
    }

    void storeThreeClocks()
    {
        modelWith({ { "A", zvtest::cityEntry("Alpha", "Europe/Paris") },
                      { "B", zvtest::cityEntry("Beta", "Asia/Tokyo") },
                      { "C", zvtest::cityEntry("Gamma", "America/New_York") } },
            { "A", "B", "C" });
    }

    QXAppTouchbarController& controller(bool stripOn = true)
    {
        platform::TouchStripOption::setOverrideForTesting(stripOn);
        // A second call replaces the controller, so a reference from an earlier call dangles.
        m_controller = std::make_unique<QXAppTouchbarController>(QXAppTouchbarController::Sources {
            m_timer.get(), menus(), &ZVWorldClocksModel::sharedInstance() });
        return *m_controller;
    }

    static ZVMainMenuModel* menus() { return QXPreferencesModel::sharedInstance().menusModel(); }
    static void settle() { QCoreApplication::processEvents(); }

    platform::TouchBar* shownBar() const
    {
        platform::TouchStripWindow* strip = m_controller->theFirstResponder();
        return strip ? strip->touchBar() : nullptr;
    }

    platform::TouchBarButton* mainButton(const char* identifier) const
    {
        platform::TouchBarItem* item
            = m_controller->mainTouchBar()->itemForIdentifier(QString::fromLatin1(identifier));
        // Null means either no item with this identifier or an item whose view is not a button.
        return item ? qobject_cast<platform::TouchBarButton*>(item->view()) : nullptr;
    }

    QXTimer& timer() const { return *m_timer; }
    platform::FakeTimerSource& timers() { return m_fake->timers; }
    platform::FakeClock& clock() { return m_fake->clock; }

private:
    std::optional<platform::ScopedFakeTimers> m_fake;
    std::unique_ptr<QXTimer> m_timer;
    std::unique_ptr<QXAppTouchbarController> m_controller;
};
