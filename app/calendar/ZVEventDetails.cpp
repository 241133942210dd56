/*
 * Flattens one loosely typed event record into the values a row shows and picks the single link
 * its icon opens. fromRecord reads each text through textOf, then lets a meeting link win over the
 * event's own URL.
 */
#include "app/calendar/ZVEventDetails.h"

#include "app/calendar/ExtraVideo.h"
#include "app/calendar/VideoServicesIconsPaths.h"
#include "app/interfacekit/palette/QXColor.h"

QString ZVEventDetails::textOf(const QVariantMap& record, const char* key)
{
    const QString text = record.value(QString::fromLatin1(key)).toString();
    return text == QLatin1String("(null)") ? QString() : text;
}

ZVEventDetails ZVEventDetails::fromRecord(const QVariantMap& record, const MeetingLinkDetector* detector)
{
    ZVEventDetails details;
    details.title = textOf(record, "title");
    details.notes = ExtraVideo::cleanUpNote(textOf(record, "notes"));
    details.url = textOf(record, "url");
    details.location = textOf(record, "location");
    // A missing or non-numeric instant becomes 0 rather than an error.
    details.startDate = record.value(QStringLiteral("startDate")).toDouble();
    details.endDate = record.value(QStringLiteral("endDate")).toDouble();
    details.allDay = record.value(QStringLiteral("allDay")).toBool();
    details.color = QXColor::qxColorFromArrayColor(record.value(QStringLiteral("color")).toList());
    // The search gets the raw record, not the shortened notes in details.notes.
    if (const auto meeting
        = detector ? detector->findForEvent(record) : ExtraVideo::meetingLinkForEvent(record)) {
        details.link = meeting->value(QStringLiteral("servicelink")).toString();
        details.iconId
            = VideoServicesIconsPaths::stringToIcon(meeting->value(QStringLiteral("service")).toString());
        details.isMeeting = true;
    } else if (!details.url.isEmpty()) {
        details.link = details.url;
        details.iconId = kPlainLinkIconId;
    }
    return details;
}

QString ZVEventDetails::toolTip() const
{
    // Empty parts add no blank lines, but the last part keeps its own: a lone location "Room 4"
    // gives "Room 4" and two line breaks.
    QString text;
    for (const QString* part : { &notes, &url, &location }) {
        if (!part->isEmpty())
            text += *part + QStringLiteral("\n\n");
    }
    return text;
}
