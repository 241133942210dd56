#pragma once

#include "app/calendar/ZVEventUnitView.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Date.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QVariantList>
#include <optional>
#include <utility>

// The events of one day in a pop-up: the day's full date as heading and under it a column of
// event rows, scrolling inside 270 points. On today's list the column scrolls to the event in
// progress or the next one to come, else to the last row.
class QXEventKitListView : public QXViewLight {
    Q_OBJECT
public:
    static constexpr double kMinimumWidth = 320;
    static constexpr double kMaximumHeight = 270;
    static constexpr double kRowSpacing = 4;

    explicit QXEventKitListView(QWidget* parent = nullptr);

    // Set before initCustomControl: the day (its start) and its events in list order.
    void setDate(platform::Date day) { m_date = day; }
    platform::Date date() const { return m_date; }
    void setEvents(const QVariantList& events) { m_events = events; }
    const QVariantList& events() const { return m_events; }
    void initCustomControl();

    // The row to bring to the top at `now`, from each row's start and end (-1 for all-day
    // rows): the first in progress or still to come, else the last; nothing without rows.
    static std::optional<qsizetype> nearEventIndex(
        const QList<std::pair<double, double>>& markers, double now);
    // Scrolls to that row when the day is today (the real time, not the planned one).
    void scrollToNearEvent();
    QString selectedDateLabel() const;

    QList<ZVEventUnitView*> rows() const;
    QScrollArea* scrollArea() const { return m_scrollArea; }
    bool isFlipped() const override { return true; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void qxViewDidMoveToWindow() override;
    void refreshLayer() override;

private:
    double headingHeight() const;
    void placeContent();

    QVariantList m_events;
    platform::Date m_date;
    QPointer<QScrollArea> m_scrollArea;
    QPointer<QWidget> m_column;
    QList<QPointer<ZVEventUnitView>> m_rows;
};
