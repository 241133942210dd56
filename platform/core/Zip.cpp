/*
 * Builds and reads zip archives through libzip, with one named entry as the unit of work. Writing
 * assembles the archive in a memory buffer and then saves those bytes to a file in one step.
 * Reading opens a file or a byte array, and both ways meet in one function that examines the whole
 * directory before it decompresses anything. Much of the care goes into ownership, since libzip
 * takes over a source only when the call it is passed to succeeds.
 */
#include "platform/core/Zip.h"

#include "platform/core/Clock.h"

#include <QFile>
#include <QSaveFile>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace platform {

namespace {

// Discarding closes without writing changes, so an early return leaves no half-made archive
// behind.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// A name that cannot reach outside the folder an archive would be unpacked into.
bool staysInside(const QByteArray& name)
{
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\'))
        return false;
    // Only a whole component counts: "a/../b" is refused, "a..b" is not.
    for (const QByteArray& part : name.split('/')) {
        if (part == "..")
            return false;
    }
    return true;
}

bool isPlainFileName(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    // The name goes to libzip as a C string, which an embedded NUL would cut short.
    return staysInside(utf8) && !utf8.contains('/') && utf8 != "." && !utf8.contains('\0');
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Unix archivers keep the file mode in the upper 16 bits: a link of mode 0120777 has
    // attributes 0xA1FF0000, and the shift gives back 0xA1FF.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

std::optional<QByteArray> fail(Zip::Error* error, Zip::Error reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

std::optional<QByteArray> readFromArchive(zip_t* archive, const QString& entryName, Zip::Error* error)
{
    if (!isPlainFileName(entryName))
        return fail(error, Zip::Error::EntryRefused);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0)
        return fail(error, Zip::Error::NotAnArchive);

    std::optional<zip_uint64_t> found;
    // Runs to the end even after a match, because a later entry can still get the archive refused.
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        // The stored bytes are checked for safety, while the comparison below uses the name libzip
        // has converted to UTF-8.
        const char* raw = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        if (!raw)
            return fail(error, Zip::Error::NotAnArchive);
        // Whoever made an archive with such an entry meant harm to whatever unpacks it.
        if (!staysInside(QByteArray(raw)) || isSymbolicLink(archive, i))
            return fail(error, Zip::Error::EntryRefused);
        const char* name = zip_get_name(archive, i, 0);
        if (name && QString::fromUtf8(name) == entryName) {
            if (found) // two entries of one name: which one is meant cannot be told
                return fail(error, Zip::Error::EntryRefused);
            found = i;
        }
    }
    if (!found)
        return fail(error, Zip::Error::EntryMissing);

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, *found, 0, &stat) != 0)
        return fail(error, Zip::Error::Damaged);
    // libzip sets a flag for each field it could fill in; without both sizes the limits below
    // would mean nothing.
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    if ((stat.valid & needed) != needed)
        return fail(error, Zip::Error::Damaged);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return fail(error, Zip::Error::EntryRefused);
    // An entry of 1000 compressed bytes may declare up to 100000; the full 16777216 need at least
    // 167773. An empty entry passes.
    if (stat.size > zip_uint64_t(Zip::maxEntrySize)
        || stat.size > stat.comp_size * zip_uint64_t(Zip::maxCompressionRatio))
        return fail(error, Zip::Error::EntryRefused);

    EntryPtr entry(zip_fopen_index(archive, *found, 0));
    if (!entry)
        return fail(error, Zip::Error::Damaged);
    // Never more than the declared size, whatever the compressed data expands to.
    const qsizetype declared = qsizetype(stat.size);
    // The spare byte exposes an entry longer than declared: for 10 declared bytes, an 11th lands
    // in the buffer and fails the check. It also keeps the requested length above 0, so a read of
    // 0 can only mean the end, where libzip compares the checksum.
    QByteArray data(declared + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), data.data() + total, zip_uint64_t(data.size() - total));
        if (n < 0)
            return fail(error, Zip::Error::Damaged);
        if (n == 0)
            break;
        total += qsizetype(n);
        if (total > declared)
            return fail(error, Zip::Error::Damaged);
    }
    if (total != declared)
        return fail(error, Zip::Error::Damaged);
    data.truncate(total);
    if (error)
        *error = Zip::Error::None;
    return data;
}

} // namespace

