#include "platform/core/PreferencesSuite.h"

#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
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

// The value as it reads back from the file (qlonglong for every integer, maps for hashes...),
// or invalid when it has no property-list form.
QVariant normalized(const QVariant& value)
{
    const auto copy = PropertyList::parse(PropertyList::serialize(value, PropertyList::Format::Binary));
    return copy ? *copy : QVariant();
}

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
        const QVariant stored = normalized(value);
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
        if (m_pending.isEmpty())
            return true;
        if (!QDir().mkpath(m_folder))
            return false;
        QFile::setPermissions(
            m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        WriteLock lock(m_path + QStringLiteral(".lock"));
        // Another process may have written since we last looked: merge our changes into its file.
        refreshIfChanged();
        if (m_blocked)
            return false;
        // Compared in their stored form: QVariant equality would take 1 and 1.0 (or other values that
        // convert into each other) for the same setting and never write the change of type.
        const QByteArray bytes = PropertyList::serialize(m_values, PropertyList::Format::Xml);
        if (m_signature.exists && bytes == PropertyList::serialize(m_base, PropertyList::Format::Xml)) {
            m_pending.clear();
            return true;
        }
        if (bytes.isEmpty() || !writeAtomically(bytes))
            return false;
        m_base = m_values;
        m_pending.clear();
        ++m_writeCount;
        return true;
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
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            markUnreadable(file.errorString());
            return;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        if (m_loaded && signature == m_signature && bytes == m_bytes) {
            m_racy = wallClockNs() - signature.modifiedNs < racyWindowNs;
            return;
        }
        m_blocked = false;
        const auto parsed = PropertyList::parse(bytes);
        if (!parsed || parsed->typeId() != QMetaType::QVariantMap) {
            setDamagedFileAside();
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

    void setDamagedFileAside()
    {
        const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside = m_path + QStringLiteral(".damaged-") + stamp;
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = m_path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
        if (!QFile::rename(m_path, aside)) {
            // Never write over a file we could neither read nor move.
            markUnreadable(QStringLiteral("it is damaged and could not be moved aside"));
            return;
        }
        Log::warning(
            QStringLiteral("Preferences: the file %1 was damaged; it was kept as %2 and the settings "
                           "start empty")
                .arg(m_path, aside));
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

    bool writeAtomically(const QByteArray& bytes)
    {
        QByteArray templ = QFile::encodeName(m_path) + ".XXXXXX";
        const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        bool ok = ::fchmod(fd, 0600) == 0;
        qsizetype written = 0;
        while (ok && written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ok = false;
            else
                written += n;
        }
        ok = ok && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        ok = ok && ::rename(templ.constData(), QFile::encodeName(m_path).constData()) == 0;
        if (!ok) {
            ::unlink(templ.constData());
            Log::warning(QStringLiteral("Preferences: cannot write %1").arg(m_path));
            return false;
        }
        struct stat st { };
        if (::stat(QFile::encodeName(m_path).constData(), &st) == 0) {
            const FileSignature signature = signatureOf(st);
            m_signature = signature;
            m_bytes = bytes;
            m_racy = wallClockNs() - signature.modifiedNs < racyWindowNs;
        } else {
            m_signature = FileSignature();
            m_loaded = false;
        }
        return true;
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

void PreferencesSuite::resetCache()
{
    std::lock_guard guard(cacheMutex());
    cache().clear();
}

} // namespace platform
