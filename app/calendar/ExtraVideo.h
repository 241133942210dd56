#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// {"service": display name, or empty for a user pattern; "servicelink": the link}.
using MeetingLinkRecord = QVariantMap;

// The detection with the user's lists read once, for a caller that examines many events in one
// go (a day's rows, the video-call actions): a change of the lists counts from the next detector.
class MeetingLinkDetector {
public:
    MeetingLinkDetector();
    std::optional<MeetingLinkRecord> find(const QString& location, const QString& url, const QString& notes,
        const QString& sourceDescription) const;
    std::optional<MeetingLinkRecord> findForEvent(const QVariantMap& event) const;

private:
    QStringList m_customRegexes;
    QStringList m_selfHostedHosts;
};

// Finds the join link of a video meeting in an event's texts. A null QString is an absent text;
// an empty one is searched. Any thread.
class ExtraVideo {
public:
    // Tries location, then url, then notes; in each text the user's patterns first, then the
    // services in table order. Nothing when no text holds a link.
    static std::optional<MeetingLinkRecord> getMeetingLinkUrlNotesSourceDescription(
        const QString& location, const QString& url, const QString& notes, const QString& sourceDescription);
    // The same on an EventRecord's "location", "url", "notes" and "sourceDescription".
    static std::optional<MeetingLinkRecord> meetingLinkForEvent(const QVariantMap& event);
    // The note before the separator lines that meeting invitations append.
    static QString cleanUpNote(const QString& note);
};
