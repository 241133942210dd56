#include "platform/events/IcsDocumentCache.h"

#include "platform/events/IcsDigest.h"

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
    qint64 cost = 0; // what keeping it takes, in bytes, roughly
};

// The documents kept are bounded by the memory they take, not by their number: a synced folder
// of tens of thousands of one-event files is read once, like a few large calendars. A parsed
// event takes about twice the bytes of its text, and each kept file a kilobyte beside.
constexpr qint64 kCostPerFile = 1024;

std::mutex g_mutex;
QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> map;
    return map;
}
qint64 g_cost = 0;
qint64 g_maximumCost = IcsDocumentCache::kMaximumCost;
size_t g_quarter = 0; // the quarter let go when room is needed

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
    entry.cost = kCostPerFile + 2 * path.size() + (entry.document ? 2 * stamp.size : 0);
    return entry;
}

void remove(const QString& path)
{
    auto& map = entries();
    const auto it = map.find(path);
    if (it == map.end())
        return;
    g_cost -= it->cost;
    map.erase(it);
}

// Makes room for `cost` more by letting go of a quarter of the files, picked by their names'
// hashes: the same quarter each time until none of it is kept. Not the files used least lately:
// the service reads every file of a store on each query, in the same order, and would let go of
// just the ones it reads next. So a store larger than the bound keeps three quarters of its files
// from one query to the next, and only the rest is read again.
void makeRoom(qint64 cost)
{
    auto& map = entries();
    while (g_cost + cost > g_maximumCost && !map.isEmpty()) {
        bool letGo = false;
        for (auto it = map.begin(); it != map.end();) {
            if (qHash(it.key()) % 4 == g_quarter) {
                g_cost -= it->cost;
                it = map.erase(it);
                letGo = true;
            } else {
                ++it;
            }
        }
        if (!letGo)
            g_quarter = (g_quarter + 1) % 4;
    }
}

void store(const QString& path, Entry entry)
{
    remove(path);
    makeRoom(entry.cost);
    g_cost += entry.cost;
    entries().insert(path, std::move(entry));
}

// A file as it is now: looked at once, and parsed again (without the lock, so that several
// threads parse side by side) when it changed since it was last read.
IcsDocumentCache::File currentFile(const QString& path)
{
    const auto fileOf = [](const Entry& entry) {
        if (entry.stamp.size > IcsDocument::kMaximumFileSize)
            return IcsDocumentCache::File { IcsDocumentCache::Result::TooLarge, nullptr };
        return IcsDocumentCache::File { entry.document ? IcsDocumentCache::Result::Ok
                                                       : IcsDocumentCache::Result::Unreadable,
            entry.document };
    };
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) {
        std::lock_guard lock(g_mutex);
        remove(path);
        return {};
    }
    {
        std::lock_guard lock(g_mutex);
        const auto it = entries().constFind(path);
        if (it != entries().cend() && it->stamp == *stamp)
            return fileOf(*it);
    }
    Entry entry = parsed(path, *stamp);
    const IcsDocumentCache::File file = fileOf(entry);
    std::lock_guard lock(g_mutex);
    store(path, std::move(entry));
    return file;
}

} // namespace

std::shared_ptr<const IcsDocument> IcsDocumentCache::document(const QString& path)
{
    return currentFile(path).document;
}

IcsDocumentCache::Result IcsDocumentCache::appendOccurrences(
    const QString& path, Date from, Date to, std::vector<EventOccurrence>& out, int maximumOccurrences)
{
    return appendOccurrences(currentFile(path), from, to, out, maximumOccurrences);
}

IcsDocumentCache::Result IcsDocumentCache::appendOccurrences(const File& file, Date from, Date to,
    std::vector<EventOccurrence>& out, int maximumOccurrences, int timeLimitMs, bool* gaveUpRule)
{
    if (file.result != Result::Ok || !file.document)
        return file.result == Result::Ok ? Result::Unreadable : file.result;
    ics::Expansion expansion;
    const bool answered = file.document->appendOccurrences(from, to, out, maximumOccurrences, timeLimitMs, &expansion);
    if (gaveUpRule)
        *gaveUpRule = expansion.gaveUpRule;
    if (!answered)
        return Result::TooManyOccurrences;
    return expansion.outOfTime ? Result::OutOfTime : Result::Ok;
}

std::vector<IcsDocumentCache::File> IcsDocumentCache::files(const QStringList& paths)
{
    std::vector<File> result(size_t(paths.size()));
    std::atomic<qsizetype> next { 0 };
    const auto work = [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++)
            result[size_t(i)] = currentFile(paths.at(i));
    };
    const int workers = paths.size() < 2 ? 1 : std::min(QThread::idealThreadCount(), 4);
    std::vector<std::thread> helpers;
    for (int i = 1; i < workers; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return result;
}

void IcsDocumentCache::clear()
{
    std::lock_guard lock(g_mutex);
    entries().clear();
    g_cost = 0;
}

void IcsDocumentCache::setMaximumCost(qint64 bytes)
{
    std::lock_guard lock(g_mutex);
    g_maximumCost = bytes;
    makeRoom(0);
}

} // namespace platform
