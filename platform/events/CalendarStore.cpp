#include "platform/events/CalendarStore.h"

#include "platform/core/Log.h"
#include "platform/events/CalendarColor.h"
#include "platform/events/CalendarStoreSettings.h"
#include "platform/events/IcsDocumentCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <mutex>

namespace platform {

namespace {

const QString kDisplayNameFile = QStringLiteral("displayname");
const QString kColorFile = QStringLiteral("color");

// A name or a colour is a line; a bigger file is no metadata a collection keeps.
constexpr qint64 kMaximumMetadataSize = 64 * 1024;

// The first line of a small metadata file of a vdir collection, read as the calendar files are.
QString firstLine(const QString& path)
{
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaximumMetadataSize);
    if (!bytes)
        return QString();
    return QString::fromUtf8(*bytes).section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool isIcsFile(const QFileInfo& info)
{
    return info.isFile() && info.suffix().compare(QLatin1String("ics"), Qt::CaseInsensitive) == 0;
}

bool isInside(const QString& path, const QString& root)
{
    return !path.isEmpty()
        && (path == root || (path.startsWith(root) && path.at(root.size()) == QLatin1Char('/')));
}

QString reasonText(IcsDocumentCache::Result result)
{
    switch (result) {
    case IcsDocumentCache::Result::TooLarge:
        return QStringLiteral("larger than %1 bytes").arg(IcsDocument::kMaximumFileSize);
    case IcsDocumentCache::Result::OutOfTime:
        return QStringLiteral("its recurrence rules take too long to expand");
    default:
        return QStringLiteral("too many occurrences in the window, or recurrence rules too long to expand");
    }
}

// Told once per message: the views ask again every few minutes.
void tellOnce(const QString& message)
{
    static std::mutex mutex;
    static QSet<QString> told;
    const std::lock_guard lock(mutex);
    if (told.contains(message))
        return;
    told.insert(message);
    Log::warning(message);
}

} // namespace

QStringList CalendarStore::icsFilesIn(const QString& folder) const
{
    // Read straight from the directory: the entry type it gives spares a stat of each of the
    // hundreds of items a collection holds, which QDir would make. The rule is QDir's: regular
    // files (and links to them) named *.ics in any case, not hidden, in name order.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return {};
    QStringList names;
    QStringList links;
    while (const dirent* entry = ::readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        if (entry->d_name[0] == '.' || length < 4 || qstrnicmp(entry->d_name + length - 4, ".ics", 4) != 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (entry->d_type == DT_REG)
            names.append(name);
        else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            links.append(name);
    }
    ::closedir(dir);
    // Links and entries of file systems that do not tell the type are looked at one by one.
    QHash<QString, QString> targets;
    for (const QString& name : std::as_const(links)) {
        const QFileInfo info(folder + QLatin1Char('/') + name);
        if (!info.isFile())
            continue;
        if (!info.isSymLink()) {
            names.append(name);
            targets.insert(name, info.absoluteFilePath());
        } else if (const QString target = info.canonicalFilePath(); isInside(target, m_sourceRoot)) {
            names.append(name);
            targets.insert(name, target);
        }
    }
    std::sort(names.begin(), names.end());
    QStringList files;
    files.reserve(names.size());
    for (const QString& name : std::as_const(names))
        files.append(targets.value(name, folder + QLatin1Char('/') + name));
    return files;
}

CalendarStore::CalendarStore(const QStringList& sourcePaths)
{
    QSet<QString> seen;
    for (const QString& path : sourcePaths) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen.insert(canonical);
        m_sourceRoot = canonical;
        scanSource(canonical);
    }
    nameFromDocuments();
    colourUncolouredCalendars();
}

void CalendarStore::nameFromDocuments()
{
    QStringList paths;
    for (const auto& [index, path] : m_namedByDocument)
        paths.append(path);
    const std::vector<IcsDocumentCache::File> files = IcsDocumentCache::files(paths);
    for (size_t i = 0; i < m_namedByDocument.size(); ++i) {
        CalendarInfo& info = m_calendars[m_namedByDocument[i].first];
        if (const auto& doc = files[i].document) {
            if (info.title.isEmpty())
                info.title = doc->calendarName();
            if (!info.color.isValid())
                info.color = CalendarColor::parse(doc->colorText());
        }
        if (info.title.isEmpty())
            info.title = QFileInfo(info.path).completeBaseName();
    }
    m_namedByDocument.clear();
}

void CalendarStore::colourUncolouredCalendars()
{
    QStringList identifiers;
    QList<QColor> own;
    std::vector<CalendarInfo*> uncoloured;
    for (CalendarInfo& info : m_calendars) {
        if (info.color.isValid()) {
            own.append(info.color);
        } else {
            identifiers.append(info.identifier);
            uncoloured.push_back(&info);
        }
    }
    const QList<QColor> colors = CalendarColor::paletteColors(identifiers, own);
    for (size_t i = 0; i < uncoloured.size(); ++i)
        uncoloured[i]->color = colors.at(qsizetype(i));
}

CalendarStore::~CalendarStore() = default;

QString CalendarStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/zonavia/calendars");
}

