#pragma once

#include "app/shell/window/ZVMainWindowContainer.h"

#include <QPointer>

class QXMapsWorldClockContainerView;

// The world map in the large window: the window's panel for the map, holding the map's own
// container and passing the layout's state (large layout shown, background only) on to it.
class ZVMapPanel : public ZVMainWindowContainer {
    Q_OBJECT
public:
    explicit ZVMapPanel(QWidget* parent = nullptr);

    // Makes the main window build this panel for its map area (the large layout only).
    ~ZVMapPanel() override;

    static void registerAsMapContainer();

    QXMapsWorldClockContainerView* mapContainer() const;

    void initCustomControl() override;
    void removeCustomControl() override;
    bool isInitCompleted() const override;
    void setIsLargeContainerVisible(bool visible) override;
    void setIsInBackgroundModeOnly(bool on) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QXMapsWorldClockContainerView> m_map;
};
