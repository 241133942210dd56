#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Date.h"

// The time text of an event: its start and end (on one line joined by a dash in the up-next
// form, one above the other in a day's list), what is left of it on its first or last day of
// several, or the all-day phrase. It sizes itself to its text.
class ZVEventTimeView : public QXViewLight {
    Q_OBJECT
public:
    explicit ZVEventTimeView(bool isWhatsUpNext, QWidget* parent = nullptr);

    // The text for an event from `start` to `end` shown on the day starting at `day`. Days are
    // compared whole in the calendar engine's calendar and zone; the end is taken one second
    // early, so an event ending at midnight ends on the day it started.
    static QString timeStringFor(
        platform::Date day, double start, double end, bool allDay, bool isWhatsUpNext);

    // The callers set the day and both instants first; setting allDay makes the text.
    void setDate(platform::Date day) { m_day = day; }
    void setStartDate(double start) { m_startDate = start; }
    void setEndDate(double end) { m_endDate = end; }
    void setAllDay(bool allDay);
    // The up-next form's "no event" state: no text.
    void setIsNoEventFound(bool none);

    bool isWhatsUpNext() const { return m_isWhatsUpNext; }
    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString& text);
    // The room the text needs, with the margins of its form.
    QSizeF preferredSize() const;
    // Drawn top down, as text reads.
    bool isFlipped() const override { return true; }
    QString qxDescription() const override { return m_stringValue; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void refreshLayer() override;

private:
    bool m_isWhatsUpNext;
    platform::Date m_day;
    double m_startDate = 0;
    double m_endDate = 0;
    bool m_allDay = false;
    QString m_stringValue;
};
