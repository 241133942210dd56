#pragma once

#include "app/clockfaces/analog/QXClockLayers.h"
#include "app/clockfaces/base/ZVPlaceableView.h"
#include "app/core/timesource/ZVSecondsShown.h"
#include "app/interfacekit/views/QXView.h"
#include "platform/core/Date.h"

#include <QPointer>
#include <memory>
#include <optional>

class ZVClockUnitClockTimeZoneObject;

// The analog clock of a world-clock row: a dial of shape layers in one of three designs, whose
// hands follow the shown time on every tick and whose colours follow day and night at the
// clock's own place. A tick only turns the hands whose whole-degree angle changed.
class QXAnalogClockComplicationCommon : public QXView, public ZVPlaceableView {
    Q_OBJECT
    Q_PROPERTY(double date READ date WRITE setDate)
    Q_PROPERTY(qint64 analogClockType READ analogClockType WRITE setAnalogClockType)
public:
    explicit QXAnalogClockComplicationCommon(QWidget* parent = nullptr);
    ~QXAnalogClockComplicationCommon() override;

    QString bundleIdentifier() const { return m_clock.identifier; }
    void setClock(const ZVShownClock& clock) override;
    void clockDidChange(const ZVShownClock& clock) override { storeClock(clock); }
    // For hosts without a hand-over: the clock as the world-clock model holds it now.
    void setBundleIdentifier(const QString& identifier) { setClock(ZVShownClock::forIdentifier(identifier)); }
    double date() const { return m_date; }
    void setDate(double date);
    qint64 analogClockType() const { return m_analogClockType; }
    void setAnalogClockType(qint64 type);
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible) override;
    void setIsComplicationForHorizontalView(bool value) override
    {
        m_isComplicationForHorizontalView = value;
    }
    void setIsComplicationOnLeftSide(bool value) override { m_isComplicationOnLeftSide = value; }
    const QXClockTime& dateComponents() const { return m_dateComponents; }
    void setDateComponents(const QXClockTime& time);

    // The layers of a design, bottom first; none for a value no design has.
    static std::vector<QXClockCommonSublayer*> clockLayersForType(qint64 type);
    void updateView();
    void buildClockLayers();
    void removeClockLayers();
    QXClockLayer* clockLayer() const { return m_clockLayer; }
    void updateComplication();
    QXClockTime timeComponentsForDateForCalendar(platform::Date date) const;
    void removeCustomControl() override;

    const std::optional<QVariantMap>& modelData() const { return m_clock.record; }
    bool isOnMars() const { return m_isOnMars; }
    std::shared_ptr<ZVClockUnitClockTimeZoneObject> timeZoneObject() const { return m_clock.timeZone; }
    quint32 clockOption() const;
    platform::Date adjustedDate() const;
    QString qxDescription() const override;
    QString placedAccessibilityLabel() const override { return qxDescription(); }
    int updateCount() const { return m_updateCount; }

    void qxUINeedRefresh() override;
    void qxUINeedRefreshDueToDynamicFont() override;
    void layout() override;

private:
    // Tells the application's clock whether the face, as it is now, shows a seconds hand.
    void tellWhetherSecondsShow();
    void storeClock(const ZVShownClock& clock);

    ZVShownClock m_clock;
    // Read from the clock's record when the clock is stored, not on every tick.
    bool m_isOnMars = false;
    double m_date = 0;
    qint64 m_analogClockType = 0;
    bool m_isActiveVisible = true;
    bool m_isComplicationForHorizontalView = false;
    bool m_isComplicationOnLeftSide = false;
    bool m_removed = false;
    bool m_hasSecondsHand = false;
    ZVSecondsShown m_secondsShown { this };
    QXClockTime m_dateComponents;
    // The dial's parts, and those of them that follow the seconds; whether the parts show
    // `m_dateComponents`, so that a tick within its minute need only reach the latter.
    std::vector<QXClockCommonSublayer*> m_parts;
    std::vector<QXClockCommonSublayer*> m_secondsParts;
    bool m_partsShowTime = false;
    // The time last worked out through the clock's calendar, the zone it was worked out in, and
    // the date its minute began: within that minute only the second moves.
    mutable QXClockTime m_minuteTime;
    mutable std::shared_ptr<ZVClockUnitClockTimeZoneObject> m_minuteZone;
    mutable double m_minuteStart = 0;
    QPointer<QXClockLayer> m_clockLayer;
    int m_updateCount = 0;
};

// The analog clock of a world-clock row.
class ZVAnalogClock : public QXAnalogClockComplicationCommon {
    Q_OBJECT
public:
    using QXAnalogClockComplicationCommon::QXAnalogClockComplicationCommon;
};
