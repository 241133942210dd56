/*
 * Holds the fixed knowledge behind meeting-link detection: a table of services with names and link
 * patterns, a parallel list of cheap hint texts, and the readers of the two user settings. The
 * enum value is the index into every one of these arrays, so a new service needs its enum case,
 * its table row, its hint and the count changed together. Service patterns are compiled once and
 * shared, while the self-hosted pattern is built from the user's hosts on request. The settings
 * are read afresh at each call, so a caller that examines many events should keep the lists.
 */
#include "app/calendar/Constants.h"

#include "platform/core/PreferencesSuite.h"
#include "platform/time/RegularExpression.h"

#include <QRegularExpression>

namespace {

struct ServiceRow {
    MeetingServices service;
    const char* caseName;
    const char* displayName;
    const char* pattern;
};

// Hosts are literal (dots escaped); a subdomain prefix, where a service has one, is whole labels
// ending in a dot, so "https://notzoom.us" is not Zoom. Tails stop at quotes and angle brackets,
// which no URL holds, so a link inside HTML ends where its attribute does.
#define ZV_PREFIX "((?:[a-z0-9-]+\\.)+)?"
// The tail may be empty, so a link that stops at the slash before it still matches.
#define ZV_TAIL "[^\\s\"'<>]*"
// Rows stand in enum order because row() indexes by the enum value. Detection also tries them in
// this order, so where two patterns overlap the earlier row names the service: a Zoom link with
// /j/ is taken by zoom, while one with /my/ or /w/ fails there and falls to zoomadvanced.
const ServiceRow kServices[MeetingServicesTable::count] = {
    { MeetingServices::meet, "meet", "Google Meet", "https://meet\\.google\\.com/[a-z-]+" },
    { MeetingServices::hangouts, "hangouts", "Google Hangouts", "https://hangouts\\.google\\.com/" ZV_TAIL },
    { MeetingServices::zoom, "zoom", "Zoom", "https://" ZV_PREFIX "zoom\\.(us|com\\.cn)/j/" ZV_TAIL },
    { MeetingServices::zoomadvanced, "zoomadvanced", "Zoom Advanced",
        "https?:\\/\\/(?:(?:[a-zA-Z0-9-]+\\.)+)?zoom\\.(?:us|com\\.cn)\\/(?:j|my|w)\\/"
        "[-a-zA-Z0-9()@:%_\\+.~#?&=\\/]*" },
    { MeetingServices::teams, "teams", "Microsoft Teams",
        "https://teams\\.microsoft\\.com/l/meetup-join/[a-zA-Z0-9_%\\/=\\-\\+\\.?]+" },
    { MeetingServices::webex, "webex", "Cisco Webex", "https://" ZV_PREFIX "webex\\.com/" ZV_TAIL },
    { MeetingServices::jitsi, "jitsi", "Jitsi", "https://meet\\.jit\\.si/" ZV_TAIL },
    { MeetingServices::chime, "chime", "Amazon Chime", "https://" ZV_PREFIX "chime\\.aws/" ZV_TAIL },
    { MeetingServices::ringcentral, "ringcentral", "Ring Central",
        "https://meetings\\.ringcentral\\.com/" ZV_TAIL },
    { MeetingServices::gotomeeting, "gotomeeting", "GoToMeeting",
        "https://" ZV_PREFIX "gotomeeting\\.com/" ZV_TAIL },
    { MeetingServices::gotowebinar, "gotowebinar", "GoToWebinar",
        "https://" ZV_PREFIX "gotowebinar\\.com/" ZV_TAIL },
    { MeetingServices::bluejeans, "bluejeans", "BlueJeans", "https://" ZV_PREFIX "bluejeans\\.com/" ZV_TAIL },
    { MeetingServices::eight_x_eight, "eight_x_eight", "8x8", "https://8x8\\.vc/" ZV_TAIL },
    { MeetingServices::demio, "demio", "Demio", "https://event\\.demio\\.com/" ZV_TAIL },
    { MeetingServices::join_me, "join_me", "join.me", "https://join\\.me/" ZV_TAIL },
    { MeetingServices::zoomgov, "zoomgov", "ZoomGov",
        "https://" ZV_PREFIX "zoomgov\\.com/j/[a-zA-Z0-9?&=]+" },
    { MeetingServices::whereby, "whereby", "Whereby", "https://whereby\\.com/" ZV_TAIL },
    { MeetingServices::uberconference, "uberconference", "Uber Conference",
        "https://uberconference\\.com/" ZV_TAIL },
    { MeetingServices::blizz, "blizz", "Blizz", "https://go\\.blizz\\.com/" ZV_TAIL },
    { MeetingServices::vsee, "vsee", "VSee", "https://vsee\\.com/" ZV_TAIL },
    { MeetingServices::starleaf, "starleaf", "StarLeaf", "https://meet\\.starleaf\\.com/" ZV_TAIL },
    { MeetingServices::duo, "duo", "Google Duo", "https://duo\\.app\\.goo\\.gl/" ZV_TAIL },
    { MeetingServices::voov, "voov", "Tencent VooV", "https://voovmeeting\\.com/" ZV_TAIL },
    { MeetingServices::skype, "skype", "Skype", "https://join\\.skype\\.com/" ZV_TAIL },
    { MeetingServices::skype4biz, "skype4biz", "Skype For Business", "https://meet\\.lync\\.com/" ZV_TAIL },
    // Any "meet." host would claim other people's links: only the hosts the user lists count
    // (SelfHostedMeetingHosts), so the table's own pattern matches nothing.
    { MeetingServices::skype4biz_selfhosted, "skype4biz_selfhosted", "Skype For Business (SH)", "(?!)" },
    { MeetingServices::lifesize, "lifesize", "Lifesize", "https://call\\.lifesizecloud\\.com/" ZV_TAIL },
    { MeetingServices::facebook_workspace, "facebook_workspace", "Facebook Workspace",
        "https://" ZV_PREFIX "workplace\\.com/meet/" ZV_TAIL },
    { MeetingServices::class_room, "class_room", "Classroom", "https://classroom\\.google\\.com/" ZV_TAIL },
};
#undef ZV_PREFIX

// Text every link of a service holds, by case: looked for before the pattern runs.
const char* const kHints[MeetingServicesTable::count] = { "meet.google.com", "hangouts.google.com", "zoom.",
    "zoom.", "teams.microsoft.com", "webex.com", "meet.jit.si", "chime.aws", "meetings.ringcentral.com",
    "gotomeeting.com", "gotowebinar.com", "bluejeans.com", "8x8.vc", "event.demio.com", "join.me",
    "zoomgov.com", "whereby.com", "uberconference.com", "go.blizz.com", "vsee.com", "meet.starleaf.com",
    "duo.app.goo.gl", "voovmeeting.com", "join.skype.com", "meet.lync.com", "https://meet.",
    "call.lifesizecloud.com", "workplace.com/meet/", "classroom.google.com" };

// There is no range check: the value must be one of the declared cases, not a number cast from
// stored data.
const ServiceRow& row(MeetingServices service)
{
    return kServices[static_cast<size_t>(service)];
}

} // namespace

