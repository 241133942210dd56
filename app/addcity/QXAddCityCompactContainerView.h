#pragma once

#include "app/addcity/QXAddCityViewmacOSController.h"
#include "app/addcity/QXWindowCloseBlock.h"
#include "app/addcity/ZVClockTableViewSource.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>
#include <functional>
#include <memory>

// The add-city panel's place in the compact layout: opens to at least 300 points (as tall as the
// clock list it covers), creates the panel when it opens and drops it when it has closed, fades its
// Cancel button, and keeps the window from closing while the panel is shown. Its height is the
// container's `containerHeight`, which the window's layout follows.
class QXAddCityCompactContainerView : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(
        double containerHeight READ containerHeight WRITE setContainerHeight NOTIFY containerHeightChanged)
public:
    static constexpr double kMinimumPanelHeight = 300;
    static constexpr double kAnimationDuration = 0.25;

    explicit QXAddCityCompactContainerView(QWidget* parent = nullptr);
    ~QXAddCityCompactContainerView() override;

    void awakeFromNib();
    void initCustomControl();
    void updateVisibilityState();
    void changeVisibilityIsAnimated(bool animated);
    void addAddCityController();
    void removeAddCityController();
    void removeCustomControl();
    void resizeMainThreadView() { }
    void changeVisibilityiOS() { }

    // The current height of the clock list the panel covers, and the list's own reaction to the
    // panel (it folds away while the panel is shown). Given by the window.
    void setWorldClocksHeightProvider(std::function<double()> provider)
    {
        m_clocksHeight = std::move(provider);
    }
    void setWorldClocksPanelChanging(std::function<void()> handler) { m_panelChanging = std::move(handler); }
    // Replaces the background load of the city database in panels made from now on (tests).
    void setRowsLoader(ZVClockTableViewSource::Loader loader) { m_loader = std::move(loader); }

    bool isMeetingPlannerSliderVisible() const { return m_isMeetingPlannerSliderVisible; }
    void setIsMeetingPlannerSliderVisible(bool visible) { m_isMeetingPlannerSliderVisible = visible; }
    QXAddCityViewmacOSController* addCityController() const { return m_controller; }
    QXCancelButton* cancelButton() const { return m_cancelButton; }
    double containerHeight() const { return m_height; }
    void setContainerHeight(double height);

signals:
    void containerHeightChanged(double height);

protected:
    void layout() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isShown() const;

    QPointer<QXAddCityViewmacOSController> m_controller;
    QPointer<QXCancelButton> m_cancelButton;
    std::unique_ptr<QXWindowCloseBlock> m_closeBlock;
    std::function<double()> m_clocksHeight;
    std::function<void()> m_panelChanging;
    ZVClockTableViewSource::Loader m_loader;
    double m_height = 0;
    bool m_isValueUpdatedOnce = false;
    bool m_isMeetingPlannerSliderVisible = false;
};
