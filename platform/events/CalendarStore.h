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
// optional `displayname` and `color` files) or a single .ics file.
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
// and the configured source paths. Each source folder holds collections (sub-folders) and single
// .ics files; a configured path may also be one collection (it has a displayname or color file)
// or one .ics file. A store reads the disk when it is made and when it is asked for events: a fresh
// store sees the files as they are now (parsed files are shared through IcsDocumentCache while they
// stay unchanged on disk).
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
    std::vector<CalendarEvent> events(Date from, Date to, const QStringList& calendarIdentifiers) const;

private:
    void scanSource(const QString& path);
    void addCollection(const QString& folder, const QString& sourceTitle, const QString& sourceDescription);
    void addFile(const QString& file, const QString& sourceTitle, const QString& sourceDescription);
    std::shared_ptr<const IcsDocument> document(const QString& path) const;

    std::vector<CalendarInfo> m_calendars;
    QHash<QString, QStringList> m_collectionFiles; // the items of each collection, listed once
};

} // namespace platform
