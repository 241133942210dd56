#pragma once

#include "app/shell/window/ZVMainWindowContainer.h"

#include <QObject>
#include <QPointer>
#include <QVBoxLayout>
#include <array>
#include <functional>

// Builds the containers of the main window's layout now shown and releases those of the other
// layout some seconds after it was given up (unless it came back meanwhile, so switching back
// and forth rebuilds nothing). Passes every panel-visibility change to the built containers and
// records the layout in use in the main-menu model.
class ZVContainersController : public QObject {
    Q_OBJECT
public:
    enum Layout { Compact = 0, Large = 1 };
    static constexpr int kReleaseDelayMs = 5000;

    // Runs `task` after `ms` milliseconds; tests install a fake clock.
    using Scheduler = std::function<void(int ms, std::function<void()> task)>;

    // The containers go into the two hosts' vertical layouts, in stacking order.
    ZVContainersController(QWidget* compactHost, QWidget* largeHost, QObject* parent = nullptr);
    ~ZVContainersController() override;

    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }

    // One-time set-up: follows the panel flags of the main-menu model.
    void initCustomControl();
    void initCustomControlForView(int layout);
    void removeCustomControlAfterDelay(int layout, int delayMs = kReleaseDelayMs);

    bool isInitialized(int layout) const { return m_built[layout]; }
    int lastContainerInit() const { return m_lastContainerInit; }
    // How many times a layout's containers were built (a switch back within the delay builds none).
    int buildCount(int layout) const { return m_buildCount[layout]; }
    ZVMainWindowContainer* container(int layout, ZVMainWindowContainer::Kind kind) const;
    // The least height of the large layout's host at which its shown panels leave the clocks
    // whole; 0 while it is not built.
    int largeMinimumHeight() const;

    // The panels that take part in each layout, top to bottom.
    static std::vector<ZVMainWindowContainer::Kind> kinds(int layout);

public slots:
    // Rearranges the large layout; containers send it to their delegate when their size needs
    // change.
    void updateResponsiveLargeDesign();

signals:
    void containerTypeDidChange();

private:
    void build(int layout);
    void setUp(ZVMainWindowContainer* made);
    void passDeleteCityMode();
    void passWorldClocksMaxDisplayMode();
    void rebuildCompactWorldClocks();
    void release(int layout);
    void updateVisibility();

    std::array<QPointer<QWidget>, 2> m_hosts;
    std::array<std::array<QPointer<ZVMainWindowContainer>, ZVMainWindowContainer::kKindCount>, 2>
        m_containers;
    std::array<bool, 2> m_built { false, false };
    std::array<int, 2> m_buildCount { 0, 0 };
    int m_lastContainerInit = Compact;
    Scheduler m_scheduler;
};
