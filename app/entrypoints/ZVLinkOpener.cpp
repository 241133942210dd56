#include "app/entrypoints/ZVLinkOpener.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

Q_LOGGING_CATEGORY(lcLinks, "zonavia.links")

namespace {

std::function<bool(const QUrl&)>& testOpener()
{
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

// The web and mail, and the schemes the meeting services register for their own applications.
const char* const allowedSchemes[] = { "https", "http", "mailto", "zoommtg", "zoomus", "msteams", "webex",
    "wbx", "ciscowebex", "gotomeeting", "bluejeans", "facetime", "skype", "chime" };

} // namespace

bool ZVLinkOpener::isAllowed(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    for (const char* allowed : allowedSchemes) {
        if (scheme == QLatin1String(allowed))
            return true;
    }
    return false;
}

QUrl ZVLinkOpener::withMailFieldsOnly(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0)
        return url;
    // Mail programs take more fields than these (attach= hands them a local file to send); a link
    // found in an event's text may only address and fill in a message. Fields are split at ";"
    // as well, which some mail programs also read as a separator.
    static const char* const kept[] = { "subject", "body", "cc", "bcc", "to" };
    QStringList fields;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& field : query.split(QRegularExpression(QStringLiteral("[&;]")), Qt::SkipEmptyParts)) {
        const QString name
            = QUrl::fromPercentEncoding(field.section(QLatin1Char('='), 0, 0).toLatin1()).trimmed().toLower();
        for (const char* allowed : kept) {
            if (name == QLatin1String(allowed)) {
                fields.append(field);
                break;
            }
        }
    }
    QUrl cleaned = url;
    cleaned.setFragment(QString());
    cleaned.setQuery(fields.isEmpty() ? QString() : fields.join(QLatin1Char('&')));
    return cleaned;
}

bool ZVLinkOpener::openURL(const QUrl& link)
{
    if (!isAllowed(link)) {
        qCWarning(lcLinks) << "refused to open a link with the scheme" << link.scheme();
        return false;
    }
    const QUrl url = withMailFieldsOnly(link);
    if (testOpener())
        return testOpener()(url);
    return QDesktopServices::openUrl(url);
}

QUrl ZVLinkOpener::urlForTag(int tag)
{
    // There is no application store on this desktop: the store tags lead to the program's pages,
    // and the system-settings tags (400, 401) have no destination.
    switch (tag) {
    case 200:
        return QUrl(QStringLiteral("https://www.facebook.com/korvane"));
    case 201:
        return QUrl(QStringLiteral("https://twitter.com/korvane"));
    case 202:
    case 300:
        return QUrl(QStringLiteral("https://www.korvane.com/"));
    case 204:
        return QUrl(QStringLiteral("mailto:support@korvane.com?subject=Zonavia"));
    case 205:
        return QUrl(QStringLiteral("https://www.korvane.com/zonavia/manual/"));
    case 206:
        return QUrl(QStringLiteral("https://www.korvane.com/zonavia/mobile/manual/"));
    case 203:
    case 212:
    case 213:
        return QUrl(QStringLiteral("https://www.korvane.com/zonavia/"));
    case 210:
    case 211:
        return QUrl(QStringLiteral("https://www.korvane.com/zonavia/mobile/"));
    case 260:
        return QUrl(QStringLiteral("https://www.korvane.com/zonavia/manual/timestamps/"));
    default:
        return QUrl();
    }
}

bool ZVLinkOpener::openLinkWithTag(int tag)
{
    const QUrl url = urlForTag(tag);
    return url.isValid() && openURL(url);
}

void ZVLinkOpener::setOpenerForTesting(std::function<bool(const QUrl&)> opener)
{
    testOpener() = std::move(opener);
}
