#pragma once

#include "app/clockfaces/base/QXComplicationCommon.h"
#include "app/interfacekit/icons/QXCALayerMiniIcons.h"

#include <QPointer>
#include <optional>

// The icon beside the sunrise text: 0 none, 1 sunrise, 2 sunset, 3 polar day, 4 polar night.
class ZVComplicationSunsetLayer : public QXCALayerMiniIcons {
    Q_OBJECT
public:
    explicit ZVComplicationSunsetLayer(QObject* parent = nullptr);
    qint32 isSunRising() const { return m_isSunRising; }
    void setIsSunRising(qint32 state);
    void updateIconShape();
    void setWindowColor(qint64 windowColor) override;

private:
    qint32 m_isSunRising = 0;
};

// The next sunrise or sunset at the clock's place (on Mars, on the clock's Mars time scale), with
// an icon. It recomputes at most once per 15 minutes of shown time, and on forced redraws.
class ZVComplicationSunset : public QXComplicationCommon {
    Q_OBJECT
public:
    explicit ZVComplicationSunset(QWidget* parent = nullptr);

    bool isSunset() const { return m_isSunset; }
    bool sunalwaysup() const { return m_sunalwaysup; }
    bool sunalwaysdown() const { return m_sunalwaysdown; }
    std::optional<platform::Date> localSunrise() const { return m_localSunrise; }
    std::optional<platform::Date> localSunset() const { return m_localSunset; }
    ZVComplicationSunsetLayer* sunsetIconLayer() const { return m_sunsetIconLayer; }
    int calculationCount() const { return m_calculationCount; }

    quint32 clockOptionForRecord(const QVariantMap& record) const override;
    void updateComplicationCalculate();
    void calculateSunriseSunsetAtDate(std::optional<platform::Date> date);
    void calculateSunriseSunsetForMarsAtEarthDate(platform::Date date);
    QRectF targetSunsetIconRect() const;
    float postionLayerForRectBounds(int mode, const QRectF& rect) const;
    int positionMode() const;

    void updateView() override;
    void updateComplication() override;
    void forceUpdateComplication() override;
    void refreshLayer() override;
    void setQxStringValue(const QString& value) override;
    void addExternalAnimDuringBoundsChangeWithAnim() override;
    void removeCustomControl() override;
    QSizeF minimumBoundingSize() const override;
    QString qxDescription() const override;

private:
    bool m_isSunset = false;
    QPointer<ZVComplicationSunsetLayer> m_sunsetIconLayer;
    double m_lastDateUpdate = 0;
    bool m_sunalwaysup = false;
    bool m_sunalwaysdown = false;
    std::optional<platform::Date> m_localSunrise;
    std::optional<platform::Date> m_localSunset;
    int m_calculationCount = 0;
};
