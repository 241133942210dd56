#pragma once

#include "app/interfacekit/views/QXViewLightPlus.h"
#include "app/worldmap/QXWheelPhaseFilter.h"

#include <QPointer>
#include <QStringList>
#include <memory>

#include "app/worldmap/QXMapMap.h"

class QTimer;
class QXMapsWorldClockContainerView;

// Fills the map container: keeps one pin per Earth clock, moves the planned time with the scroll
// wheel, returns to live time on a double click and closes a world-clock pop-up on a click.
class ZVMapController : public QXViewLightPlus {
    Q_OBJECT
public:
    explicit ZVMapController(QWidget* parent = nullptr);
    ~ZVMapController() override;

    void initCustomControlInContainer(QXMapsWorldClockContainerView* container);
    // Queues the teardown and deletes the controller once it has run.
    void removeCustomControl();

    void setDelegate(QXMapsWorldClockContainerView* delegate);
    QXMapMap* mapMap() const { return m_mapMap; }
    QStringList currentPresentBundleIdentifiers() const { return m_currentPresentBundleIdentifiers; }

    void setIsLargeContainerVisible(bool visible);
    void setIsInBackgroundModeOnly(bool on);
    void setIsInitCompleted(bool completed);
    void setIsScreenSaverMode(bool on) { m_isScreenSaverMode = on; }
    bool isScreenSaverMode() const { return m_isScreenSaverMode; }
    void setCoordinatesType(qint64 type) { m_coordinatesType = type; }

    void worldClocksToBeReloaded();
    void worldClocksToBeReloadedInit();
    void removeUnitViewWithBundleIdentifier(const QString& id);
    void addPinWithIdentifier(const QString& id);

    // Input steps (the event handlers call these; tests drive them directly).
    void mouseDownWithClickCount(int clickCount, bool controlHeld);
    void scrollWheelWithDelta(
        double deltaX, double deltaY, QXWheelPhaseFilter::Phase phase, bool fromTouchpad);
    void smartMagnify() { viewDidReceiveDoubleTapView(); }
    void closePopUpIncaseOf();
    void mouseClick();
    void mouseDoubleClick() { viewDidReceiveDoubleTapView(); }
    void timerOut();
    void clearTimer();
    void viewDidReceiveDoubleTapView();
    void viewSwipeWithIncrementOf(float increment);
    static float incrementForDelta(double deltaX, double deltaY);
    bool hasPendingClick() const { return m_doubleClickTimer != nullptr; }

    void qxlayout() override;

protected:
    // Frame-placed children follow the view's size whenever it changes.
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void tearDown();

    QPointer<QXMapMap> m_mapMap;
    QPointer<QXMapsWorldClockContainerView> m_delegate;
    QStringList m_currentPresentBundleIdentifiers;
    std::unique_ptr<QTimer> m_doubleClickTimer;
    QXWheelPhaseFilter m_wheelFilter;
    qint64 m_coordinatesType = 0;
    bool m_isInBackgroundModeOnly = false;
    bool m_isLargeContainerVisible = false;
    bool m_isInitCompleted = false;
    bool m_isScreenSaverMode = false;
};
