/*
 * Checks a writer and a reader of zip archives from three sides: against each other, against the
 * zip and unzip commands, which must be installed, and against archives put together byte by byte
 * with false fields. The reader gives an optional content and an error code, and most checks look
 * at both, so that a refusal is also made for the right reason. Each test works in a temporary
 * folder of its own, which also lets it show that nothing unexpected was written.
 */
#include "platform/core/Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

using platform::Zip;

namespace {

const QString entryName = QStringLiteral("com.korvane.zonavia.plist");

// The fixed seed gives the same bytes in every run. Random bytes hardly compress, so they test
// size limits without also reaching the compression ratio limit.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(42);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Window bits of -15 give a bare deflate stream without zlib header or checksum, which is the form
// a zip entry holds. deflateBound reserves room for the worst case, so a single call with Z_FINISH
// completes the stream, and the buffer is then cut to what was written.
QByteArray rawDeflate(const QByteArray& data)
{
    z_stream stream {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// One entry of a hand-made archive: every field can lie, as in an archive made to do harm.
struct CraftedEntry {
    // Written into the archive as it stands, so it may hold parent folders, a leading slash or
    // backslashes.
    QByteArray name;
    QByteArray content; // what the entry holds once inflated
    bool deflated = false;
    // The upper 16 bits hold the Unix file mode, which is how an entry can claim to be a symbolic
    // link.
    quint32 externalAttributes = (S_IFREG | 0644u) << 16;
    // Only the uncompressed size can be falsified; the compressed size stays true, so the entries
    // after it are still found.
    qint64 declaredSize = -1; // -1: the true size
    bool wrongCrc = false;
};

// The type decides how many bytes are written. A plain 0 would be taken as an int and fill four
// bytes, so constants need the explicit form, as in append<quint16>(archive, 0).
template <typename T> void append(QByteArray& out, T value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Builds the two halves of the format side by side: local headers with their data go to archive,
// the matching directory records to directory, which is added at the end with the closing record.
// False values go into both places, so the headers agree with each other and only the content can
// expose them.
QByteArray craftArchive(const QList<CraftedEntry>& entries)
{
    QByteArray archive, directory;
    for (const CraftedEntry& entry : entries) {
        const QByteArray stored = entry.deflated ? rawDeflate(entry.content) : entry.content;
        // Taken over the content before compression, as the format demands.
        quint32 crc = quint32(
            crc32(0, reinterpret_cast<const Bytef*>(entry.content.constData()), uInt(entry.content.size())));
        // One flipped bit is enough to make the checksum wrong while the data stay intact.
        if (entry.wrongCrc)
            crc ^= 1;
        const quint32 size = quint32(entry.declaredSize < 0 ? entry.content.size() : entry.declaredSize);
        const quint16 method = entry.deflated ? 8 : 0;
        // Must be read before the local header is added, since the directory record points to that
        // header's start. With the 25-byte entry name and the 8 bytes of <plist/>, the second
        // entry starts at 30 + 25 + 8 = 63.
        const quint32 offset = quint32(archive.size());
        append<quint32>(archive, 0x04034b50);
        // In order: version needed, flags, method, time and date.
        for (quint16 v : { quint16(20), quint16(0), method, quint16(0), quint16(0x5021) })
            append(archive, v);
        for (quint32 v : { crc, quint32(stored.size()), size })
            append(archive, v);
        append<quint16>(archive, quint16(entry.name.size()));
        append<quint16>(archive, 0);
        archive += entry.name + stored;

        append<quint32>(directory, 0x02014b50);
        // The first value is the version made by; its upper byte 3 stands for Unix, which gives
        // the mode bits in the external attributes their meaning.
        for (quint16 v : { quint16(0x0314), quint16(20), quint16(0), method, quint16(0), quint16(0x5021) })
            append(directory, v);
        for (quint32 v : { crc, quint32(stored.size()), size })
            append(directory, v);
        // Name length, then extra field length, comment length, disk number and internal
        // attributes, all zero.
        for (quint16 v : { quint16(entry.name.size()), quint16(0), quint16(0), quint16(0), quint16(0) })
            append(directory, v);
        append(directory, entry.externalAttributes);
        append(directory, offset);
        directory += entry.name;
    }
    // Taken before the directory is added, because the closing record must give the directory's
    // start and not its end.
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    append<quint32>(archive, 0x06054b50);
    // Two disk numbers, then the entry count for this disk and for the whole archive, which are
    // equal in an archive of one part.
    for (quint16 v : { quint16(0), quint16(0), quint16(entries.size()), quint16(entries.size()) })
        append(archive, v);
    append<quint32>(archive, quint32(directory.size()));
    append<quint32>(archive, directoryOffset);
    append<quint16>(archive, 0);
    return archive;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Lists hidden and special files too, so that nothing an archive might have written is missed. The
// order of the iterator is not fixed, hence the sorting before comparison.
QStringList everythingBelow(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    paths.sort();
    return paths;
}

// A new fixture object is made for each test, so every test starts with an empty folder.
class ZipTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

TEST_F(ZipTest, WritesArchivesThatItAndTheZipToolsRead)
{
    // Nothing, a short text, and 1 MiB that does not compress. For the empty content the reader
    // must still answer with a value, since an empty optional does not equal an empty byte array.
    const QByteArray contents[]
        = { QByteArray(), QByteArray("<plist version=\"1.0\"><dict/></plist>"), randomBytes(1 << 20) };
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.size());
        const QString archive = path(QStringLiteral("bckp.zvbk"));
        ASSERT_TRUE(Zip::writeSingleEntry(archive, entryName, content));
        // Starts as an error, so None can only come from the call itself.
        Zip::Error error = Zip::Error::Damaged;
        EXPECT_EQ(Zip::readEntry(archive, entryName, &error), content);
        EXPECT_EQ(error, Zip::Error::None);

        QProcess list;
        list.start(QStringLiteral("unzip"), { QStringLiteral("-l"), archive });
        // Also false when the command cannot be started, so a missing unzip fails here and not in
        // the later checks.
        ASSERT_TRUE(list.waitForFinished(10000));
        EXPECT_EQ(list.exitCode(), 0);
        const QString listing = QString::fromUtf8(list.readAllStandardOutput());
        EXPECT_TRUE(listing.contains(entryName)) << listing.toStdString();
        EXPECT_TRUE(listing.contains(QStringLiteral("1 file"))) << listing.toStdString();

        QProcess test;
        test.start(QStringLiteral("unzip"), { QStringLiteral("-tq"), archive });
        ASSERT_TRUE(test.waitForFinished(10000));
        EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    }
    // All three rounds wrote to the same path, so exactly one file may be left, with no temporary
    // file beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("bckp.zvbk") });
}

TEST_F(ZipTest, ReadsArchivesMadeByTheZipTool)
{
    const QByteArray content
        = "<?xml version=\"1.0\"?><plist><dict><key>zvA</key><integer>1</integer></dict></plist>";
    ASSERT_TRUE(writeFile(path(entryName), content));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("extra")));
    ASSERT_TRUE(writeFile(path(QStringLiteral("extra/notes.txt")), "notes"));
    // Deflated, stored, and with a sub-folder beside the entry at the root.
    const QStringList variants[] = {
        { QStringLiteral("-q"), QStringLiteral("-X"), QStringLiteral("a.zip"), entryName },
        { QStringLiteral("-q"), QStringLiteral("-0"), QStringLiteral("b.zip"), entryName },
        { QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("c.zip"), entryName,
            QStringLiteral("extra") },
    };
    for (const QStringList& arguments : variants) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        QProcess zip;
        // The tool stores names as they are given, so it has to run in this folder for the entry
        // to lie at the archive's root.
        zip.setWorkingDirectory(m_dir.path());
        zip.start(QStringLiteral("zip"), arguments);
        ASSERT_TRUE(zip.waitForFinished(10000));
        ASSERT_EQ(zip.exitCode(), 0);
        // The archive's name is the third argument in every variant, so a new variant must keep it
        // there.
        EXPECT_EQ(Zip::readEntry(path(arguments.at(2)), entryName), content);
    }
    Zip::Error error = Zip::Error::None;
    // The archive is sound and only lacks the name, which has to be told apart from damage.
    EXPECT_FALSE(Zip::readEntry(path(QStringLiteral("a.zip")), QStringLiteral("other.plist"), &error));
    EXPECT_EQ(error, Zip::Error::EntryMissing);
}

