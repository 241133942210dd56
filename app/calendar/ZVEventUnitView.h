#pragma once

#include "app/calendar/ZVEventDetails.h"
#include "app/calendar/ZVEventTimeView.h"
#include "app/calendar/ZVEventTitleView.h"
#include "app/calendar/ZVEventVideoIconView.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Date.h"

#include <QPointer>
#include <QVariantMap>

// One event in the list of a day: a bar in its calendar's colour, its title (after the meeting
// service's icon, which opens the link) and its time. A click, or Space or Enter while it has the
// focus, shows the list's day in a calendar application.
class MeetingLinkDetector;

class ZVEventUnitView : public QXViewLight {
    Q_OBJECT
public:
    // `detector`: the one meeting-link detector of the list the row belongs to (optional).
    ZVEventUnitView(const QVariantMap& event, platform::Date day, QWidget* parent = nullptr,
        const MeetingLinkDetector* detector = nullptr);

    platform::Date eventDate() const { return m_eventDate; }
    // The event's start and end, both -1 for an all-day event.
    double markerS() const { return m_markerS; }
    double markerE() const { return m_markerE; }
    const ZVEventDetails& details() const { return m_details; }
    ZVEventTitleView* titleView() const { return m_titleView; }
    ZVEventTimeView* timeView() const { return m_timeView; }
    // Null without a link, or with a meeting service that has no icon.
    ZVEventVideoIconView* videoIconView() const { return m_iconView; }

    // The height the row needs at the given width.
    double preferredHeightForWidth(double width) const;
    bool isFlipped() const override { return true; }
    QString qxDescription() const override;
    // Shows the day in a calendar application, on a later turn of the loop.
    void openSystemCalOnTap();

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeParts();

    platform::Date m_eventDate;
    ZVEventDetails m_details;
    double m_markerS = -1;
    double m_markerE = -1;
    QPointer<ZVEventTitleView> m_titleView;
    QPointer<ZVEventTimeView> m_timeView;
    QPointer<ZVEventVideoIconView> m_iconView;
};
