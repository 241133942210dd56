#pragma once

#include "app/calendar/KVCalendarMonthTitleView.h"
#include "app/calendar/QXOpenCloseButton.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Date.h"
#include "platform/time/DateComponents.h"

#include <QPointer>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class KVCalendarCellView;
class KVCalendarColumnView;
class KVCalendarMonthTitleView;
class KVCalendarObjectDates;
class QTimer;
class QVariantAnimation;
class QXOpenCloseButton;
class QXTimer;

// The month/week calendar of the main window: a grid of day cells seven columns wide showing a
// whole month (six rows) or one week, with an optional week-number column on its leading side. It
// follows the program's planned date (the time source's windowDate) and writes every day the user
// picks back into the time source as a day shift. Paged sideways by a two-finger swipe, it snaps
// to whole months or weeks; a click selects a day, a double or secondary click opens the day's
// events, and a toggle collapses the month into the week of the selected day.
class KVCalendarView : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(qint64 numberOfWeeks READ numberOfWeeks NOTIFY numberOfWeeksChanged)
    Q_PROPERTY(double panDistance READ panDistance WRITE setPanDistance NOTIFY panDistanceChanged)
    Q_PROPERTY(double currentPaneToRef READ currentPaneToRef NOTIFY panDistanceChanged)
    Q_PROPERTY(double currentMonthToRef READ currentMonthToRef NOTIFY currentMonthToRefChanged)
    Q_PROPERTY(float collapsingPercentage READ collapsingPercentage WRITE setCollapsingPercentage NOTIFY
            collapsingPercentageChanged)
    Q_PROPERTY(bool isPanning READ isPanning NOTIFY isPanningChanged)
public:
    static constexpr qint64 numberOfDays = 7;
    static constexpr int kAnimationMs = 250;
    // A touchpad that reports no gesture phases has ended its swipe after this much quiet.
    static constexpr int kPhaselessPanEndMs = 180;

    // The events of a day (its start), for the pop-up; empty: none or no access.
    using EventsProvider = std::function<QVariantList(double dayStart)>;
    static void setEventsProvider(EventsProvider provider);
    // Asked to keep the event window centred near the selected day.
    using CentredDateListener = std::function<void(platform::Date day)>;
    static void setCentredDateListener(CentredDateListener listener);

    explicit KVCalendarView(QWidget* parent = nullptr);
    ~KVCalendarView() override;

    // The time source followed and written (the program's shared one unless set before set-up).
    void setTimeSource(QXTimer* timer) { m_timer = timer; }
    QXTimer& timeSource() const;
    void setMonthTitleView(KVCalendarMonthTitleView* title);
    void setPreviousNextButton(QWidget* container) { m_previousNext = container; }
    void setOpenCloseButton(QXOpenCloseButton* button);
    void initCustomControlIsLimitedToOneRow(bool limited);
    void removeCustomControl();
    bool isSetUp() const { return m_dates != nullptr; }

    qint64 numberOfWeeks() const { return m_numberOfWeeks; }
    double panDistance() const { return m_panDistance; }
    void setPanDistance(double distance);
    double currentPaneToRef() const;
    double currentMonthToRef() const { return m_currentMonthToRef; }
    float collapsingPercentage() const { return m_collapsingPercentage; }
    void setCollapsingPercentage(float percentage);
    bool isPanning() const { return m_isPanning; }
    bool isCollapsing() const { return m_isCollapsing; }
    bool isLimitedToOneRow() const { return m_limited; }
    bool isSnapping() const { return m_snapping; }
    KVCalendarObjectDates* calendarObject() const { return m_dates.get(); }
    double columnWidth() const;
    double gridWidth() const;
    // The height the calendar needs at its current collapse.
    double calendarHeight() const;
    QSize sizeHint() const override;

    // Navigation: each writes a day into the time source, which the calendar then follows.
    void goNext();
    void goBack();
    void goNextDay();
    void goBackDay();
    void goNextWeek();
    void goBackWeek();
    void goNextMonth();
    void goBackMonth();
    void goNextQuarter();
    void goBackQuarter();
    void goToday();
    void goTodate(platform::Date date);
    void goTodateFromTimer(std::optional<platform::Date> date);
    void touchGoToDate(std::optional<platform::Date> date);
    void collapsingCalendar();
    void forceUpdateCalendar();

    // The planned date of the time source; the follow step runs on a later turn of the event loop.
    void setDate(double seconds);
    // The follow step itself (tests run it directly).
    void followDate();
    bool followedThisMinute() const;

    // Trackpad gestures, by phase; `phase` is a Qt::ScrollPhase.
    void scrollWithDelta(double horizontalDelta, Qt::ScrollPhase phase);
    void endPan();

    KVCalendarCellView* cellAt(const QPoint& point) const;
    KVCalendarCellView* cellViewAtDate(double seconds) const;
    std::optional<platform::Date> dateAtPoint(const QPoint& point) const;
    const std::array<KVCalendarColumnView*, 9>& columns() const { return m_columns; }
    KVCalendarColumnView* weekColumn() const { return m_weekColumn; }
    QWidget* grid() const { return m_grid; }
    QWidget* weekGrid() const { return m_weekGrid; }

    // Opens (or closes) the events pop-up of a visible day.
    void showEventsPanelAtDate(double seconds);

