#pragma once

#include "platform/core/Date.h"
#include "platform/events/IcsDocument.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace platform {

// One calendar of the store: a vdir collection (a folder of .ics files, each holding events, with
// optional `displayname` and `color` files that name and colour it) or a single .ics file.
struct CalendarInfo {
    QString identifier; // stable: derived from the calendar's canonical path
    QString title;
    QColor color; // never invalid or transparent: a palette colour stands in
    QString path;
    bool isCollection = false;
    QString sourceTitle; // the folder (or configured path) the calendar was found in
    QString sourceDescription;
};

struct CalendarEvent : EventOccurrence {
    QString calendarIdentifier;
};

// The user's calendars, read from the program's calendar folder ($XDG_DATA_HOME/zonavia/calendars)
// and the configured source paths. A configured folder of .ics files (or one with a displayname or
// color file) is one collection; a folder of sub-folders is an account, each sub-folder one
// collection and each .ics file beside them a calendar of its own, as in the program's own folder.
// A configured .ics file is one calendar. A store reads the disk when it is made and when it is asked for
// events: a fresh store sees the files as they are now (parsed files are shared through IcsDocumentCache
// while they stay unchanged on disk). Only what lies inside a source path is read: a symbolic link inside one
// that leads out of it is not followed, so a synced folder cannot point the reader at other files.
class CalendarStore {
public:
    explicit CalendarStore(const QStringList& sourcePaths = defaultSourcePaths());
    ~CalendarStore();

    static QString defaultFolder();
    // The default folder followed by the configured source paths.
    static QStringList defaultSourcePaths();
    static QString identifierForPath(const QString& canonicalPath);

    const std::vector<CalendarInfo>& calendars() const { return m_calendars; }
    const CalendarInfo* calendar(const QString& identifier) const;

    // The occurrences overlapping [from, to) in the listed calendars, by start, then end, then title.
    // A file that is too large, or gives more occurrences than one file may hold, is left out and
    // named in skippedFiles(); the other files still answer. Past kMaximumOccurrencesPerQuery the
    // latest occurrences are left out, whichever files they come from, and the log says so.
    std::vector<CalendarEvent> events(Date from, Date to, const QStringList& calendarIdentifiers) const;
    // The files the last events() call left out.
    const QStringList& skippedFiles() const { return m_skippedFiles; }

    // More occurrences than this in one answer is more than any view shows, and keeps the answer
    // well inside what one reply may carry.
    static constexpr int kMaximumOccurrencesPerQuery = 50000;
    // The expansion time of one query, all files together; each file first gets a short slice of
    // it, and the files that need more get what is left, one after another.
    static constexpr int kMaximumQueryMilliseconds = 4000;
    static constexpr int kFirstSliceMilliseconds = 150;

private:
    void scanSource(const QString& path);
    QStringList icsFilesIn(const QString& folder) const;
    void addCollection(const QString& folder, const QString& sourceTitle, const QString& sourceDescription);
    void addFile(const QString& file, const QString& sourceTitle, const QString& sourceDescription);
    // Gives the calendars waiting for their name and colour those their files give.
    void nameFromDocuments();
    // Calendars without a colour of their own get palette colours that no other one shows.
    void colourUncolouredCalendars();

    std::vector<CalendarInfo> m_calendars;
    QHash<QString, QStringList> m_collectionFiles; // the items of each collection, listed once
    // Calendars (by index) whose title or colour comes from a file, with that file.
    std::vector<std::pair<size_t, QString>> m_namedByDocument;
    QString m_sourceRoot; // the source path being scanned, outside which no link is followed
    mutable QStringList m_skippedFiles;
};

} // namespace platform
