#include "platform/events/IcsDocumentCache.h"

#include <QFile>
#include <QHash>
#include <mutex>
#include <sys/stat.h>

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
    if (stamp->size <= IcsDocument::kMaximumFileSize)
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

IcsDocumentCache::Result IcsDocumentCache::appendOccurrences(
    const QString& path, Date from, Date to, std::vector<EventOccurrence>& out, int maximumOccurrences)
{
    std::shared_ptr<const IcsDocument> document;
    {
        std::lock_guard lock(g_mutex);
        Entry* entry = currentEntry(path);
        if (!entry)
            return Result::Unreadable;
        if (entry->stamp.size > IcsDocument::kMaximumFileSize)
            return Result::TooLarge;
        document = entry->document;
    }
    if (!document)
        return Result::Unreadable;
    return document->appendOccurrences(from, to, out, maximumOccurrences) ? Result::Ok
                                                                          : Result::TooManyOccurrences;
}

void IcsDocumentCache::clear()
{
    std::lock_guard lock(g_mutex);
    entries().clear();
}

} // namespace platform