const std::array<MeetingServices, MeetingServicesTable::count>& MeetingServicesTable::allCases()
{
    // Built from the table itself, so the cases come out in row order. The static is initialised
    // once, even when several threads arrive together.
    static const std::array<MeetingServices, count> cases = [] {
        std::array<MeetingServices, count> all {};
        for (int index = 0; index < count; ++index)
            all[size_t(index)] = kServices[index].service;
        return all;
    }();
    return cases;
}

QString MeetingServicesTable::rawValue(MeetingServices service)
{
    return QString::fromUtf8(row(service).displayName);
}

QString MeetingServicesTable::caseName(MeetingServices service)
{
    return QString::fromLatin1(row(service).caseName);
}

QString MeetingServicesTable::pattern(MeetingServices service)
{
    return QString::fromLatin1(row(service).pattern);
}

QString MeetingServicesTable::hint(MeetingServices service)
{
    // The hint is a necessary condition only: a text that holds it still has to match the pattern.
    // A hint that some valid link lacks would hide that link, since the pattern would never be
    // tried.
    return QString::fromLatin1(kHints[static_cast<size_t>(service)]);
}

QString MeetingServicesTable::selfHostedPattern(const QStringList& hosts)
{
    QStringList escaped;
    for (const QString& host : hosts) {
        // Normalised before the checks, so " Meet.Example.com " is accepted as "meet.example.com".
        const QString name = host.trimmed().toLower();
        // Host names only: a listed entry cannot smuggle pattern syntax in.
        static const QRegularExpression hostName(QStringLiteral("^[a-z0-9-]+(\\.[a-z0-9-]+)+$"));
        // An entry that fails is skipped and the others still count. A port, a path or a wildcard
        // makes an entry fail, because only letters, digits, hyphens and dots may appear.
        if (!name.startsWith(QLatin1String("meet.")) || !hostName.match(name).hasMatch())
            continue;
        // The dots need escaping, as a bare dot in the pattern would match any character in the
        // host.
        escaped.append(QRegularExpression::escape(name));
    }
    // Without this, an empty group would accept a link with no host at all.
    if (escaped.isEmpty())
        return pattern(MeetingServices::skype4biz_selfhosted);
    // The group keeps the alternatives inside the host: hosts a and b give (?:a|b) between the
    // scheme and the slash. Without it the scheme would belong to the first host only and the tail
    // to the last.
    return QStringLiteral("https://(?:%1)/" ZV_TAIL).arg(escaped.join(QLatin1Char('|')));
}
#undef ZV_TAIL

