#pragma once

#include "app/preferences/RBPrefViewGeneric.h"
#include "app/preferences/panes/RBPrefControls.h"

#include <QPointer>
#include <functional>

#include "app/calendar/QXEventKit.h"
#include "app/calendar/ZVOutlineViewController.h"

class QLabel;
class QTreeWidget;

// The Calendar pane: week numbers, first day of the week and of the quarters, and whether the
// user's events are shown. Turning events on is where calendar access is asked for; while events
// are on and access is granted, the user's calendars are listed with a box each.
class RBPrefCalendar : public RBPrefViewGeneric {
    Q_OBJECT
    Q_PROPERTY(int isCalendarAuthorized READ isCalendarAuthorized WRITE setIsCalendarAuthorized)
    Q_PROPERTY(qint64 showCalendarEvents READ showCalendarEvents WRITE setShowCalendarEvents)
    Q_PROPERTY(int requestAccessResult READ requestAccessResult WRITE setRequestAccessResult)
public:
    explicit RBPrefCalendar(QWidget* parent = nullptr);
    ~RBPrefCalendar() override;
    void attachModelToView() override;
    void removeCustomControl() override;

    // The access gate (the shared one unless a test gives its own); set before the model.
    void setEventKit(QXEventKit* kit) { m_eventKit = kit; }
    // Shows the access-denied alert; tests replace it.
    // Shows the access-denied alert; answers whether the user asked to be asked again.
    void setDeniedAlertPresenter(std::function<bool()> presenter) { m_presentDenied = std::move(presenter); }

    int isCalendarAuthorized() const { return m_isCalendarAuthorized; }
    void setIsCalendarAuthorized(int value);
    qint64 showCalendarEvents() const { return m_showCalendarEvents; }
    void setShowCalendarEvents(qint64 value);
    int requestAccessResult() const { return m_requestAccessResult; }
    void setRequestAccessResult(int value);
    void checkIfWeShowCalendarList();
    void changeShowCalendarEvents();
    void showAlertCalendarAccessDenied();
    bool isCalendarListShown() const { return m_outlineController; }

    RBPrefCheckBox* btnShowCalendarWeek = nullptr;
    RBPrefRadioButton* btnCalendarWeekStyleStandard = nullptr;
    RBPrefRadioButton* btnCalendarWeekStyleISO = nullptr;
    QCheckBox* btnShowCalendarEvents = nullptr;
    RBPrefCheckBox* btnWhatNextOnScheduleComplication = nullptr;
    RBPrefCheckBox* btnWhatCurrentOnScheduleComplication = nullptr;
    RBPrefPopUp* btnCalendarWeekMinimumDays = nullptr;
    RBPrefPopUp* btnCalendarStartWeekOn = nullptr;
    RBPrefPopUp* btnCalendarYearlyQuarterStart = nullptr;
    QLabel* titleCalendarWeekMinimumDays = nullptr;
    QTreeWidget* calendarOutlineView = nullptr;

private:
    QList<RBPrefBinding> bindings() const;
    QXEventKit* eventKit() const;
    void populateStartWeekOn();
    void populateQuarters();
    void initOutlineViewController();
    void deallocOutlineViewController();

    QPointer<QXEventKit> m_eventKit;
    std::function<bool()> m_presentDenied;
    int m_isCalendarAuthorized = 0;
    qint64 m_showCalendarEvents = -1;
    int m_requestAccessResult = 2;
    QPointer<ZVOutlineViewController> m_outlineController;
    QLabel* m_calendarsTitle = nullptr;
    bool m_recheckQueued = false;
};
