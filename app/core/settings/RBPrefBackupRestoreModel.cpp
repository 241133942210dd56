/*
 * Saves the settings as a zip archive with a single property list inside, and restores them from
 * such a file. A backup serializes and packs the settings in memory, then writes the result in one
 * atomic step. A restore reads the file, checks its contents and its size after merging, and only
 * then changes the settings store, so a refused file leaves the settings as they were. Both report
 * by text: a null string means success, anything else is a localized message for the user.
 */
#include "app/core/settings/RBPrefBackupRestoreModel.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXZipUnzip.h"
#include "app/core/support/ZVKey.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/support/ZVSettingsKeys.h"
#include "app/core/texts/QXMessagesObject.h"

#include "platform/core/PropertyList.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Zip.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <cstring>

using zv::key;

void RBPrefBackupRestoreModel::loadPreferences()
{
    whileLoading([this] {
        const qint64 stored = integerForKey(key(backupTypeKey));
        // A stored Dropbox choice is read as Local. The replacement happens only here;
        // setBackupType() takes whatever value it is given.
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

// Takes the host name as a parameter, so the result depends on nothing but its input. A host
// called lab/"one"* is reduced to labone, which goes between the parentheses of the file name.
QString RBPrefBackupRestoreModel::deviceNameUnixFriendlyForHostName(const QString& hostName)
{
    QString name = hostName;
    // These characters are dropped, not replaced, because they separate paths or are refused in
    // file names on common systems. Spaces and dots stay.
    for (const QChar c : QStringLiteral("/\\?%*|\"<>"))
        name.remove(c);
    return QStringLiteral("Zonavia(%1) backup.%2")
        .arg(name, QString::fromLatin1(QXPreferencesDB::backupFileType));
}

// Reads the whole source into memory, up to the archive size limit. If the read fails, the write
// is never tried and the destination stays untouched.
bool RBPrefBackupRestoreModel::copyFileAtomically(const QString& source, const QString& destination)
{
    const platform::RegularFile::Read file = platform::RegularFile::read(source, QXZipUnzip::kMaximumFileSize);
    return file.ok() && platform::RegularFile::writeAtomically(destination, file.bytes) == 0;
}

// Turns a system error number into a text for the user. The caller handles 0 first, because here
// even 0 would give a failure message.
QString RBPrefBackupRestoreModel::backupFailureForError(int error, const QString& destination)
{
    const QString notSaved = QXMessagesObject::QXLocalizeString(QStringLiteral("The backup could not be saved."));
    // The folder is the parent of the destination: for /data/x/file it is /data/x. Most cases are
    // about that folder, not about the file.
    const QString folder = QDir::toNativeSeparators(QFileInfo(destination).absolutePath());
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("The disk is full.")) + QLatin1Char(' ') + notSaved;
    case EACCES:
    case EPERM:
    case EROFS:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("The folder %1 cannot be written to.")).arg(folder)
            + QLatin1Char(' ') + notSaved;
    case ENOENT:
    case ENOTDIR:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("The folder %1 does not exist.")).arg(folder)
            + QLatin1Char(' ') + notSaved;
    // Here the destination itself is the folder, so the message names its full path.
    case EISDIR:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("%1 is a folder.")).arg(QDir::toNativeSeparators(destination))
            + QLatin1Char(' ') + notSaved;
    default:
        // Other errors get the system's own description, which strerror() gives in the local 8-bit
        // encoding.
        return notSaved + QLatin1Char(' ') + QString::fromLocal8Bit(strerror(error));
    }
}

QString RBPrefBackupRestoreModel::backupPreferencesToFile(const QString& destination)
{
    QXZipUnzip::clearCache();
    // The archive goes straight to its place: a temporary copy first would fail on a full disk
    // for a reason the user cannot see.
    const QByteArray plist = platform::PropertyList::serialize(
        QXPreferencesDB::sharedInstance().backupedPreferences(), platform::PropertyList::Format::Xml);
    // An empty property list skips the packing, so a failure in either step ends in the single
    // check for an empty archive below, before the destination is touched.
    const QByteArray archive = plist.isEmpty()
        ? QByteArray()
        : platform::Zip::archiveWithSingleEntry(QString::fromLatin1(QXZipUnzip::entryName), plist);
    QXZipUnzip::clearCache();
    if (archive.isEmpty())
        return QXMessagesObject::QXLocalizeString(QStringLiteral("The backup could not be saved."));
    // The write returns 0 or an error number that backupFailureForError() can explain.
    const int error = platform::RegularFile::writeAtomically(destination, archive);
    return error == 0 ? QString() : backupFailureForError(error, destination);
}

