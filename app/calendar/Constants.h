#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace platform {
class RegularExpression;
}

// The video-meeting services recognised in calendar events, in the order the detection tries them.
enum class MeetingServices {
    meet,
    hangouts,
    zoom,
    zoomadvanced,
    teams,
    webex,
    jitsi,
    chime,
    ringcentral,
    gotomeeting,
    gotowebinar,
    bluejeans,
    eight_x_eight,
    demio,
    join_me,
    zoomgov,
    whereby,
    uberconference,
    blizz,
    vsee,
    starleaf,
    duo,
    voov,
    skype,
    skype4biz,
    skype4biz_selfhosted,
    lifesize,
    facebook_workspace,
    class_room,
};

struct MeetingServicesTable {
    static constexpr int count = 29;
    static const std::array<MeetingServices, count>& allCases();
    // The display name ("Google Meet", "Zoom", ...).
    static QString rawValue(MeetingServices service);
    // The case name ("meet", "zoomadvanced", ...).
    static QString caseName(MeetingServices service);
    // The service's link pattern (ICU syntax).
    static QString pattern(MeetingServices service);
    // A text that every link of the service holds (its host, or part of it).
    static QString hint(MeetingServices service);
    // The self-hosted pattern for the listed "meet." hosts; matches nothing when none is listed.
    static QString selfHostedPattern(const QStringList& hosts);
};

// The compiled link patterns, one per service, by case.
class LinksRegex {
public:
    LinksRegex();
    ~LinksRegex();
    // Compiled once for the process; the patterns are constants.
    static const LinksRegex& shared();
    const platform::RegularExpression& regex(MeetingServices service) const;

private:
    std::array<std::unique_ptr<platform::RegularExpression>, MeetingServicesTable::count> m_patterns;
};

// The account address in a calendar's source description: "mailto:<address>" between double quotes.
struct GoogleRegex {
    static const platform::RegularExpression& pattern();
};

// The hosts of the user's self-hosted meeting servers ("meet.example.com"): the standard-domain
// setting "selfHostedMeetingHosts" (an array of texts).
struct SelfHostedMeetingHosts {
    static constexpr const char* key = "selfHostedMeetingHosts";
    static QStringList value();
};

// The user's own link patterns: the standard-domain setting "customRegexes" (an array of texts).
struct CustomRegexes {
    static constexpr const char* key = "customRegexes";
    static QStringList value();
};
