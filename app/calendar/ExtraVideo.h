#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "platform/time/RegularExpression.h"

// {"service": display name, or empty for a user pattern; "servicelink": the link}.
using MeetingLinkRecord = QVariantMap;

// The detection with the user's lists read once, for a caller that examines many events in one
// go (a day's rows, the video-call actions): a change of the lists counts from the next detector.
// One detector is one request: the user's patterns share one budget of matching time across all
// its events, after which only the services' patterns are tried. Made on the main thread (it
// reads the settings); used by one thread at a time, which may be a worker.
class MeetingLinkDetector {
public:
    MeetingLinkDetector();
    ~MeetingLinkDetector();
    MeetingLinkDetector(MeetingLinkDetector&&) = default;
    bool userPatternBudgetSpent() const;
    std::optional<MeetingLinkRecord> find(const QString& location, const QString& url, const QString& notes,
        const QString& sourceDescription) const;
    std::optional<MeetingLinkRecord> findForEvent(const QVariantMap& event) const;

private:
    QStringList m_customRegexes;
    QStringList m_selfHostedHosts;
    std::unique_ptr<platform::RegularExpression::Budget> m_userPatternBudget;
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