// Checks one clock record. Absent values pass the type checks, but a clock on Earth still needs a
// known time zone.
bool RBPrefBackupRestoreModel::isReadableClock(const QVariantMap& record)
{
    using R = WorldClockRecord;
    // The reader takes a number, a yes or no, or the number a text begins with (the program
    // itself stores coordinates as text and an unset override as an empty one).
    const auto isNumber = [](const QVariant& value) {
        // Text is accepted by type alone and not parsed, which lets the empty text of an unset
        // override through. Yes or no is accepted because this list also covers flags; coordinates
        // rule it out separately.
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
        case QMetaType::QString:
            return true;
        default:
            return false;
        }
    };
    // Each value the clock reader takes, where it is present, of the type it takes.
    for (const char* name : { R::cityKey, R::cityAliasKey, R::countryCodeKey, R::timeZoneKey, R::weeklyDaysOffKey,
             R::notesKey }) {
        const QVariant value = record.value(QString::fromLatin1(name));
        if (value.isValid() && value.typeId() != QMetaType::QString)
            return false;
    }
    for (const char* name : { R::latitudeKey, R::longitudeKey, R::refKey, R::isTimeZoneDynamicKey, R::isOnMarsKey,
             R::showInMenuBarKey, R::showDaysOffKey, R::timeFormatOverwriteKey, R::customTimeFormatKey }) {
        const QVariant value = record.value(QString::fromLatin1(name));
        if (value.isValid() && !isNumber(value))
            return false;
    }
    // A coordinate is a number, never a yes or no.
    for (const char* name : { R::latitudeKey, R::longitudeKey })
        if (record.value(QString::fromLatin1(name)).typeId() == QMetaType::Bool)
            return false;
    // Holidays and working hours must be maps; what is inside them is not examined here.
    for (const char* name : { R::customHolidaysKey, R::workingHoursKey }) {
        const QVariant value = record.value(QString::fromLatin1(name));
        if (value.isValid() && value.typeId() != QMetaType::QVariantMap)
            return false;
    }
    // A clock on Earth shows a zone the system knows; a clock on Mars keeps its own time.
    if (R::boolValue(record, R::isOnMarsKey))
        return true;
    // An absent zone reads as empty and is refused like an unknown one: Europe/Paris passes where
    // the system knows it, Europe/Nowhere does not.
    const QString zone = R::stringValue(record, R::timeZoneKey);
    return !zone.isEmpty() && QXDateCalendarTimeZone::timezoneWithName(zone).has_value();
}

