#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

class MeetingLinkDetector;

// What the event views show of one `EventRecord`: its texts with absent values ("(null)" or
// empty) left out, the link its icon opens with that icon, and the tool tip.
struct ZVEventDetails {
    // The icon id of a plain address that belongs to no meeting service.
    static constexpr int kPlainLinkIconId = 8;

    QString title;
    QString notes; // cut before the separators meeting invitations append
    QString url;
    QString location;
    double startDate = 0;
    double endDate = 0;
    bool allDay = false;
    QColor color;
    // The meeting link, else the event's URL; empty when there is neither.
    QString link;
    // The meeting service's icon id, kPlainLinkIconId for a plain URL, 0 for a service without one.
    int iconId = 0;
    bool isMeeting = false;

    bool hasLink() const { return !link.isEmpty(); }
    // Notes, URL and location, each followed by a blank line; empty when the event has none.
    QString toolTip() const;

    // With `detector`, the meeting link is looked for with it: a list of events shares one
    // detector, and so one budget for the user's patterns. Without, with a detector of its own.
    static ZVEventDetails fromRecord(const QVariantMap& record, const MeetingLinkDetector* detector = nullptr);
    // A text of the record, empty when it is absent.
    static QString textOf(const QVariantMap& record, const char* key);
};
