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

void ZVLinkOpener::setOpenerForTesting(std::function<bool(const QUrl&)> opener)
{
    testOpener() = std::move(opener);
}