// Returns a null string if the dictionary may be merged, otherwise the message to show. It changes
// nothing, so it can be called before any decision to restore.
QString RBPrefBackupRestoreModel::validationFailureForBackup(const QVariantMap& dictionary)
{
    const QString notABackup
        = QXMessagesObject::QXLocalizeString(QStringLiteral("This file is not a Zonavia settings backup."));
    // One known key is enough, so a backup with only some of the settings is accepted. An empty
    // dictionary has none and is refused.
    bool knownKey = false;
    for (const QString& name : QXPreferencesDB::keysToBackup())
        knownKey = knownKey || dictionary.contains(name);
    if (!knownKey)
        return notABackup;
    // The clocks are merged as a whole, so damaged clocks must not replace good ones.
    const QVariant clocks = dictionary.value(key(QXPreferencesDB::worldClocksKey));
    // Clocks may be absent, which leaves the present ones alone; if they are there, they have to
    // pass every check below.
    if (clocks.isValid()) {
        if (clocks.typeId() != QMetaType::QVariantMap)
            return notABackup;
        const QVariantMap records = clocks.toMap();
        // The shape of all records is checked before the content of any. If the first clock is
        // unreadable and the second is plain text, the answer is that the file is not a backup,
        // not that its clocks are unreadable.
        for (const QVariant& record : records) {
            if (record.typeId() != QMetaType::QVariantMap)
                return notABackup;
        }
        for (const QVariant& record : records) {
            if (!isReadableClock(record.toMap()))
                return QXMessagesObject::QXLocalizeString(
                    QStringLiteral("This backup holds world clocks that Zonavia cannot read. Nothing was restored."));
        }
        // Both loops pass an empty map, so it has to be refused here.
        if (records.isEmpty())
            return QXMessagesObject::QXLocalizeString(
                QStringLiteral("This backup holds no world clock. Nothing was restored."));
        // The limit itself is allowed; only a larger number is refused.
        if (records.size() > kMaximumRestoredClocks)
            return QXMessagesObject::QXLocalizeString(
                QStringLiteral("This backup holds %1 world clocks; Zonavia restores at most %2. Nothing was restored."))
                .arg(records.size())
                .arg(kMaximumRestoredClocks);
    }
    const QVariant order = dictionary.value(key(QXPreferencesDB::worldClocksOrderingKey));
    if (order.isValid()) {
        // The order has to be a list of text ids. An empty list passes, as the loop below finds
        // nothing to refuse.
        if (order.typeId() != QMetaType::QVariantList)
            return notABackup;
        // An order merged without its clocks would leave no clock.
        if (!clocks.isValid())
            return QXMessagesObject::QXLocalizeString(
                QStringLiteral("This backup holds no world clock. Nothing was restored."));
        for (const QVariant& id : order.toList()) {
            if (id.typeId() != QMetaType::QString)
                return notABackup;
        }
    }
    return {};
}

QString RBPrefBackupRestoreModel::restorePreferencesFromFile(const QString& path)
{
    // Made up front because two checks use it: the reader's own limit and the size after merging.
    const QString tooLarge = QXMessagesObject::QXLocalizeString(
        QStringLiteral("These settings are too large for Zonavia to keep. Nothing was restored."));
    QXZipUnzip::clearCache();
    QXZipUnzip::ReadFailure readFailure = QXZipUnzip::ReadFailure::None;
    QString reason;
    // Fills both the kind of failure and a reason; the reason is used only for the Unreadable
    // message.
    const QVariantMap dictionary = QXZipUnzip::restoreBackupToDicoAtPath(path, &readFailure, &reason);
    switch (readFailure) {
    case QXZipUnzip::ReadFailure::None:
    // Not an early return: the result goes on to validationFailureForBackup(), which holds the
    // text for a file that is no settings backup.
    case QXZipUnzip::ReadFailure::NotABackup:
        break;
    case QXZipUnzip::ReadFailure::NotAFile:
        return QXMessagesObject::QXLocalizeString(
            QStringLiteral("This is not a file: Zonavia restores only from a settings backup file."));
    case QXZipUnzip::ReadFailure::TooLarge:
        return QXMessagesObject::QXLocalizeString(
            QStringLiteral("This file is too large to be a Zonavia settings backup."));
    case QXZipUnzip::ReadFailure::SettingsTooLarge:
        return tooLarge;
    case QXZipUnzip::ReadFailure::Unreadable:
        return QXMessagesObject::QXLocalizeString(QStringLiteral("The file could not be read: %1")).arg(reason);
    }
    const QString failure = validationFailureForBackup(dictionary);
    // Tests for null, not empty, because success is returned as a null string; a message
    // translated to an empty text would still count as a failure.
    if (!failure.isNull())
        return failure;
    QXPreferencesDB& store = QXPreferencesDB::sharedInstance();
    // The size is judged on the merged settings, not on the backup alone, since a small backup can
    // push large existing settings over the limit.
    if (!store.fitsInSettingsFileAfterMerge(dictionary))
        return tooLarge;
    // The first change to the settings. Each return above leaves them untouched, as the messages
    // promise, so new checks belong before this line.
    store.restorePreferencesWithDictionary(dictionary);
    // The hour cycle a restored backup brings is the user's choice, as one made in the Time
    // Format pane: later launches keep it whatever the desktop's locale.
    if (dictionary.contains(QString::fromLatin1(ZVSettingsKeys::clockTimeAndDateOptionsTime)))
        store.localUpdateIntegerForkey(0, QString::fromLatin1(ZVSettingsKeys::hourCycleFollowsLocale));
    return {};
}