QStringList CalendarStore::defaultSourcePaths()
{
    return QStringList { defaultFolder() } + CalendarStoreSettings::sourcePaths();
}

QString CalendarStore::identifierForPath(const QString& canonicalPath)
{
    const QByteArray hex
        = QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper();
    // Shaped like the identifiers other calendar stores hand out.
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-'
        + hex.mid(16, 4) + '-' + hex.mid(20, 12));
}

void CalendarStore::scanSource(const QString& path)
{
    const QFileInfo info(path);
    const bool ownFolder = path == QFileInfo(defaultFolder()).canonicalFilePath();
    const QString sourceTitle = ownFolder ? QStringLiteral("On My Computer") : info.fileName();
    const QString sourceDescription = sourceTitle + QStringLiteral(" (") + path + QLatin1Char(')');
    if (isIcsFile(info)) {
        addFile(path, sourceTitle, sourceDescription);
        return;
    }
    if (!info.isDir())
        return;
    QDir dir(path);
    if (dir.exists(kDisplayNameFile) || dir.exists(kColorFile)) {
        addCollection(path, sourceTitle, sourceDescription);
        return;
    }
    // A folder of .ics files is one calendar whose items they are; a folder of such folders is an
    // account, and an .ics file beside its collections is a calendar of its own, as it is in the
    // program's own folder.
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    std::vector<std::pair<QString, bool>> found; // canonical path, and whether it is a folder
    bool anyFolder = false;
    for (const QFileInfo& entry : entries) {
        const QString canonical = entry.canonicalFilePath();
        if (!isInside(canonical, m_sourceRoot) || (!entry.isDir() && !isIcsFile(entry)))
            continue;
        found.emplace_back(canonical, entry.isDir());
        anyFolder = anyFolder || entry.isDir();
    }
    if (!ownFolder && !anyFolder && !found.empty()) {
        addCollection(path, sourceTitle, sourceDescription);
        return;
    }
    for (const auto& [canonical, isFolder] : found) {
        if (isFolder)
            addCollection(canonical, sourceTitle, sourceDescription);
        else
            addFile(canonical, sourceTitle, sourceDescription);
    }
}

void CalendarStore::addCollection(
    const QString& folder, const QString& sourceTitle, const QString& sourceDescription)
{
    if (folder.isEmpty())
        return;
    CalendarInfo info;
    info.identifier = identifierForPath(folder);
    info.path = folder;
    info.isCollection = true;
    info.sourceTitle = sourceTitle;
    info.sourceDescription = sourceDescription;
    info.title = firstLine(folder + QLatin1Char('/') + kDisplayNameFile);
    info.color = CalendarColor::parse(firstLine(folder + QLatin1Char('/') + kColorFile));
    m_collectionFiles.insert(info.identifier, icsFilesIn(folder));
    // Its items are events of the calendar: the folder alone names it.
    if (info.title.isEmpty())
        info.title = QFileInfo(folder).fileName();
    m_calendars.push_back(std::move(info));
}

