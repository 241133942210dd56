#pragma once

#include "app/calendar/ZVEventTimeView.h"
#include "app/calendar/ZVEventTitleView.h"
#include "app/calendar/ZVEventVideoIconView.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Date.h"

#include <QPointer>
#include <QVariantList>
#include <optional>

// One event of the day the window shows, on one line: its title (after the meeting service's
// icon, which opens the link) and its time, or the no-event phrase. The up-next form shows the
// nearest event still to start, the now form the event in progress that ends first; either falls
// back on the day's first all-day event. It follows the window's date, but only steps of more
// than a minute of that date, and the new events of each fetch.
class ZVCalendarEventComplication : public QXViewLight {
    Q_OBJECT
public:
    enum class Kind { UpNext, Now };

    // Follows `timer`'s window date (the shared timer when null).
    explicit ZVCalendarEventComplication(Kind kind, QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~ZVCalendarEventComplication() override;

    // The index of the record this kind shows among the day's events at `date`, the all-day
    // fallback included; nothing when none qualifies.
    static std::optional<qsizetype> chosenEventIndex(Kind kind, const QVariantList& events, double date);

    Kind kind() const { return m_kind; }
    double date() const { return m_date; }
    // A step of more than 60 seconds from the last update refreshes the view on a later turn.
    void setDate(double date);
    double lastDateUpdate() const { return m_lastDateUpdate; }
    void updateComplication();
    void forceUpdateComplication() { updateComplication(); }
    void removeCustomControl();

    bool isComplicationForHorizontalView() const { return m_isComplicationForHorizontalView; }
    void setIsComplicationForHorizontalView(bool on) { m_isComplicationForHorizontalView = on; }
    bool isComplicationOnLeftSide() const { return m_isComplicationOnLeftSide; }
    void setIsComplicationOnLeftSide(bool on) { m_isComplicationOnLeftSide = on; }

    ZVEventTitleView* titleView() const { return m_titleView; }
    ZVEventTimeView* timeView() const { return m_timeView; }
    ZVEventVideoIconView* videoServiceView() const { return m_iconView; }
    // The height of one line of the view.
    double preferredHeight() const;
    QSize sizeHint() const override;
    // Drawn top down, as text reads.
    bool isFlipped() const override { return true; }
    QString qxDescription() const override;
    // Whether it shows an event (a title or a time) to read.
    bool hasContent() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();
    void fill(const QVariantMap& event, platform::Date day);
    void showNoEvent();

    Kind m_kind;
    QPointer<QXTimer> m_timer;
    QPointer<ZVEventTitleView> m_titleView;
    QPointer<ZVEventTimeView> m_timeView;
    QPointer<ZVEventVideoIconView> m_iconView;
    double m_lastDateUpdate = 0;
    double m_date = 0;
    bool m_isComplicationForHorizontalView = false;
    bool m_isComplicationOnLeftSide = false;
    bool m_updateQueued = false;
};