signals:
    void numberOfWeeksChanged();
    void panDistanceChanged();
    void currentMonthToRefChanged();
    void collapsingPercentageChanged();
    void isPanningChanged();
    void calendarHeightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void buildColumns();
    void placeColumns();
    void placeGrids();
    void setIsPanning(bool panning);
    void setNumberOfWeeks(qint64 weeks);
    void setShowCalendarWeek(qint64 show);
    void setWeekColumnShown(double shown);
    void updateUIForCollapsing();
    void storeCollapsingState();
    void updateAutoSelectedDate();
    void updateColumnWeekDate();
    void stepSelectedDay(platform::CalendarUnit unit, int value, bool fromPeriodStart);
    bool checkStartPrimarySelectionWithType(int type);
    void openEventsPanelForCell(KVCalendarCellView* cell);
    void animate(std::function<void(double)> apply, double from, double to, int ms,
        std::function<void()> done, QPointer<QVariantAnimation>& slot);
    double snapTarget() const;

    std::unique_ptr<KVCalendarObjectDates> m_dates;
    QWidget* m_grid = nullptr;
    QWidget* m_weekGrid = nullptr;
    std::array<KVCalendarColumnView*, 9> m_columns {};
    KVCalendarColumnView* m_weekColumn = nullptr;
    QPointer<QXTimer> m_timer;
    QPointer<KVCalendarMonthTitleView> m_title;
    QPointer<QXOpenCloseButton> m_openClose;
    QPointer<QWidget> m_previousNext;
    qint64 m_numberOfWeeks = 6;
    double m_panDistance = -1;
    double m_currentMonthToRef = 0;
    float m_collapsingPercentage = 0;
    bool m_isPanning = false;
    bool m_isCollapsing = false;
    bool m_limited = false;
    bool m_settingUp = false;
    bool m_touchPan = false;
    bool m_snapping = false;
    qint64 m_showCalendarWeek = 0;
    // How far the week-number column has come in: 0 hidden beyond the leading edge, 1 shown.
    double m_weekColumnShown = 0;
    double m_panStart = 0;
    double m_date = 0;
    bool m_followPending = false;
    double m_lastHandledMinute = -1e18;
    QTimer* m_doubleClickTimer = nullptr;
    QTimer* m_quietPanTimer = nullptr;
    QPoint m_pendingClick;
    QPointer<QVariantAnimation> m_panAnimation;
    QPointer<QVariantAnimation> m_collapseAnimation;
    QPointer<QVariantAnimation> m_weekAnimation;
};
