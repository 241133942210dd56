/*
 * Tells a real change of one file from other activity in its folder by comparing device, inode and
 * modification time with the version last seen. The constructor records the starting version, and
 * a later look that finds a different one stores it before emitting the signal. A missing file, or
 * a path that is not a regular file, reports nothing and leaves the stored version alone.
 */
#include "app/core/groupnotices/QXFileCoord.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

QXFileCoord::QXFileCoord(const QString& url, QObject* parent)
    : QObject(parent)
    , m_targetURL(url)
{
    // The version present now is the starting point: only later versions are changes.
    m_hasSeen = readIdentity(m_seen);
}

QXFileCoord::~QXFileCoord() = default;

bool QXFileCoord::readIdentity(Identity& identity) const
{
    if (m_targetURL.isEmpty())
        return false;
    struct stat info { };
    if (::stat(QFile::encodeName(m_targetURL).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    identity.device = quint64(info.st_dev);
    identity.inode = quint64(info.st_ino);
    // Seconds and nanoseconds are joined in 64 bits: 2 s and 5 ns give 2000000005.
    identity.modifiedNanoseconds = qint64(info.st_mtim.tv_sec) * 1000000000LL + qint64(info.st_mtim.tv_nsec);
    return true;
}

void QXFileCoord::presentedItemDidChange()
{
    Identity now;
    if (!readIdentity(now))
        return;
    if (m_hasSeen && now == m_seen)
        return;
    m_seen = now;
    m_hasSeen = true;
    m_lastModificationDate = double(now.modifiedNanoseconds) / 1e9;
    emit fileDidChange(QFileInfo(m_targetURL).fileName());
}

void QXFileCoord::remove()
{
    disconnect(this, &QXFileCoord::fileDidChange, nullptr, nullptr);
    if (!m_targetURL.isEmpty())
        QFile::remove(m_targetURL);
    // With the path empty, readIdentity() fails from here on, so a later look reports nothing.
    m_targetURL.clear();
}
