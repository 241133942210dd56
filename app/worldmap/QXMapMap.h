#pragma once

#include "app/interfacekit/views/QXViewLightPlus.h"

#include "app/worldmap/QXMapFillCache.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>

#include "app/worldmap/QXMapDaylight.h"
#include "app/worldmap/QXMapPins.h"

class QXTimer;

// The map: the land drawn in map units scaled to the view's width, with the night overlay and,
// on top, the pins as subviews covering it.
class QXMapMap : public QXViewLightPlus {
    Q_OBJECT
public:
    explicit QXMapMap(QWidget* parent = nullptr);
    ~QXMapMap() override;

    void initCustomControl(QXTimer* timer);
    void removeCustomControl();

    void addPinWithIdentifier(const QString& id);
    void removePinWithIdentifier(const QString& id);

    float mapAspectRatio();
    QRectF layerPathBoundingRect();
    QXMapPins* pinsView() const { return m_pinsView; }
    QXMapDaylight* daylightMap() const { return m_daylightView; }
    QPainterPath landPath() const { return m_landPath; }

    void setIsInBackgroundModeOnly(bool on);
    bool isInBackgroundModeOnly() const { return m_isInBackgroundModeOnly; }
    void setIsLargeContainerVisible(bool visible);
    void setIsInitCompleted(bool completed);
    void setIsAddRemoveAnimated(bool animated);
    void setMapLandColor(const QColor& color);
    QColor mapLandColor() const { return m_mapLandColor; }
    // How many background-mode fades were started (each change starts one).
    int backgroundFadeCount() const { return m_backgroundFades; }

    void qxUINeedRefresh() override;
    void qxlayout() override;

protected:
    // Frame-placed children follow the view's size whenever it changes.
    void resizeEvent(QResizeEvent* event) override;
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;

private:
    QPointer<QXMapDaylight> m_daylightView;
    QPointer<QXMapPins> m_pinsView;
    QPainterPath m_landPath;
    QXMapFillCache m_landCache;
    QColor m_mapLandColor;
    QRectF m_cachedLayerPathBoundingRect;
    float m_cachedAspectRatio = 0;
    int m_backgroundFades = 0;
    bool m_isInBackgroundModeOnly = false;
    bool m_isLargeContainerVisible = false;
    bool m_isInitCompleted = false;
};
