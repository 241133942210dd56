/*
 * Turns a settings dictionary into a zip archive with one entry, and back. Writing goes from map
 * to XML property list to archive in the temporary folder; reading takes the whole file into
 * memory, picks out the entry and parses it. Both directions empty the temporary folder, so a path
 * answered by a write lasts only until the next write or restore and must be copied elsewhere
 * before that.
 */
#include "app/core/settings/QXZipUnzip.h"

#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RegularFile.h"
#include "platform/core/StandardPaths.h"
#include "platform/core/Zip.h"

#include <QDir>

QString QXZipUnzip::createBackupFileFromDico(const std::optional<QVariantMap>& dictionary)
{
    // Only a missing dictionary stops here, before the folder is cleared; an empty map goes on to
    // be serialized.
    if (!dictionary)
        return {};
    clearCache();
    const QByteArray plist
        = platform::PropertyList::serialize(*dictionary, platform::PropertyList::Format::Xml);
    if (plist.isEmpty()) {
        platform::Log::warning(
            QStringLiteral("Settings backup not written: a value has no property-list form"));
        return {};
    }
    const QString path
        = QDir(platform::StandardPaths::temporaryFolder()).filePath(QString::fromLatin1(archiveName));
    if (!platform::Zip::writeSingleEntry(path, QString::fromLatin1(entryName), plist)) {
        platform::Log::warning(
            QStringLiteral("Settings backup not written: the archive could not be created"));
        return {};
    }
    return path;
}

QVariantMap QXZipUnzip::restoreBackupToDicoAtPath(const QString& path, ReadFailure* failure, QString* reason)
{
    QVariantMap result;
    // This answer stands when the file could be read but the entry is absent, does not parse, or
    // has a root that is not a dictionary.
    ReadFailure why = ReadFailure::NotABackup;
    // Read whole first, without blocking: a FIFO or device chosen in the dialog must not hang us.
    const platform::RegularFile::Read file = platform::RegularFile::read(path, kMaximumFileSize);
    if (file.notRegular)
        why = ReadFailure::NotAFile;
    else if (file.tooLarge)
        why = ReadFailure::TooLarge;
    else if (!file.ok())
        why = ReadFailure::Unreadable;
    else if (const auto entry = platform::Zip::readEntryFromData(file.bytes, QString::fromLatin1(entryName))) {
        if (entry->size() > platform::PropertyList::kMaximumSize)
            why = ReadFailure::SettingsTooLarge;
        const auto value = platform::PropertyList::parse(*entry);
        if (value && value->typeId() == QMetaType::QVariantMap) {
            result = value->toMap();
            why = ReadFailure::None;
        }
    }
    if (failure)
        *failure = why;
    if (reason)
        *reason = file.failure;
    clearCache();
    return result;
}

void QXZipUnzip::clearCache()
{
    platform::StandardPaths::clearTemporaryFolder();
}
