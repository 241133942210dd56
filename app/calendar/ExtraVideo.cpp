#include "app/calendar/ExtraVideo.h"

#include "app/calendar/Constants.h"

#include "platform/time/RegularExpression.h"

#include <QHash>
#include <QMutex>
#include <QUrl>
#include <memory>

namespace {

// A user's list is a handful of patterns; more, or longer ones, are not meeting links.
constexpr int kMaximumUserPatterns = 32;
constexpr int kMaximumUserPatternLength = 1024;
// What the user's patterns may spend together on one request (a day's rows, a "join call"), in
// the units of the per-match limit: a few matches cut off by that limit, whatever the number of
// events and patterns. The services' own patterns are not counted.
constexpr int kUserPatternBudgetPerRequest = 4 * platform::RegularExpression::kUserPatternLimits.timeLimit;

using Compiled = std::shared_ptr<const platform::RegularExpression>;

// Patterns compiled once (a failed compile too, so a broken pattern costs nothing the next time).
class PatternCache {
public:
    Compiled get(const QString& pattern, platform::RegularExpression::Limits limits)
    {
        QMutexLocker lock(&m_lock);
        const auto found = m_patterns.constFind(pattern);
        if (found != m_patterns.constEnd())
            return *found;
        if (m_patterns.size() > 4 * kMaximumUserPatterns)
            m_patterns.clear(); // the user's list changed many times: start over
        Compiled compiled = platform::RegularExpression::compile(pattern, limits);
        m_patterns.insert(pattern, compiled);
        return compiled;
    }

private:
    QMutex m_lock;
    QHash<QString, Compiled> m_patterns;
};

PatternCache& userPatterns()
{
    static PatternCache cache;
    return cache;
}

PatternCache& selfHostedPatterns()
{
    static PatternCache cache;
    return cache;
}

// Characters that end a link's text in prose or markup rather than the link itself.
QString trimmedCandidate(QString candidate)
{
    static const QString closing = QStringLiteral("\"'<>)]}");
    while (!candidate.isEmpty() && closing.contains(candidate.back()))
        candidate.chop(1);
    return candidate;
}

// The candidate when it is a well-formed absolute URL.
std::optional<QString> parsedLink(const QString& candidate)
{
    const QString text = trimmedCandidate(candidate);
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.isRelative())
        return std::nullopt;
    return text;
}

MeetingLinkRecord record(const QString& service, const QString& link)
{
    return MeetingLinkRecord { { QStringLiteral("service"), service },
        { QStringLiteral("servicelink"), link } };
}

std::optional<MeetingLinkRecord> userPatternLink(
    const QString& text, const QStringList& patterns, platform::RegularExpression::Budget& budget)
{
    int tried = 0;
    for (const QString& pattern : patterns) {
        if (++tried > kMaximumUserPatterns)
            break;
        if (pattern.size() > kMaximumUserPatternLength)
            continue;
        const Compiled regex = userPatterns().get(pattern, platform::RegularExpression::kUserPatternLimits);
        if (!regex)
            continue;
        if (budget.isSpent())
            break;
        const auto match = regex->firstMatch(text, &budget);
        if (!match)
            continue;
        if (const auto link = parsedLink(match->captured()))
            return record(QString(), *link);
    }
    return std::nullopt;
}

std::optional<QString> candidateFor(
    MeetingServices service, const QString& text, const QStringList& selfHosted)
{
    std::optional<platform::RegularExpression::Match> match;
    if (service == MeetingServices::skype4biz_selfhosted) {
        if (selfHosted.isEmpty())
            return std::nullopt;
        const Compiled regex
            = selfHostedPatterns().get(MeetingServicesTable::selfHostedPattern(selfHosted), {});
        if (regex)
            match = regex->firstMatch(text);
    } else {
        match = LinksRegex::shared().regex(service).firstMatch(text);
    }
    if (!match)
        return std::nullopt;
    return match->captured();
}

