#pragma once

#include "app/addcity/QXAddCityContainerView.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"

#include <QPointer>
#include <functional>

// The add-city panel's place in the compact layout: opens to at least 300 points (as tall as the
// clock list it covers), creates the panel when it opens and drops it when it has closed, fades its
// Cancel button, and keeps the window from closing while the panel is shown.
class QXAddCityCompactContainerView : public QXAddCityContainerView {
    Q_OBJECT
public:
    static constexpr double kMinimumPanelHeight = 300;

    explicit QXAddCityCompactContainerView(QWidget* parent = nullptr);
    ~QXAddCityCompactContainerView() override;

    void awakeFromNib() override;
    void addAddCityController() override;
    void resizeMainThreadView() { }
    void changeVisibilityiOS() { }

    // The current height of the clock list the panel covers, and the list's own reaction to the
    // panel (it folds away while the panel is shown). Given by the window.
    void setWorldClocksHeightProvider(std::function<double()> provider)
    {
        m_clocksHeight = std::move(provider);
    }
    void setWorldClocksPanelChanging(std::function<void()> handler) { m_panelChanging = std::move(handler); }

    bool isMeetingPlannerSliderVisible() const { return m_isMeetingPlannerSliderVisible; }
    void setIsMeetingPlannerSliderVisible(bool visible) { m_isMeetingPlannerSliderVisible = visible; }
    QXCancelButton* cancelButton() const { return m_cancelButton; }

protected:
    void animateVisibility(bool shown, bool animated) override;
    void layout() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QXCancelButton> m_cancelButton;
    std::function<double()> m_clocksHeight;
    std::function<void()> m_panelChanging;
    bool m_isMeetingPlannerSliderVisible = false;
};
