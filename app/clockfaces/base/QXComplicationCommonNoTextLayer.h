#pragma once

#include "app/clockfaces/base/ZVClockFaceTime.h"
#include "app/clockfaces/base/ZVPlaceableView.h"
#include "app/core/timesource/ZVSecondsShown.h"
#include "app/interfacekit/views/QXViewLightPlus.h"
#include "platform/core/Date.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class ZVClockUnitClockTimeZoneObject;

// The base of every complication: one view tied to one world clock (its record and time object as
// its host hands them over), to the shared timer's window date and to that clock's display
// options. It decides when the subclass redraws (once a minute on Earth, every tick with seconds
// or on Mars) and hands it the date to draw, already turned into Mars time for a clock on Mars;
// the subclass only draws.
class QXComplicationCommonNoTextLayer : public QXViewLightPlus, public ZVPlaceableView {
    Q_OBJECT
    Q_PROPERTY(double date READ date WRITE setDate)
public:
    explicit QXComplicationCommonNoTextLayer(QWidget* parent = nullptr);
    ~QXComplicationCommonNoTextLayer() override;

    // Placement.
    bool isComplicationForHorizontalView() const { return m_isComplicationForHorizontalView; }
    void setIsComplicationForHorizontalView(bool value) override
    {
        m_isComplicationForHorizontalView = value;
    }
    bool isComplicationOnLeftSide() const { return m_isComplicationOnLeftSide; }
    void setIsComplicationOnLeftSide(bool value) override { m_isComplicationOnLeftSide = value; }
    bool isMapPin() const { return m_isMapPin; }
    virtual void setIsMapPin(bool value) { m_isMapPin = value; }
    bool isInMeetingPlanner() const { return m_isInMeetingPlanner; }
    virtual void setIsInMeetingPlanner(bool value) { m_isInMeetingPlanner = value; }
    bool isComplicationLocatedInTouchBar() const { return m_isComplicationLocatedInTouchBar; }
    virtual void setIsComplicationLocatedInTouchBar(bool value) { m_isComplicationLocatedInTouchBar = value; }
    bool isTestHorizontalWorldClock() const { return m_isTestHorizontalWorldClock; }
    virtual void setIsTestHorizontalWorldClock(bool value) { m_isTestHorizontalWorldClock = value; }

    // Life.
    QString bundleIdentifier() const { return m_clock.clock().identifier; }
    void setClock(const ZVShownClock& clock) override;
    void clockDidChange(const ZVShownClock& clock) override;
    // For hosts without a hand-over: the clock as the world-clock model holds it now.
    void setBundleIdentifier(const QString& identifier) { setClock(ZVShownClock::forIdentifier(identifier)); }
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible) override;
    virtual void forceUpdateComplication();
    void removeCustomControl() override;
    QString placedAccessibilityLabel() const override { return qxDescription(); }
    bool isRemoved() const { return m_removed; }
    virtual QSizeF minimumBoundingSize() const { return QSizeF(0, 0); }

    // The date of the time source; each new one may schedule a redraw.
    double date() const { return m_date; }
    virtual void setDate(double date);
    // Start of the minute last drawn by the throttled redraw (0 before the first).
    double genelastDateUpdate() const { return m_throttle.lastMinute(); }

    // Services for the subclasses.
    const std::optional<QVariantMap>& modelData() const { return m_clock.clock().record; }
    std::shared_ptr<ZVClockUnitClockTimeZoneObject> timeZoneObject() const
    {
        return m_clock.clock().timeZone;
    }
    quint32 clockOption() const { return clockOptionForRecord(modelData().value_or(QVariantMap())); }
    // The options for the clock given its record (what modelData() answers); subclasses with their
    // own rules override this, so that a caller holding the record need not look it up again.
    virtual quint32 clockOptionForRecord(const QVariantMap& record) const;
    bool isOnMars() const;
    QString marsTimeZone() const;
    float longitude() const;
    float latitude() const;
    QString marsTimeFormat() const;
    platform::Date adjustedDateForDate(double date) const;
    platform::Date adjustedDate() const { return adjustedDateForDate(m_date); }
    platform::Date adjustedEndDate() const;
    QString qxStringValue() const { return m_qxStringValue.value_or(QString()); }
    bool hasStringValue() const { return m_qxStringValue.has_value(); }
    virtual void setQxStringValue(const QString& value);

    // How many redraws (updateComplication) ran: what tests and benchmarks count.
    int updateCount() const { return m_updateCount; }

    // Hooks.
    virtual void updateComplication() { }
    virtual void updateView() { }
    virtual void refreshAttributes() { }
    virtual void resizeSubLayer() { }

    void setWindowColor(qint64 windowColor) override;
    void qxUINeedRefreshDueToDynamicFont() override;
    void qxUINeedRefreshDueToColor() override;
    void qxlayout() override;

signals:
    // The text took another value: a holder sized to it measures again.
    void qxStringValueChanged();

protected:
    // Runs updateComplication and counts it.
    void runUpdateComplication();
    QRectF oldbounds() const { return m_oldbounds; }
    void stopFollowingTime();

private:
    void throttledRedraw();
    // Whether the view shows seconds: its clock's options ask for them, or it is on Mars.
    bool showsSeconds() const;
    // Tells the application's clock whether the view, as it is now, shows seconds.
    void tellWhetherSecondsShow();

    ZVMinuteThrottle m_throttle;
    ZVSecondsShown m_secondsShown { this };
    QRectF m_oldbounds;
    mutable qint64 m_isOnMars = -1;
    ZVHeldClock m_clock;
    bool m_isComplicationForHorizontalView = false;
    bool m_isComplicationOnLeftSide = false;
    bool m_isMapPin = false;
    bool m_isInMeetingPlanner = false;
    bool m_isComplicationLocatedInTouchBar = false;
    bool m_isActiveVisible = true;
    bool m_isTestHorizontalWorldClock = false;
    bool m_removed = false;
    double m_date = 0;
    std::optional<QString> m_qxStringValue;
    int m_updateCount = 0;
};
