/*
 * Turns view callbacks and accessibility announcements into plain lists that a test can compare
 * whole. A content view reports to the delegate, which logs in arrival order, so sequence and
 * count are checked together. The fixture collects announced texts on top of the clock-faces
 * setup.
 */
#pragma once

#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/worldclocks/ZVClockCombinedContentView.h"
#include "app/worldclocks/ZVClockCombinedMiniModeContentView.h"
#include "app/worldclocks/ZVClockUnitViewHorizontal.h"
#include "app/worldclocks/ZVWorldClocksController.h"
#include "app/worldclocks/ZVWorldClocksUIController.h"
#include "platform/core/AccessibilityAnnouncer.h"
#include "tests/app/clockfaces/ClockFacesFixture.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>

// Records what a content view reports.
class RecordingDelegate : public worldClockViewsProtocol {
public:
    QStringList calls;
    QList<QStringList> orders;
    // Kept apart from calls: a swipe leaves no trace in the call sequence.
    QList<float> swipes;
    void startPrimarySelection() override { calls << "start"; }
    void primarySelectionViewDidChangeWith(platform::View*, const QString& id) override
    {
        calls << "primary:" + id;
    }
    void secondarySelectionViewDidChangeWith(platform::View*, const QString& id) override
    {
        // A press on no row has an empty identifier and logs a bare "secondary:".
        calls << "secondary:" + id;
    }
    void doublePrimarySelectionViewDidChangeWith(platform::View*, const QString& id) override
    {
        calls << "double:" + id;
    }
    void viewWithIdentifierDidRemove(platform::View*, const QString& id) override
    {
        calls << "removed:" + id;
    }
    void viewOrderDidUpdate(const QStringList& order) override
    {
        calls << "order";
        // The tag marks when the order came, this list what it was; clear both between steps.
        orders << order;
    }
    void viewDidReceiveDoubleTapViewDidChangeWith(platform::View*, const QString&) override
    {
        calls << "doubletap";
    }
    void viewSwipeWithIncrementOf(float increment) override { swipes << increment; }
    void viewDragDidStart() override { calls << "dragstart"; }
    void viewDragDidEnd() override { calls << "dragend"; }
};

// Five clocks of the clock-faces fixture; plain placeholder rows for the stack's own tests.
class WorldClockListFixture : public ClockFacesFixture {
public:
    void SetUp() override
    {
        ClockFacesFixture::SetUp();
        // The sink captures this fixture, so it must be cleared before the fixture is destroyed.
        platform::AccessibilityAnnouncer::setSink(
            [this](const QString& text, int) { announcements << text; });
    }
    void TearDown() override
    {
        platform::AccessibilityAnnouncer::setSink(nullptr);
        ClockFacesFixture::TearDown();
    }
    // Keeps the event loop running, so timers and animations advance meanwhile.
    static void wait(int ms) { QTest::qWait(ms); }
    QStringList announcements;
};
