#include "platform/core/PreferencesSuite.h"

#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RegularFile.h"
#include "platform/core/StandardPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// File systems stamp modification times with a coarse clock (milliseconds, or whole seconds on
// some), so a file rewritten within this window of its last stamp may keep the same stamp.
constexpr qint64 racyWindowNs = 2'000'000'000;

struct FileSignature {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileSignature&) const = default;
};

FileSignature signatureOf(const struct stat& st)
{
    FileSignature signature;
    signature.exists = true;
    signature.device = st.st_dev;
    signature.inode = st.st_ino;
    signature.size = st.st_size;
    signature.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    signature.changedNs = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return signature;
}

qint64 wallClockNs()
{
    struct timespec now { };
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

// Temporary files are the file's name, a dot and the six characters mkostemp() puts in.
bool isTemporaryNameOf(const QString& entry, const QString& fileName)
{
    if (entry.size() != fileName.size() + 7 || !entry.startsWith(fileName)
        || entry.at(fileName.size()) != QLatin1Char('.'))
        return false;
    for (qsizetype i = fileName.size() + 1; i < entry.size(); ++i) {
        const QChar ch = entry.at(i);
        if (!(ch.isDigit() || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
                || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

// A writer that still works on its temporary file holds the write lock, so under the lock every
// temporary file is a leftover; the minute also spares writers that do not take the lock.
constexpr qint64 leftoverAgeNs = 60'000'000'000;

QString fileNameFor(const QString& name)
{
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    safe.remove(QChar(0));
    return safe + QStringLiteral(".plist");
}

// Holds an exclusive advisory lock on a side file while a process merges and writes the suite, so
// two processes writing at the same moment do not drop each other's keys.
class WriteLock {
public:
    explicit WriteLock(const QString& path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) { }
        }
    }
    bool isHeld() const { return m_fd >= 0; }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int m_fd = -1;
};

PreferencesSuite::TroubleHandler& troubleHandler()
{
    static PreferencesSuite::TroubleHandler handler;
    return handler;
}

void reportTrouble(PreferencesSuite::Trouble trouble, const QString& path, const QString& detail)
{
    if (troubleHandler())
        troubleHandler()(trouble, path, detail);
}

class FilePreferencesSuite final : public PreferencesSuite {
public:
    FilePreferencesSuite(const QString& name, const QString& folder)
        : m_name(name)
        , m_folder(folder)
        , m_path(folder + QLatin1Char('/') + fileNameFor(name))
    {
    }

    QString name() const override { return m_name; }
    QString filePath() const override { return m_path; }

    QVariant value(const QString& key) override
    {
        std::lock_guard guard(m_mutex);
        refreshIfChanged();
        return m_values.value(key);
    }

    bool contains(const QString& key) override
    {
        std::lock_guard guard(m_mutex);
        refreshIfChanged();
        return m_values.contains(key);
    }

    QVariantMap dictionaryRepresentation() override
    {
        std::lock_guard guard(m_mutex);
        refreshIfChanged();
        return m_values;
    }

    void setValue(const QString& key, const QVariant& value) override
    {
        if (!value.isValid()) {
            remove(key);
            return;
        }
        const QVariant stored = PropertyList::normalized(value);
        if (!stored.isValid()) {
            Log::warning(QStringLiteral("Preferences: the value for \"%1\" cannot be stored (type %2)")
                             .arg(key, QString::fromLatin1(value.typeName())));
            return;
        }
        std::lock_guard guard(m_mutex);
        refreshIfChanged();
        m_pending.insert(key, stored);
        m_values.insert(key, stored);
    }

    void remove(const QString& key) override
    {
        std::lock_guard guard(m_mutex);
        refreshIfChanged();
        m_pending.insert(key, QVariant());
        m_values.remove(key);
    }

    bool synchronize() override
    {
        std::lock_guard guard(m_mutex);
        if (m_deferDepth > 0)
            return true;
        return writePending();
    }

    void fileDidChange() override
    {
        std::lock_guard guard(m_mutex);
        refreshIfChanged();
        if (m_deferDepth == 0 && !m_pending.isEmpty())
            writePending();
    }

    void beginDeferringWrites() override
    {
        std::lock_guard guard(m_mutex);
        ++m_deferDepth;
    }

    bool endDeferringWrites() override
    {
        std::lock_guard guard(m_mutex);
        if (m_deferDepth > 0 && --m_deferDepth > 0)
            return true;
        return writePending();
    }

    bool savingFailed() const override
    {
        std::lock_guard guard(m_mutex);
        return m_savingFailed;
    }

    QString savingFailureReason() const override
    {
        std::lock_guard guard(m_mutex);
        return m_failureReason;
    }

    QString copyFileAside(const QString& label) override
    {
        std::lock_guard guard(m_mutex);
        refreshIfChanged();
        if (m_blocked || !m_signature.exists || m_base.isEmpty())
            return {};
        const QString aside = unusedSidePath(label);
        // The bytes as read, so the copy is the file exactly as the user had it.
        QFile copy(aside);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) || copy.write(m_bytes) != m_bytes.size()
            || !copy.flush()) {
            Log::warning(QStringLiteral("Preferences: cannot keep a copy of %1 as %2 (%3)")
                             .arg(m_path, aside, copy.errorString()));
            copy.remove();
            return {};
        }
        copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return aside;
    }

    int writeCount() const override
    {
        std::lock_guard guard(m_mutex);
        return m_writeCount;
    }

private:
    // Looks at the file's identity, size and stamps; reads it again only when they changed, or
    // when they are too recent to tell a rewrite apart.
    void refreshIfChanged()
    {
        if (!m_opened) {
            m_opened = true;
            removeLeftoverTemporaryFiles();
        }
        struct stat st { };
        const QByteArray path = QFile::encodeName(m_path);
        if (::stat(path.constData(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) {
                markUnreadable(QString::fromLocal8Bit(strerror(errno)));
                return;
            }
            if (m_loaded && !m_signature.exists)
                return;
            m_blocked = false;
            adoptBase(QVariantMap(), FileSignature(), QByteArray());
            return;
        }
        const FileSignature signature = signatureOf(st);
        if (m_loaded && signature == m_signature && !m_racy)
            return;
        const RegularFile::Read read = RegularFile::read(path, kMaximumFileSize);
        if (read.tooLarge) {
            // Its settings are kept in the copy; reading it at every change would stall the program.
            m_blocked = false;
            setDamagedFileAside(read.failure);
            return;
        }
        if (!read.failure.isEmpty()) {
            markUnreadable(read.failure);
            return;
        }
        const QByteArray& bytes = read.bytes;
        if (m_loaded && signature == m_signature && bytes == m_bytes) {
            m_racy = wallClockNs() - signature.modifiedNs < racyWindowNs;
            return;
        }
        m_blocked = false;
        const auto parsed = PropertyList::parse(bytes);
        if (!parsed || parsed->typeId() != QMetaType::QVariantMap) {
            setDamagedFileAside(QStringLiteral("it is not a property list of settings"));
            return;
        }
        adoptBase(parsed->toMap(), signature, bytes);
    }

    void adoptBase(const QVariantMap& base, const FileSignature& signature, const QByteArray& bytes)
    {
        m_base = base;
        m_signature = signature;
        m_bytes = bytes;
        m_racy = signature.exists && wallClockNs() - signature.modifiedNs < racyWindowNs;
        m_loaded = true;
        m_values = base;
        for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it) {
            if (it.value().isValid())
                m_values.insert(it.key(), it.value());
            else
                m_values.remove(it.key());
        }
    }

    QString unusedSidePath(const QString& label) const
    {
        const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QString base = m_path + QLatin1Char('.') + label + QLatin1Char('-') + stamp;
        QString aside = base;
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = base + QLatin1Char('-') + QString::number(n);
        return aside;
    }

    void setDamagedFileAside(const QString& reason)
    {
        const QString aside = unusedSidePath(QStringLiteral("damaged"));
        if (!QFile::rename(m_path, aside)) {
            // Never write over a file we could neither read nor move.
            markUnreadable(QStringLiteral("%1, and it could not be moved aside").arg(reason));
            return;
        }
        Log::warning(QStringLiteral("Preferences: the file %1 was damaged (%2); it was kept as %3 and "
                                    "the settings start from what this program holds")
                         .arg(m_path, reason, aside));
        reportTrouble(Trouble::DamagedFileKeptAside, aside, reason);
        // What this process already holds is kept and will be written again at the next change.
        if (m_loaded) {
            for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
                m_pending.insert(it.key(), it.value());
        }
        adoptBase(QVariantMap(), FileSignature(), QByteArray());
    }

    void markUnreadable(const QString& reason)
    {
        if (!m_blocked)
            Log::warning(
                QStringLiteral("Preferences: cannot read %1 (%2); it is left untouched").arg(m_path, reason));
        m_blocked = true;
        m_loaded = true;
    }

    bool writePending()
    {
        if (m_pending.isEmpty())
            return true;
        if (!ensureFolder())
            return false;
        WriteLock lock(m_path + QStringLiteral(".lock"));
        // Another process may have written since we last looked: merge our changes into its file.
        refreshIfChanged();
        if (m_blocked)
            return saveFailed(QStringLiteral("the file can be neither read nor replaced safely"));
        // Compared in their stored form: QVariant equality would take 1 and 1.0 (or other values that
        // convert into each other) for the same setting and never write the change of type.
        const QByteArray bytes = PropertyList::serialize(m_values, PropertyList::Format::Xml);
        if (bytes.isEmpty())
            return saveFailed(QStringLiteral("a value has no property-list form"));
        if (bytes.size() > kMaximumFileSize) {
            // The next start would take such a file for damaged: the file keeps what it holds.
            m_values = m_base;
            m_pending.clear();
            return saveFailed(QStringLiteral("the settings would take more than %1 bytes; the changes were "
                                             "not kept")
                                  .arg(kMaximumFileSize),
                Trouble::TooLarge);
        }
        if (m_signature.exists && bytes == m_bytes) {
            m_pending.clear();
            return saveSucceeded();
        }
        if (!writeAtomically(bytes))
            return false;
        m_base = m_values;
        m_pending.clear();
        ++m_writeCount;
        return saveSucceeded();
    }

    bool saveFailed(const QString& reason, Trouble trouble = Trouble::CannotSave)
    {
        // Once per cause: a failure that repeats at every change would flood the log.
        if (!m_savingFailed || reason != m_failureReason) {
            if (trouble == Trouble::TooLarge)
                Log::warning(QStringLiteral("Preferences: cannot save %1 (%2)").arg(m_path, reason));
            else
                Log::warning(QStringLiteral("Preferences: cannot save %1 (%2); the changes are kept in "
                                            "memory and saving is tried again at the next change")
                                 .arg(m_path, reason));
            reportTrouble(trouble, trouble == Trouble::TooLarge ? m_path : m_folder, reason);
        }
        m_savingFailed = true;
        m_failureReason = reason;
        return false;
    }

    bool saveSucceeded()
    {
        if (m_savingFailed)
            Log::info(QStringLiteral("Preferences: %1 is saved again").arg(m_path));
        m_savingFailed = false;
        m_failureReason.clear();
        return true;
    }

    // Creates the folder when it is missing, private to the user; a folder that exists keeps the
    // mode the user gave it, and one the user made read-only is not written into.
    bool ensureFolder()
    {
        const QByteArray folder = QFile::encodeName(m_folder);
        struct stat st { };
        if (::stat(folder.constData(), &st) != 0) {
            const QFileInfo info(m_folder);
            if (!QDir().mkpath(info.absolutePath()))
                return saveFailed(QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
            if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
                return saveFailed(QStringLiteral("cannot create the folder: %1").arg(errnoText(errno)));
            return true;
        }
        if (!S_ISDIR(st.st_mode))
            return saveFailed(QStringLiteral("%1 is not a folder").arg(m_folder));
        if (!(st.st_mode & S_IWUSR))
            return saveFailed(QStringLiteral("the folder is read-only"));
        return true;
    }

    bool writeAtomically(const QByteArray& bytes)
    {
        const QByteArray target = QFile::encodeName(m_path);
        // A file the user made read-only stays as it is; one that exists keeps its mode.
        mode_t mode = 0600;
        struct stat existing { };
        if (::stat(target.constData(), &existing) == 0) {
            if (!(existing.st_mode & S_IWUSR))
                return saveFailed(QStringLiteral("the file is read-only"));
            mode = existing.st_mode & 07777;
        }
        // A full disk (or quota) is told as such: the folder itself is fine.
        const auto troubleOf = [](int error) {
            return error == ENOSPC || error == EDQUOT ? Trouble::DiskFull : Trouble::CannotSave;
        };
        QByteArray templ = target + ".XXXXXX";
        const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            return saveFailed(
                QStringLiteral("cannot create a temporary file: %1").arg(errnoText(error)), troubleOf(error));
        }
        QString failure;
        int failureErrno = 0;
        const auto fail = [&](const char* what, int error) {
            failure = QStringLiteral("%1: %2").arg(QLatin1String(what), errnoText(error));
            failureErrno = error;
        };
        if (::fchmod(fd, mode) != 0)
            fail("cannot set the mode", errno);
        qsizetype written = 0;
        while (failure.isEmpty() && written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail("cannot write", n < 0 ? errno : ENOSPC);
            else
                written += n;
        }
        if (failure.isEmpty() && ::fsync(fd) != 0)
            fail("cannot flush", errno);
        if (::close(fd) != 0 && failure.isEmpty())
            fail("cannot close", errno);
        if (failure.isEmpty() && ::rename(templ.constData(), target.constData()) != 0)
            fail("cannot replace the file", errno);
        if (!failure.isEmpty()) {
            ::unlink(templ.constData());
            return saveFailed(failure, troubleOf(failureErrno));
        }
        // The rename lives in the folder: without this a crash can bring back the old file or none.
        const int folderFd
            = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd >= 0) {
            ::fsync(folderFd);
            ::close(folderFd);
        }
        struct stat st { };
        if (::stat(target.constData(), &st) == 0) {
            m_signature = signatureOf(st);
            m_bytes = bytes;
            // Written by this process: while inode, size and stamps stay, the file holds these bytes.
            m_racy = false;
        } else {
            m_signature = FileSignature();
            m_loaded = false;
        }
        return true;
    }

    // Removes what writers killed during a save left behind. Runs once, when the suite is first
    // read; only files older than a minute, and only under the write lock.
    void removeLeftoverTemporaryFiles()
    {
        const QString fileName = QFileInfo(m_path).fileName();
        const QDir folder(m_folder);
        QStringList candidates;
        for (const QString& entry :
            folder.entryList({ fileName + QStringLiteral(".*") }, QDir::Files | QDir::Hidden)) {
            if (isTemporaryNameOf(entry, fileName))
                candidates.append(entry);
        }
        struct stat folderStat { };
        // A folder the user made read-only is left exactly as it is.
        if (candidates.isEmpty() || ::stat(QFile::encodeName(m_folder).constData(), &folderStat) != 0
            || !(folderStat.st_mode & S_IWUSR))
            return;
        WriteLock lock(m_path + QStringLiteral(".lock"));
        if (!lock.isHeld())
            return;
        int removed = 0;
        for (const QString& entry : candidates) {
            const QByteArray path = QFile::encodeName(folder.filePath(entry));
            struct stat st { };
            if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            const qint64 modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
            if (wallClockNs() - modifiedNs < leftoverAgeNs)
                continue;
            if (::unlink(path.constData()) == 0)
                ++removed;
        }
        if (removed > 0)
            Log::info(
                QStringLiteral("Preferences: removed %1 temporary file(s) left by an interrupted save of %2")
                    .arg(removed)
                    .arg(m_path));
    }

    mutable std::mutex m_mutex;
    const QString m_name;
    const QString m_folder;
    const QString m_path;
    QVariantMap m_base; // the file's contents as last read or written
    QVariantMap m_values; // m_base with the pending changes applied
    QVariantMap m_pending; // changes not yet written; an invalid value is a removal
    FileSignature m_signature;
    QByteArray m_bytes;
    bool m_loaded = false;
    bool m_racy = false;
    bool m_blocked = false; // the file can be neither read nor replaced safely
    bool m_opened = false; // leftovers of interrupted saves were looked for
    bool m_savingFailed = false;
    QString m_failureReason;
    int m_deferDepth = 0;
    int m_writeCount = 0;
};

std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, std::shared_ptr<PreferencesSuite>>& cache()
{
    static QHash<QString, std::shared_ptr<PreferencesSuite>> suites;
    return suites;
}

} // namespace

std::shared_ptr<PreferencesSuite> PreferencesSuite::suite(const QString& name)
{
    std::lock_guard guard(cacheMutex());
    auto& suites = cache();
    auto it = suites.find(name);
    if (it != suites.end())
        return it.value();
    auto created = std::make_shared<FilePreferencesSuite>(name, StandardPaths::configFolder());
    suites.insert(name, created);
    return created;
}

void PreferencesSuite::setTroubleHandler(TroubleHandler handler)
{
    troubleHandler() = std::move(handler);
}

void PreferencesSuite::resetCache()
{
    std::lock_guard guard(cacheMutex());
    cache().clear();
}

} // namespace platform
