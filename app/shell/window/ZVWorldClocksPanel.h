#pragma once

#include "app/shell/window/ZVMainWindowContainer.h"

#include <QPointer>

class QXWorldClocksLargeContainerView;

// The world-clock list in the main window: the window's panel for the clocks, holding the list's
// own container (side by side in the large layout, stacked in the compact one) and passing the
// panel operations on to it.
class ZVWorldClocksPanel : public ZVMainWindowContainer {
    Q_OBJECT
public:
    ZVWorldClocksPanel(bool large, QWidget* parent = nullptr);

    // Makes the main window build this panel for its world-clock area.
    static void registerAsWorldClocksContainer();

    void initCustomControl() override;
    void removeCustomControl() override;
    void updateVisibilityState() override;
    bool isInitCompleted() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QXWorldClocksLargeContainerView> m_list;
};
