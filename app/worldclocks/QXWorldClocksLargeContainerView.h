#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldclocks/ZVWorldClocksController.h"

#include <QPointer>
#include <memory>

// The area of the large window layout that shows the world clocks side by side. It owns its list,
// tells the responsive layout when it is ready, and fades in once its list exists.
class QXWorldClocksLargeContainerView : public QXViewLight, public ZVWorldClocksControllerDelegate {
    Q_OBJECT
public:
    explicit QXWorldClocksLargeContainerView(QWidget* parent = nullptr);
    ~QXWorldClocksLargeContainerView() override;

    void initCustomControl();
    virtual void removeCustomControl();
    // Re-applies the stored visibility (the containers controller calls it after a layout switch).
    void updateVisibilityState() { setIsActiveVisible(m_isActiveVisible); }
    bool isInitCompleted() const;
    void initCustomControlCompleted() override;

    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);
    bool isDeleteCityModeVisible() const { return m_isDeleteCityModeVisible; }
    void setIsDeleteCityModeVisible(bool visible);
    bool isDeleteCityModeEnabled() const { return m_isDeleteCityModeEnabled; }
    void setIsDeleteCityModeEnabled(bool enabled) { m_isDeleteCityModeEnabled = enabled; }
    // The responsive controller; asked by name to recompute the layout ("updateResponsiveLargeDesign").
    QObject* delegateResponsiveController() const { return m_responsive; }
    void setDelegateResponsiveController(QObject* controller) { m_responsive = controller; }
    ZVWorldClocksController* worldClockController() const { return m_controller.get(); }
    // The height the list of rows asks for (0 until its rows are in).
    virtual double wantedHeight() const;
    void qxUINeedRefreshDueToDynamicFont() override;

signals:
    // The list's wanted height changed: its rows came in, rows were added or removed, or the text
    // size (which sizes the cards) changed.
    void wantedHeightChanged(double height);

protected:
    // Whether the list is horizontal; the compact container stacks vertically.
    virtual bool isHorizontalStacking() const { return true; }
    // Whether the list uses the mini-mode cells and grid (compact layout only).
    virtual bool isMiniModeList() const { return false; }

private:
    std::unique_ptr<ZVWorldClocksController> m_controller;
    QPointer<QObject> m_responsive;
    bool m_isActiveVisible = false;
    bool m_isDeleteCityModeVisible = false;
    bool m_isDeleteCityModeEnabled = false;
};
