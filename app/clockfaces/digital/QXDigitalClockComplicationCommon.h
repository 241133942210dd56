#pragma once

#include "app/clockfaces/base/ZVPlaceableView.h"
#include "app/core/timesource/ZVSecondsShown.h"
#include "app/interfacekit/views/QXView.h"

#include <QPointer>

#include "app/clockfaces/digital/QXDigitalClockCommon.h"

// The wide digital clock of a horizontal row: hosts one face of the style the appearance settings
// choose and rebuilds it whenever the clock or the style changes.
class QXDigitalClockComplicationCommon : public QXView, public ZVPlaceableView {
    Q_OBJECT
    Q_PROPERTY(double date READ date WRITE setDate)
    Q_PROPERTY(qint64 digitalClockType READ digitalClockType WRITE setDigitalClockType)
public:
    explicit QXDigitalClockComplicationCommon(QWidget* parent = nullptr);
    ~QXDigitalClockComplicationCommon() override;

    QString bundleIdentifier() const { return m_clock.identifier; }
    void setClock(const ZVShownClock& clock) override;
    void clockDidChange(const ZVShownClock& clock) override;
    // For hosts without a hand-over: the clock as the world-clock model holds it now.
    void setBundleIdentifier(const QString& identifier) { setClock(ZVShownClock::forIdentifier(identifier)); }
    double date() const { return m_date; }
    void setDate(double date);
    qint64 digitalClockType() const { return m_digitalClockType; }
    void setDigitalClockType(qint64 type);
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible) override;
    bool isComplicationForHorizontalView() const { return m_isComplicationForHorizontalView; }
    void setIsComplicationForHorizontalView(bool value) override
    {
        m_isComplicationForHorizontalView = value;
    }
    bool isComplicationOnLeftSide() const { return m_isComplicationOnLeftSide; }
    void setIsComplicationOnLeftSide(bool value) override { m_isComplicationOnLeftSide = value; }

    void updateView();
    void buildClockLayers();
    void removeClockLayers();
    QXDigitalClockCommon* clockLayer() const { return m_face; }
    void updateComplication();
    void forceUpdateComplication();
    void removeCustomControl() override;
    QString qxDescription() const override;
    QString placedAccessibilityLabel() const override { return qxDescription(); }

    void qxUINeedRefresh() override;
    void qxUINeedRefreshDueToDynamicFont() override;
    void qxUINeedRefreshDueToScreenDidUpdate() override;

    // The face of a style; the regular one for a value no style has.
    static QXDigitalClockCommon* clockLayerForType(qint64 type);

private:
    // Tells the application's clock whether the face, as it is now, shows seconds.
    void tellWhetherSecondsShow();

    ZVShownClock m_clock;
    double m_date = 0;
    qint64 m_digitalClockType = 0;
    bool m_isActiveVisible = true;
    bool m_isComplicationForHorizontalView = false;
    bool m_isComplicationOnLeftSide = false;
    bool m_removed = false;
    ZVSecondsShown m_secondsShown { this };
    QPointer<QXDigitalClockCommon> m_face;
};

// The wide digital clock of a world-clock row.
class ZVDigitalClock : public QXDigitalClockComplicationCommon {
    Q_OBJECT
public:
    using QXDigitalClockComplicationCommon::QXDigitalClockComplicationCommon;
};
