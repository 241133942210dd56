#pragma once

#include "app/interfacekit/views/QXViewLightPlus.h"

#include <QPointer>
#include <functional>

#include "app/worldmap/ZVMapController.h"

// Holds the world map where a layout shows it (the main window's large layout, a break shield).
class QXMapsWorldClockContainerView : public QXViewLightPlus {
    Q_OBJECT
public:
    explicit QXMapsWorldClockContainerView(QWidget* parent = nullptr);
    ~QXMapsWorldClockContainerView() override;

    void initCustomControl();
    void initCustomControlCompleted();
    void removeCustomControl();

    ZVMapController* mapWorldController() const { return m_controller; }
    bool isInitCompleted() const { return m_isInitCompleted; }
    bool isLargeContainerVisible() const { return m_isLargeContainerVisible; }
    bool isScreenSaverMode() const { return m_isScreenSaverMode; }
    void setIsLargeContainerVisible(bool visible);
    void setIsScreenSaverMode(bool on);
    // The layout to tell when set-up has completed (its "update the large design" step).
    void setDelegateResponsiveController(std::function<void()> updateResponsiveLargeDesign)
    {
        m_updateResponsiveLargeDesign = std::move(updateResponsiveLargeDesign);
    }

    void qxlayout() override;

protected:
    // Frame-placed children follow the view's size whenever it changes.
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ZVMapController> m_controller;
    std::function<void()> m_updateResponsiveLargeDesign;
    bool m_isInitCompleted = false;
    bool m_isLargeContainerVisible = false;
    bool m_isScreenSaverMode = false;
};