void CalendarStore::addFile(const QString& file, const QString& sourceTitle, const QString& sourceDescription)
{
    if (file.isEmpty())
        return;
    CalendarInfo info;
    info.identifier = identifierForPath(file);
    info.path = file;
    info.sourceTitle = sourceTitle;
    info.sourceDescription = sourceDescription;
    // Named once every file is known, so that the files are parsed side by side.
    m_namedByDocument.emplace_back(m_calendars.size(), file);
    m_calendars.push_back(std::move(info));
}

const CalendarInfo* CalendarStore::calendar(const QString& identifier) const
{
    for (const CalendarInfo& info : m_calendars) {
        if (info.identifier == identifier)
            return &info;
    }
    return nullptr;
}

std::vector<CalendarEvent> CalendarStore::events(
    Date from, Date to, const QStringList& calendarIdentifiers) const
{
    std::vector<CalendarEvent> events;
    m_skippedFiles.clear();
    if (!(to > from))
        return events;
    const QSet<QString> wanted(calendarIdentifiers.begin(), calendarIdentifiers.end());
    // Every file looked at (and parsed where it changed) first, side by side; the occurrences are
    // then taken file by file, each file within its own cap, and the answer's cap keeps the
    // earliest of them (below).
    QStringList allFiles;
    std::vector<const CalendarInfo*> owners;
    for (const CalendarInfo& info : m_calendars) {
        if (!wanted.contains(info.identifier))
            continue;
        const QStringList items
            = info.isCollection ? m_collectionFiles.value(info.identifier) : QStringList { info.path };
        allFiles += items;
        owners.insert(owners.end(), size_t(items.size()), &info);
    }
    const std::vector<IcsDocumentCache::File> files = IcsDocumentCache::files(allFiles);
    // One budget of expansion time for the whole query, whatever the number of files: the files
    // that answer within a short slice first, then those that need longer, each with what is left.
    QElapsedTimer clock;
    clock.start();
    const auto remaining
        = [&] { return int(std::max<qint64>(0, kMaximumQueryMilliseconds - clock.elapsed())); };
    // Each file's answer in at most `timeLimitMs`, into `found`: the result, and the file named in
    // the log and in skippedFiles() when it is left out.
    const auto expand = [&](qsizetype index, int timeLimitMs, std::vector<EventOccurrence>& found) {
        const QString& file = allFiles.at(index);
        found.clear();
        bool gaveUpRule = false;
        const IcsDocumentCache::Result result = IcsDocumentCache::appendOccurrences(files[size_t(index)],
            from, to, found, IcsDocument::kMaximumOccurrencesPerFile, timeLimitMs, &gaveUpRule);
        if (gaveUpRule)
            tellOnce(QStringLiteral(
                "A repeating event of the calendar file %1 is left out: its rule takes too long to "
                "expand")
                         .arg(file));
        if (result == IcsDocumentCache::Result::TooLarge
            || result == IcsDocumentCache::Result::TooManyOccurrences) {
            m_skippedFiles.append(file);
            tellOnce(QStringLiteral("The calendar file %1 is left out: %2").arg(file, reasonText(result)));
        }
        return result;
    };
    // An answer holds at most kMaximumOccurrencesPerQuery occurrences, the earliest of the range:
    // the nearest days are whole whatever order the files come in. What is held meanwhile is cut
    // back whenever it reaches twice that, and nothing later than the last occurrence kept by a
    // cut is held again.
    const auto earlier = [](const CalendarEvent& a, const CalendarEvent& b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end < b.end;
        return a.title.value_or(QString()) < b.title.value_or(QString());
    };
    qsizetype leftOut = 0;
    std::optional<Date> firstLeftOut;
    const auto cut = [&] {
        std::stable_sort(events.begin(), events.end(), earlier);
        if (qsizetype(events.size()) <= kMaximumOccurrencesPerQuery)
            return;
        const Date first = events[size_t(kMaximumOccurrencesPerQuery)].start;
        firstLeftOut = firstLeftOut ? std::min(*firstLeftOut, first) : first;
        leftOut += qsizetype(events.size()) - kMaximumOccurrencesPerQuery;
        events.resize(size_t(kMaximumOccurrencesPerQuery));
    };
    const auto keep = [&](qsizetype index, std::vector<EventOccurrence>& found) {
        for (EventOccurrence& occurrence : found) {
            if (firstLeftOut && *firstLeftOut < occurrence.start) {
                ++leftOut;
                continue;
            }
            CalendarEvent event;
            static_cast<EventOccurrence&>(event) = std::move(occurrence);
            event.calendarIdentifier = owners[size_t(index)]->identifier;
            events.push_back(std::move(event));
            if (qsizetype(events.size()) >= 2 * kMaximumOccurrencesPerQuery)
                cut();
        }
        found.clear();
    };
    // First every file with a short slice of the query's time, those known to take too long with
    // none (their single events and the series already walked still answer); then the files that
    // ran out, one after another, with what is left. What a file answered in part stays its answer
    // when no more time is left for it.
    std::vector<EventOccurrence> found;
    std::vector<std::pair<qsizetype, std::vector<EventOccurrence>>> partial;
    for (qsizetype index = 0; index < allFiles.size(); ++index) {
        const QString& file = allFiles.at(index);
        const std::shared_ptr<const IcsDocument>& document = files[size_t(index)].document;
        const bool costly = document && document->isTooCostly();
        if (costly)
            tellOnce(QStringLiteral(
                "The repeating events of the calendar file %1 are left out: they took too long to "
                "expand before, and the file has not changed since")
                         .arg(file));
        const IcsDocumentCache::Result result
            = expand(index, costly ? 0 : std::min(kFirstSliceMilliseconds, remaining()), found);
        if (result == IcsDocumentCache::Result::OutOfTime && !costly)
            partial.emplace_back(index, std::move(found));
        else if (result == IcsDocumentCache::Result::Ok || result == IcsDocumentCache::Result::OutOfTime)
            keep(index, found);
        found = {};
    }
    for (auto& [index, first] : partial) {
        const int given = std::min(IcsDocument::kMaximumExpansionMilliseconds, remaining());
        IcsDocumentCache::Result result = IcsDocumentCache::Result::OutOfTime;
        if (given > 0) {
            result = expand(index, given, found);
            if (result == IcsDocumentCache::Result::Ok || result == IcsDocumentCache::Result::OutOfTime)
                first = std::move(found);
            found = {};
        }
        if (result == IcsDocumentCache::Result::OutOfTime) {
            // A file that used all the time any file may have is not expanded again until it
            // changes; one the query had no more time for is tried again next time.
            if (given == IcsDocument::kMaximumExpansionMilliseconds && files[size_t(index)].document)
                files[size_t(index)].document->markTooCostly();
            Log::warning(
                QStringLiteral("Some repeating events of the calendar file %1 are left out of this answer: "
                               "there was no time left to expand them")
                    .arg(allFiles.at(index)));
        }
        if (result != IcsDocumentCache::Result::TooLarge
            && result != IcsDocumentCache::Result::TooManyOccurrences)
            keep(index, first);
    }
    cut();
    if (leftOut > 0)
        tellOnce(QStringLiteral(
            "%1 occurrences from %2 on are left out of this answer: the range holds more than %3")
                     .arg(leftOut)
                     .arg(QDateTime::fromSecsSinceEpoch(qint64(firstLeftOut->secondsSince1970), Qt::UTC)
                              .toString(Qt::ISODate))
                     .arg(kMaximumOccurrencesPerQuery));
    return events;
}

} // namespace platform
