#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Hands links to the desktop (event links, information pages, about buttons), but only for the
// schemes a link of ours can carry: the web, mail and the meeting services' own schemes. Any other
// link is refused and logged, so a crafted event cannot launch an arbitrary handler.
class ZVLinkOpener {
public:
    static bool isAllowed(const QUrl& url);
    // Answers whether the link was handed on.
    static bool openURL(const QUrl& url);
    // Tests replace the desktop with a recorder; empty restores it.
    static void setOpenerForTesting(std::function<bool(const QUrl&)> opener);
};