TEST_F(ZipTest, RefusesUnsafeOrDamagedArchivesWithoutWritingAnything)
{
    const QByteArray good = "<plist/>";
    const CraftedEntry plain { entryName.toUtf8(), good };
    // 4 MiB lies below the size limit, and zeros shrink to far less than a hundredth, so only the
    // ratio can be the reason for refusal.
    const QByteArray zeros(4 << 20, '\0');
    struct Case {
        const char* what;
        QList<CraftedEntry> entries;
        Zip::Error expected;
    };
    // In most cases the wanted entry is present and sound, and a bad one beside it must still
    // spoil the whole archive. The falsified size declares 1000 bytes for 100000, which keeps size
    // and ratio within their limits by the header, so the lie shows only on inflating.
    const Case cases[] = {
        { "a well-formed archive", { plain }, Zip::Error::None },
        { "a parent-folder escape beside it", { plain, { "../escaped.plist", "x" } },
            Zip::Error::EntryRefused },
        { "a deep escape", { { "a/../../" + entryName.toUtf8(), good }, plain }, Zip::Error::EntryRefused },
        { "an absolute path", { { "/tmp/zv-absolute-escape", "x" }, plain }, Zip::Error::EntryRefused },
        { "a backslash name", { { "..\\escaped", "x" }, plain }, Zip::Error::EntryRefused },
        { "a symbolic link as the entry",
            { { entryName.toUtf8(), "/etc/passwd", false, (S_IFLNK | 0777u) << 16 } },
            Zip::Error::EntryRefused },
        { "a symbolic link beside it", { plain, { "link", "/etc", false, (S_IFLNK | 0777u) << 16 } },
            Zip::Error::EntryRefused },
        { "two entries of the name", { plain, plain }, Zip::Error::EntryRefused },
        { "an entry above 16 MiB", { { entryName.toUtf8(), randomBytes(Zip::maxEntrySize + 1) } },
            Zip::Error::EntryRefused },
        { "a compression ratio above 100", { { entryName.toUtf8(), zeros, true } },
            Zip::Error::EntryRefused },
        { "a declared size smaller than the data",
            { { entryName.toUtf8(), QByteArray(100000, 'a'), true, (S_IFREG | 0644u) << 16, 1000 } },
            Zip::Error::Damaged },
        { "a wrong checksum", { { entryName.toUtf8(), good, false, (S_IFREG | 0644u) << 16, -1, true } },
            Zip::Error::Damaged },
        { "only other entries", { { "other.plist", good } }, Zip::Error::EntryMissing },
    };
    QDir(m_dir.path()).mkpath(QStringLiteral("inner"));
    // The archive lies one folder down, so an entry such as ../escaped.plist unpacked beside it
    // would land in m_dir, where the listing at the end finds it.
    const QString archivePath = path(QStringLiteral("inner/crafted.zip"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray archive = craftArchive(c.entries);
        // No case expects WriteFailed, so a call that leaves the error unset is caught, even in
        // the case that succeeds.
        Zip::Error error = Zip::Error::WriteFailed;
        const auto fromData = Zip::readEntryFromData(archive, entryName, &error);
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(fromData.has_value(), c.expected == Zip::Error::None);
        if (fromData) {
            EXPECT_EQ(*fromData, good);
        }

        // The same bytes are read again from a file, and both ways of reading must reach the same
        // verdict.
        ASSERT_TRUE(writeFile(archivePath, archive));
        error = Zip::Error::WriteFailed;
        EXPECT_EQ(Zip::readEntry(archivePath, entryName, &error).has_value(), c.expected == Zip::Error::None);
        EXPECT_EQ(error, c.expected);
    }
    EXPECT_EQ(everythingBelow(m_dir.path()), (QStringList { path(QStringLiteral("inner")), archivePath }));
    // Lies outside the test's folder, so the listing above cannot cover it.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/zv-absolute-escape")));
}

TEST_F(ZipTest, RefusesUnsafeEntryNamesAndForeignFiles)
{
    const QByteArray archive = Zip::archiveWithSingleEntry(entryName, "x");
    ASSERT_FALSE(archive.isEmpty());
    // None of these names is in the archive, yet the answer must be EntryRefused and not
    // EntryMissing: an unacceptable name is told apart from one that is only absent. The writer
    // refuses the same names.
    for (const QString& name : { QString(), QStringLiteral("../x"), QStringLiteral("/x"),
             QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("..") }) {
        SCOPED_TRACE(name.toStdString());
        Zip::Error error = Zip::Error::None;
        EXPECT_FALSE(Zip::readEntryFromData(archive, name, &error));
        EXPECT_EQ(error, Zip::Error::EntryRefused);
        EXPECT_TRUE(Zip::archiveWithSingleEntry(name, "x").isEmpty());
        EXPECT_FALSE(Zip::writeSingleEntry(path(QStringLiteral("refused.zip")), name, "x"));
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("refused.zip"))));
    // One byte above the limit the reader applies, so the writer does not make an archive that
    // could not be read back.
    EXPECT_TRUE(Zip::archiveWithSingleEntry(entryName, QByteArray(Zip::maxEntrySize + 1, 'a')).isEmpty());

    // Nothing at all, a bare signature, an archive whose 22-byte closing record lost its last 10
    // bytes, and noise.
    for (const QByteArray& bytes : { QByteArray(), QByteArray("PK\x03\x04 not really"),
             archive.left(archive.size() - 10), randomBytes(3000) }) {
        Zip::Error error = Zip::Error::None;
        EXPECT_FALSE(Zip::readEntryFromData(bytes, entryName, &error));
        EXPECT_EQ(error, Zip::Error::NotAnArchive);
    }
    Zip::Error error = Zip::Error::None;
    EXPECT_FALSE(Zip::readEntry(path(QStringLiteral("missing.zip")), entryName, &error));
    EXPECT_EQ(error, Zip::Error::NotAnArchive);
}

TEST_F(ZipTest, KeepsTheOldArchiveWhenAWriteIsRefused)
{
    const QString archive = path(QStringLiteral("bckp.zvbk"));
    ASSERT_TRUE(Zip::writeSingleEntry(archive, entryName, "first"));
    // The name is refused, and the archive already at that path must survive with its first
    // content.
    EXPECT_FALSE(Zip::writeSingleEntry(archive, QStringLiteral("../evil"), "second"));
    EXPECT_EQ(Zip::readEntry(archive, entryName), QByteArray("first"));
    // Missing parent folders are not made; the write just fails.
    EXPECT_FALSE(Zip::writeSingleEntry(path(QStringLiteral("no/such/folder/x.zip")), entryName, "x"));
}

} // namespace
