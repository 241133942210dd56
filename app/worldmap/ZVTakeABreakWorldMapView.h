#pragma once

#include "app/interfacekit/views/QXView.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <functional>

#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldmap/QXMapsWorldClockContainerView.h"

// The content of a world-map break shield on one screen: the remaining break time across the
// top and, below it, the world map in screen-saver mode (no interaction).
class ZVTakeABreakWorldMapView : public QXView {
    Q_OBJECT
public:
    explicit ZVTakeABreakWorldMapView(int screenIndex, QWidget* parent = nullptr);
    ~ZVTakeABreakWorldMapView() override;

    // The frames of the system's screens, read once per build (tests give their own).
    using ScreenFrames = std::function<QList<QRectF>()>;
    static void setScreenFramesForTesting(ScreenFrames frames);

    void addCommonViewsToScreen(platform::View* view, int screenIndex);
    void removeCustomControl();

    QXMapsWorldClockContainerView* mapsWorldClockContainerView() const { return m_container; }
    // Where the shield's timer view goes (the break engine fills it).
    QXViewLight* timerView() const { return m_timerView; }
    double screenHeight() const { return m_screenHeight; }
    QString accessibilityLabelText() const { return QStringLiteral("World Map Screen Saver"); }

    void qxlayout() override;

protected:
    // Frame-placed children follow the view's size whenever it changes.
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QXMapsWorldClockContainerView> m_container;
    QPointer<QXViewLight> m_timerView;
    double m_screenHeight = 0;
};
