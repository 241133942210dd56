#include "app/entrypoints/ZVLinkOpener.h"

#include <QDesktopServices>
#include <QLoggingCategory>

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

bool ZVLinkOpener::openURL(const QUrl& url)
{
    if (!isAllowed(url)) {
        qCWarning(lcLinks) << "refused to open a link with the scheme" << url.scheme();
        return false;
    }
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