QByteArray Zip::archiveWithSingleEntry(const QString& entryName, const QByteArray& data)
{
    if (!isPlainFileName(entryName) || data.size() > maxEntrySize)
        return {};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* backing = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!backing)
        return {};
    // The archive takes over one reference and gives it up when closed; this second one keeps the
    // buffer alive so the finished bytes can be read afterwards.
    zip_source_keep(backing);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> backingOwner(backing, &zip_source_free);

    zip_error_init(&error);
    ArchivePtr archive(zip_open_from_source(backing, ZIP_TRUNCATE, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(backing); // the reference the archive would have taken over
        return {};
    }
    // libzip does not copy the data, so it must stay unchanged until zip_close() has compressed
    // it.
    zip_source_t* content = zip_source_buffer(archive.get(), data.constData(), zip_uint64_t(data.size()), 0);
    if (!content)
        return {};
    const zip_int64_t index
        = zip_file_add(archive.get(), entryName.toUtf8().constData(), content, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(content);
        return {};
    }
    // Taken from the replaceable clock, so a test with a fixed clock gets a fixed timestamp.
    const time_t modified = time_t(Clock::current().now().timeIntervalSince1970());
    if (zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0
        || zip_file_set_external_attributes(
               archive.get(), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644) << 16)
            != 0
        || zip_file_set_mtime(archive.get(), zip_uint64_t(index), modified, 0) != 0)
        return {};
    // Compression and writing happen here. On failure the archive is still ours and gets
    // discarded; on success it is already freed, so the pointer must be released, not closed
    // again.
    if (zip_close(archive.get()) != 0)
        return {};
    (void)archive.release(); // closed and freed

    if (zip_source_open(backing) != 0)
        return {};
    zip_stat_t stat;
    zip_stat_init(&stat);
    QByteArray bytes;
    if (zip_source_stat(backing, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && stat.size < zip_uint64_t(std::numeric_limits<int>::max())) {
        bytes.resize(qsizetype(stat.size));
        // A short read gives an empty result, not a cut-off archive.
        if (zip_source_read(backing, bytes.data(), stat.size) != zip_int64_t(stat.size))
            bytes.clear();
    }
    zip_source_close(backing);
    return bytes;
}

bool Zip::writeSingleEntry(const QString& archivePath, const QString& entryName, const QByteArray& data)
{
    const QByteArray bytes = archiveWithSingleEntry(entryName, data);
    // Even an entry without data yields a non-empty archive, so no bytes means failure.
    if (bytes.isEmpty())
        return false;
    QSaveFile file(archivePath);
    // The target keeps its former content until commit() succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QByteArray> Zip::readEntry(const QString& archivePath, const QString& entryName, Error* error)
{
    int code = 0;
    // Any failure to open, a missing file included, is reported as NotAnArchive.
    ArchivePtr archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code));
    if (!archive)
        return fail(error, Error::NotAnArchive);
    return readFromArchive(archive.get(), entryName, error);
}

std::optional<QByteArray> Zip::readEntryFromData(
    const QByteArray& archiveBytes, const QString& entryName, Error* error)
{
    if (archiveBytes.isEmpty())
        return fail(error, Error::NotAnArchive);
    zip_error_t zerror;
    zip_error_init(&zerror);
    // The bytes are borrowed, not copied; the archive is closed before this function returns,
    // while the caller's array still exists.
    zip_source_t* source
        = zip_source_buffer_create(archiveBytes.constData(), zip_uint64_t(archiveBytes.size()), 0, &zerror);
    if (!source) {
        zip_error_fini(&zerror);
        return fail(error, Error::NotAnArchive);
    }
    ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY, &zerror));
    zip_error_fini(&zerror);
    if (!archive) {
        zip_source_free(source);
        return fail(error, Error::NotAnArchive);
    }
    return readFromArchive(archive.get(), entryName, error);
}

} // namespace platform