LinksRegex::LinksRegex()
{
    // Slot n gets the pattern of enum value n, which regex() relies on. The self-hosted slot gets
    // the pattern that matches nothing.
    for (int index = 0; index < MeetingServicesTable::count; ++index)
        m_patterns[size_t(index)]
            = platform::RegularExpression::compile(QString::fromLatin1(kServices[index].pattern));
}

LinksRegex::~LinksRegex() = default;

const LinksRegex& LinksRegex::shared()
{
    // The first call pays for compiling every pattern; later calls return the same object, which
    // lives until the process ends.
    static const LinksRegex regex;
    return regex;
}

const platform::RegularExpression& LinksRegex::regex(MeetingServices service) const
{
    // The pointer is dereferenced unchecked, so each pattern in the table has to compile.
    return *m_patterns[size_t(service)];
}

// Capture group 1 is the address alone, without the quotes and the prefix; the detector reads that
// group to add the account to a Google Meet link.
const platform::RegularExpression& GoogleRegex::pattern()
{
    // The address is the shortest run up to the first closing quote, so two links on one line
    // do not merge into one account.
    static const auto regex = platform::RegularExpression::compile(QStringLiteral("\"mailto:(.+?@.+?)\""));
    return *regex;
}

namespace {

QStringList stringsForKey(const char* key)
{
    QStringList list;
    const QVariant value = platform::PreferencesSuite::standard()->value(QString::fromLatin1(key));
    // A missing setting or one of another type, such as a single text, counts as an empty list.
    if (value.typeId() != QMetaType::QVariantList)
        return list;
    // Items that are not texts are left out rather than converted: "a", 5, "b" gives "a", "b".
    for (const QVariant& item : value.toList())
        if (item.typeId() == QMetaType::QString)
            list.append(item.toString());
    return list;
}

} // namespace

QStringList CustomRegexes::value()
{
    // The patterns are returned unchecked; the detector limits their number and length and skips
    // those that do not compile.
    return stringsForKey(key);
}

QStringList SelfHostedMeetingHosts::value()
{
    // Entries are returned as typed; selfHostedPattern() decides which of them are usable hosts.
    return stringsForKey(key);
}
