#pragma once

#include "app/calendar/KVCalendarMonthTitleView.h"
#include "app/calendar/KVCalendarView.h"
#include "app/core/timesource/QXTimer.h"

#include <QPointer>
#include <QWidget>

class KVCalendarMonthTitleView;
class KVCalendarView;
class QVariantAnimation;
class QXGoToTodayButton;
class QXLeftArrowButton;
class QXRightArrowButton;
class QXOpenCloseButton;
class QXTimer;

// The calendar panel of the main window: the month title with the previous, today and next
// buttons above the month/week calendar. The calendar exists only between initCustomControl and
// removeCustomControl (while the window's layout that holds the panel is shown). The compact
// panel also opens and closes with a height animation when the calendar is switched on or off;
// the large one always shows one week and is placed by the large layout.
class QXCalendarContainerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 250;
    static constexpr int kCalendarTop = 6;

    ~QXCalendarContainerView() override;

    // The time source the calendar follows (the program's shared one unless set before set-up).
    void setTimeSource(QXTimer* timer) { m_timer = timer; }
    void initCustomControl();
    void removeCustomControl();
    // Compact: shows or hides the panel for the current setting, animated after the first time.
    void updateVisibilityState();
    void changeVisibilityIsAnimated(bool animated);
    bool isPanelVisible() const;

    void goNext();
    void goBack();
    // Compact: Option alone opens the go-to-date panel instead.
    void goToday(Qt::KeyboardModifiers modifiers);
    void collapsingCalendar();

    bool isLarge() const { return m_large; }
    KVCalendarView* calendarView() const { return m_calendarView; }
    KVCalendarMonthTitleView* monthTitleView() const { return m_title; }
    QXGoToTodayButton* todayButton() const { return m_today; }
    QXOpenCloseButton* openCloseButton() const { return m_openClose; }
    QWidget* previousNextContainer() const { return m_previousNext; }
    // The height the panel asks for now (0 while the compact panel is closed).
    double containerHeight() const;
    // The height of the open panel.
    double fullHeight() const;
    bool isAnimating() const;

signals:
    void containerHeightChanged();

protected:
    QXCalendarContainerView(bool large, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    double accessoryHeight() const;
    void placeContent();
    void setContentShown(bool shown);

    bool m_large = false;
    bool m_isValueUpdatedOnce = false;
    bool m_isWidgetOneWeek = false;
    double m_heightConstraint = 0;
    bool m_heightConstraintActive = true;
    QPointer<QXTimer> m_timer;
    QPointer<KVCalendarView> m_calendarView;
    QPointer<KVCalendarMonthTitleView> m_title;
    QWidget* m_accessory = nullptr;
    QWidget* m_previousNext = nullptr;
    QXLeftArrowButton* m_previous = nullptr;
    QXRightArrowButton* m_next = nullptr;
    QXGoToTodayButton* m_today = nullptr;
    QXOpenCloseButton* m_openClose = nullptr;
    QPointer<QVariantAnimation> m_animation;
};

class QXCalendarCompactContainerView : public QXCalendarContainerView {
    Q_OBJECT
public:
    explicit QXCalendarCompactContainerView(QWidget* parent = nullptr)
        : QXCalendarContainerView(false, parent)
    {
    }
};

class QXCalendarLargeContainerView : public QXCalendarContainerView {
    Q_OBJECT
public:
    explicit QXCalendarLargeContainerView(QWidget* parent = nullptr)
        : QXCalendarContainerView(true, parent)
    {
    }
};
