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
    // Answers whether the link was handed on. A mail link goes on with its address and only the
    // fields subject, body, cc, bcc and to.
    static bool openURL(const QUrl& url);
    static QUrl withMailFieldsOnly(const QUrl& url);
    // The destination of a link tag of the program's buttons and menu items (the maker's pages,
    // the manual, support mail); an empty URL for a tag without one.
    static QUrl urlForTag(int tag);
    // Opens the destination of the tag; answers whether something was opened.
    static bool openLinkWithTag(int tag);
    // Tests replace the desktop with a recorder; empty restores it.
    static void setOpenerForTesting(std::function<bool(const QUrl&)> opener);
};
