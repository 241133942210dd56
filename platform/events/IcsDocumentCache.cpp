#include "platform/events/IcsDocumentCache.h"

#include <QFile>
#include <QHash>
#include <QThread>
#include <atomic>
#include <mutex>
#include <sys/stat.h>
#include <thread>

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

Entry parsed(const QString& path, const FileStamp& stamp)
{
    Entry entry;
    entry.stamp = stamp;
    if (stamp.size <= IcsDocument::kMaximumFileSize)
        entry.document = IcsDocument::fromFile(path);
    return entry;
}

Entry* store(const QString& path, Entry entry)
{
    auto& map = entries();
    if (map.size() >= kMaximumEntries && !map.contains(path))
        map.clear();
    return &*map.insert(path, std::move(entry));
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
    return store(path, parsed(path, *stamp));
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

void IcsDocumentCache::prefetch(const QStringList& paths)
{
    const int workers = std::min(QThread::idealThreadCount(), 4);
    if (workers < 2 || paths.size() < 2)
        return; // the files are parsed where they are asked for
    std::atomic<qsizetype> next { 0 };
    const auto work = [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++) {
            const QString& path = paths.at(i);
            const std::optional<FileStamp> stamp = stampOf(path);
            if (!stamp)
                continue;
            {
                std::lock_guard lock(g_mutex);
                const auto it = entries().constFind(path);
                if (it != entries().cend() && it->stamp == *stamp)
                    continue;
            }
            // Parsed without the lock, so that the workers parse side by side.
            Entry entry = parsed(path, *stamp);
            std::lock_guard lock(g_mutex);
            store(path, std::move(entry));
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < workers; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

void IcsDocumentCache::clear()
{
    std::lock_guard lock(g_mutex);
    entries().clear();
}

} // namespace platform