QString accountParameter(const QString& sourceDescription)
{
    const auto match = GoogleRegex::pattern().firstMatch(sourceDescription);
    if (!match)
        return QString();
    // Only the unreserved characters stay as they are, so the address cannot add parameters.
    return QStringLiteral("?authuser=") + QString::fromLatin1(QUrl::toPercentEncoding(match->captured(1)));
}

} // namespace

MeetingLinkDetector::MeetingLinkDetector()
    : m_customRegexes(CustomRegexes::value())
    , m_selfHostedHosts(SelfHostedMeetingHosts::value())
    , m_userPatternBudget(std::make_unique<platform::RegularExpression::Budget>(kUserPatternBudgetPerRequest))
{
}

MeetingLinkDetector::~MeetingLinkDetector() = default;

bool MeetingLinkDetector::userPatternBudgetSpent() const
{
    return m_userPatternBudget->isSpent();
}

std::optional<MeetingLinkRecord> ExtraVideo::getMeetingLinkUrlNotesSourceDescription(
    const QString& location, const QString& url, const QString& notes, const QString& sourceDescription)
{
    for (const QString* text : { &location, &url, &notes })
        if (!text->isNull())
            return MeetingLinkDetector().find(location, url, notes, sourceDescription);
    return std::nullopt; // nothing to search: the settings are not even read
}

std::optional<MeetingLinkRecord> MeetingLinkDetector::find(
    const QString& location, const QString& url, const QString& notes, const QString& sourceDescription) const
{
    QStringList texts;
    for (const QString* text : { &location, &url, &notes })
        if (!text->isNull())
            texts.append(*text);
    if (texts.isEmpty())
        return std::nullopt;
    static const auto hints = [] {
        std::array<QString, MeetingServicesTable::count> all;
        for (MeetingServices service : MeetingServicesTable::allCases())
            all[size_t(service)] = MeetingServicesTable::hint(service);
        return all;
    }();
    const QString source = sourceDescription.isNull() ? QString(QLatin1String("")) : sourceDescription;
    for (const QString& text : texts) {
        if (const auto link = userPatternLink(text, m_customRegexes, *m_userPatternBudget))
            return link;
        // Every service link is a web link; a text without one holds none.
        if (!text.contains(QLatin1String("http")))
            continue;
        for (MeetingServices service : MeetingServicesTable::allCases()) {
            if (!text.contains(hints[size_t(service)]))
                continue;
            auto candidate = candidateFor(service, text, m_selfHostedHosts);
            if (!candidate)
                continue;
            if (service == MeetingServices::meet)
                *candidate += accountParameter(source);
            if (const auto link = parsedLink(*candidate))
                return record(MeetingServicesTable::rawValue(service), *link);
        }
    }
    return std::nullopt;
}

std::optional<MeetingLinkRecord> ExtraVideo::meetingLinkForEvent(const QVariantMap& event)
{
    return MeetingLinkDetector().findForEvent(event);
}

std::optional<MeetingLinkRecord> MeetingLinkDetector::findForEvent(const QVariantMap& event) const
{
    const auto text = [&](const char* key) {
        const QVariant value = event.value(QString::fromLatin1(key));
        return value.isValid() ? value.toString() : QString();
    };
    return find(text("location"), text("url"), text("notes"), text("sourceDescription"));
}

QString ExtraVideo::cleanUpNote(const QString& note)
{
    QString text = note;
    const QString boxLine = QStringLiteral("\n") + QString(10, QChar(0x2500));
    const qsizetype box = text.indexOf(boxLine);
    if (box >= 0)
        text.truncate(box);
    static const QString tildeLine = QStringLiteral(
        "-::~:~::~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~::~:~::-");
    const qsizetype tilde = text.indexOf(tildeLine);
    if (tilde >= 0)
        text.truncate(tilde);
    return text;
}
