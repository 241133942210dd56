#include "app/core/settings/RBPrefBackupRestoreModel.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXZipUnzip.h"
#include "app/core/support/ZVKey.h"
#include "app/core/texts/QXMessagesObject.h"

#include <QFile>
#include <QSaveFile>
#include <QSysInfo>

using zv::key;

void RBPrefBackupRestoreModel::loadPreferences()
{
    whileLoading([this] {
        const qint64 stored = integerForKey(key(backupTypeKey));
        setBackupType(stored == Dropbox ? Local : stored);
        setICloudSync(integerForKey(key(iCloudSyncKey)));
    });
}

void RBPrefBackupRestoreModel::setBackupType(qint64 value)
{
    store(m_backupType, value, &RBPrefBackupRestoreModel::backupTypeChanged, backupTypeKey);
}

void RBPrefBackupRestoreModel::setICloudSync(qint64 value)
{
    store(m_iCloudSync, value, &RBPrefBackupRestoreModel::iCloudSyncChanged, iCloudSyncKey);
}

QString RBPrefBackupRestoreModel::deviceNameUnixFriendly()
{
    return deviceNameUnixFriendlyForHostName(QSysInfo::machineHostName());
}

QString RBPrefBackupRestoreModel::deviceNameUnixFriendlyForHostName(const QString& hostName)
{
    QString name = hostName;
    for (const QChar c : QStringLiteral("/\\?%*|\"<>"))
        name.remove(c);
    return QStringLiteral("Zonavia(%1) backup.%2")
        .arg(name, QString::fromLatin1(QXPreferencesDB::backupFileType));
}

bool RBPrefBackupRestoreModel::copyFileAtomically(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(in.readAll()) < 0 || in.error() != QFile::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString RBPrefBackupRestoreModel::backupPreferencesToFile(const QString& destination)
{
    QXZipUnzip::clearCache();
    const QString archive
        = QXZipUnzip::createBackupFileFromDico(QXPreferencesDB::sharedInstance().backupedPreferences());
    const bool written = !archive.isNull() && copyFileAtomically(archive, destination);
    QXZipUnzip::clearCache();
    if (!written)
        return QXMessagesObject::QXLocalizeString(QStringLiteral("The backup could not be saved."));
    return {};
}

QString RBPrefBackupRestoreModel::validationFailureForBackup(const QVariantMap& dictionary)
{
    const QString notABackup
        = QXMessagesObject::QXLocalizeString(QStringLiteral("This file is not a Zonavia settings backup."));
    bool knownKey = false;
    for (const QString& name : QXPreferencesDB::keysToBackup())
        knownKey = knownKey || dictionary.contains(name);
    if (!knownKey)
        return notABackup;
    // The clocks are merged as a whole, so damaged clocks must not replace good ones.
    const QVariant clocks = dictionary.value(key(QXPreferencesDB::worldClocksKey));
    if (clocks.isValid()) {
        if (clocks.typeId() != QMetaType::QVariantMap)
            return notABackup;
        for (const QVariant& record : clocks.toMap()) {
            if (record.typeId() != QMetaType::QVariantMap)
                return notABackup;
        }
    }
    const QVariant order = dictionary.value(key(QXPreferencesDB::worldClocksOrderingKey));
    if (order.isValid()) {
        if (order.typeId() != QMetaType::QVariantList)
            return notABackup;
        for (const QVariant& id : order.toList()) {
            if (id.typeId() != QMetaType::QString)
                return notABackup;
        }
    }
    return {};
}

QString RBPrefBackupRestoreModel::restorePreferencesFromFile(const QString& path)
{
    QXZipUnzip::clearCache();
    const QVariantMap dictionary = QXZipUnzip::restoreBackupToDicoAtPath(path);
    const QString failure = validationFailureForBackup(dictionary);
    if (!failure.isNull())
        return failure;
    QXPreferencesDB::sharedInstance().restorePreferencesWithDictionary(dictionary);
    return {};
}
