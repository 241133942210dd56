#include "platform/events/IcsDocumentCache.h"

#include <QFile>
#include <QHash>
#include <QTimeZone>
#include <mutex>
#include <sys/stat.h>
#include <time.h>

namespace platform {

namespace {

struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

struct Entry {
    FileStamp stamp;
    std::shared_ptr<const IcsDocument> document;
    // The last window asked of this file and its answer.
    bool hasWindow = false;
    Date from;
    Date to;
    QByteArray zone;
    std::vector<EventOccurrence> occurrences;
};

constexpr int kMaximumEntries = 20000;

std::mutex g_mutex;
QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> map;
    return map;
}

std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp { qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
        quint64(st.st_ino) };
}

// Floating times and dates depend on the zone, so a change of zone invalidates the windows.
QByteArray currentZone()
{
    ::tzset();
    return qgetenv("TZ") + '|' + QByteArray::number(qlonglong(::timezone)) + '|' + QByteArray(::tzname[0])
        + '|' + QByteArray(::tzname[1]);
}

// The entry of a file as it is now; parses it again when it changed. Called with the mutex held.
Entry* currentEntry(const QString& path)
{
    const std::optional<FileStamp> stamp = stampOf(path);
    auto& map = entries();
    if (!stamp) {
        map.remove(path);
        return nullptr;
    }
    auto it = map.find(path);
    if (it != map.end() && it->stamp == *stamp)
        return &*it;
    if (map.size() >= kMaximumEntries)
        map.clear();
    Entry entry;
    entry.stamp = *stamp;
    entry.document = IcsDocument::fromFile(path);
    return &*map.insert(path, std::move(entry));
}

} // namespace

std::shared_ptr<const IcsDocument> IcsDocumentCache::document(const QString& path)
{
    std::lock_guard lock(g_mutex);
    Entry* entry = currentEntry(path);
    return entry ? entry->document : nullptr;
}

void IcsDocumentCache::appendOccurrences(
    const QString& path, Date from, Date to, std::vector<EventOccurrence>& out)
{
    std::lock_guard lock(g_mutex);
    Entry* entry = currentEntry(path);
    if (!entry || !entry->document)
        return;
    const QByteArray zone = currentZone();
    if (!entry->hasWindow || entry->from != from || entry->to != to || entry->zone != zone) {
        entry->occurrences.clear();
        entry->document->appendOccurrences(from, to, entry->occurrences);
        entry->hasWindow = true;
        entry->from = from;
        entry->to = to;
        entry->zone = zone;
    }
    out.insert(out.end(), entry->occurrences.begin(), entry->occurrences.end());
}

void IcsDocumentCache::clear()
{
    std::lock_guard lock(g_mutex);
    entries().clear();
}

} // namespace platform
