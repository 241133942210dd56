#pragma once

#include "app/clockfaces/base/ZVShownClock.h"
#include "app/clockfaces/miniicons/ZVComplicationMiniIcons.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>
#include <optional>

// The strip of mini icons of a row: a daylight-saving change near the shown date, this clock's zone
// in the menu bar, its days off in the calendar, its notes. Icons slide and fade in and out; the
// daylight state is evaluated at most every 15 minutes of shown time.
class QXMiniComplicationContainerView : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(double date READ date WRITE setDate)
public:
    explicit QXMiniComplicationContainerView(QWidget* parent = nullptr);

    bool isComplicationForHorizontalView() const { return m_isComplicationForHorizontalView; }
    void setIsComplicationForHorizontalView(bool value) { m_isComplicationForHorizontalView = value; }
    bool isOnlyDaylightDisplayed() const { return m_isOnlyDaylightDisplayed; }
    void setIsOnlyDaylightDisplayed(bool value) { m_isOnlyDaylightDisplayed = value; }
    QString bundleIdentifier() const { return m_clock.identifier; }
    // The clock shown, as its host hands it over; the strip rebuilds its icons for it.
    void setClock(const ZVShownClock& clock);
    // The same clock's new record (its icons follow at once: the row made the strip before the
    // hand-over, so the strip hears an announcement first) or time object (from the next update).
    void clockDidChange(const ZVShownClock& clock);
    void setBundleIdentifier(const QString& identifier) { setClock(ZVShownClock::forIdentifier(identifier)); }
    double date() const { return m_date; }
    void setDate(double date);
    void removeCustomControl();

    ZVComplicationMiniCalendar* miniCalendar() const { return m_miniCalendar; }
    ZVComplicationMiniHome* miniHome() const { return m_miniHome; }
    ZVComplicationNotesAvailable* miniNotes() const { return m_miniNotes; }
    ZVComplicationMiniDaylight* miniDaylight() const { return m_miniDaylight; }
    qint64 daylightIconState() const { return m_daylightIconState; }
    bool isWinterTime() const { return m_isWinterTime; }
    bool isCalendarIcon() const { return m_isCalendarIcon; }
    bool isTimezoneIcon() const { return m_isTimezoneIcon; }
    bool isNotesIcon() const { return m_isNotesIcon; }

    void updateView();
    void updateComplication();
    // Hours of the shown day in the clock's own calendar (23 or 25 on a change day).
    double numberOfHoursAtDate(double date) const;
    // Where each icon sits along the strip (its position constraint's constant).
    std::optional<double> positionOf(const platform::View* icon) const;
    void layout() override;

private:
    void updateMiniDayLightInfo();
    void rearrangeIcon();
    void updateMiniConstraintsIsAnim(bool animated);
    void checkWhatToRemove();
    template <typename Icon> Icon* createIcon(QPointer<platform::LayoutConstraint>& position, qint32 iconId);

    QPointer<ZVComplicationMiniCalendar> m_miniCalendar;
    QPointer<ZVComplicationMiniHome> m_miniHome;
    QPointer<ZVComplicationNotesAvailable> m_miniNotes;
    QPointer<ZVComplicationMiniDaylight> m_miniDaylight;
    QPointer<platform::LayoutConstraint> m_constraintMiniCalendar;
    QPointer<platform::LayoutConstraint> m_constraintMiniHome;
    QPointer<platform::LayoutConstraint> m_constraintMiniNote;
    QPointer<platform::LayoutConstraint> m_constraintMiniDaylight;
    std::optional<double> m_genelastDateUpdate;
    bool m_isWinterTime = false;
    QRectF m_lastBounds;
    bool m_didIconsChanged = false;
    bool m_isCalendarIcon = false;
    bool m_isTimezoneIcon = false;
    bool m_isNotesIcon = false;
    bool m_isComplicationForHorizontalView = false;
    bool m_isOnlyDaylightDisplayed = false;
    bool m_removed = false;
    double m_date = 0;
    qint64 m_daylightIconState = 0;
    ZVShownClock m_clock;
};
