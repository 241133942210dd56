#pragma once

#include "app/planner/QXSliderPanelFullDateAndTime.h"
#include <QObject>
#include <QPointer>

class QWidget;
class QXTimer;

// Hosts the planned-time panel for one layout: opens it as soon as a planned time of day is set
// and closes it half a second after the time returns to now (at once while the add-city panel is
// shown), then clears the clock selection. The large layout keeps the panel open while a planned
// range is set. A whole-day shift alone shows no panel.
class QXMeetingPlannerSliderView : public QObject {
    Q_OBJECT
public:
    static constexpr int closeDelayMs = 500;

    QXMeetingPlannerSliderView(bool isLarge, QXTimer* timer, QWidget* host);
    ~QXMeetingPlannerSliderView() override;

    void initCustomControl();
    void removeCustomControl();

    bool isOpen() const { return m_isOpen; }
    QXSliderPanelFullDateAndTime* panel() const { return m_panel; }
    void setDoubleRealTimeValue(double minutes);
    void closePanelAfterDelay();

signals:
    void openDidChange(bool open);

private:
    QXTimer& timer() const;
    void setIsOpen(bool open);
    void passDate();

    bool m_isLarge;
    QPointer<QXTimer> m_timer;
    QPointer<QWidget> m_host;
    QPointer<QXSliderPanelFullDateAndTime> m_panel;
    bool m_isOpen = false;
    double m_doubleRealTimeValue = 0;
};
