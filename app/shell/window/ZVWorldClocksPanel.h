#pragma once

#include "app/shell/window/ZVMainWindowContainer.h"

#include <QPointer>

class QXWorldClocksLargeContainerView;

// The world-clock list in the main window: the window's panel for the clocks, holding the list's
// own container (side by side in the large layout, stacked or as the mini grid in the compact one)
// and passing the panel operations on to it. It asks for the height its list wants.
class ZVWorldClocksPanel : public ZVMainWindowContainer {
    Q_OBJECT
public:
    ZVWorldClocksPanel(bool large, bool miniMode, QWidget* parent = nullptr);

    // Makes the main window build this panel for its world-clock area.
    ~ZVWorldClocksPanel() override;

    static void registerAsWorldClocksContainer();

    QXWorldClocksLargeContainerView* list() const;
    bool isMiniMode() const { return m_isMiniMode; }

    void initCustomControl() override;
    void removeCustomControl() override;
    void updateVisibilityState() override;
    bool isInitCompleted() const override;
    void setIsDeleteCityModeVisible(bool visible) override;
    void setWorldClocksMaxDisplayMode(qint64 mode) override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QXWorldClocksLargeContainerView> m_list;
    bool m_isLarge = false;
    bool m_isMiniMode = false;
};
