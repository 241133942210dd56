/*
 * Checks how delimited text is split into rows and which input is refused. Data in memory covers
 * the splitting and the text encoding, while files on disk cover size, kind and line limits. A
 * refusal is an optional without a value, which differs from the empty list that an empty file
 * gives.
 */
#include "platform/core/DelimitedTextReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::DelimitedTextReader;

TEST(DelimitedTextReaderTest, EveryLineIsARowSplitAtTheDelimiterOnly)
{
    const struct {
        const char* name;
        QByteArray data;
        QList<QStringList> rows;
    } cases[] = {
        { "quote and author", "Be kind.\tAnon\nKeep going.\tMe\n",
            { { "Be kind.", "Anon" }, { "Keep going.", "Me" } } },
        { "commas are text", "a, b, c\n", { { "a, b, c" } } },
        { "third field kept for the caller", "q\ta\textra", { { "q", "a", "extra" } } },
        { "blank lines are rows", "one\n\ntwo", { { "one" }, { "" }, { "two" } } },
        { "windows and old mac line ends", "a\tb\r\nc\rd", { { "a", "b" }, { "c" }, { "d" } } },
        { "byte order mark dropped", "\xEF\xBB\xBFq\ta", { { "q", "a" } } },
        { "empty file", "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = DelimitedTextReader::rowsOfData(c.data, QLatin1Char('\t'));
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(*rows, c.rows);
    }
}

TEST(DelimitedTextReaderTest, WhatIsNotReadableTextGivesNothing)
{
    // The length is passed because a plain C string would end at the NUL and leave just "a", which
    // is readable.
    EXPECT_FALSE(DelimitedTextReader::rowsOfData(QByteArray("a\0b", 3), QLatin1Char('\t')));
    EXPECT_FALSE(DelimitedTextReader::rowsOfData("caf\xE9", QLatin1Char('\t'))); // Latin-1, not UTF-8
    QTemporaryDir dir;
    EXPECT_FALSE(DelimitedTextReader::rowsOfFile(dir.filePath("absent.txt"), QLatin1Char('\t')));
    EXPECT_FALSE(DelimitedTextReader::rowsOfFile(dir.path(), QLatin1Char('\t')));
    QFile big(dir.filePath("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.resize(DelimitedTextReader::maxFileSize + 1);
    big.close();
    EXPECT_FALSE(DelimitedTextReader::rowsOfFile(big.fileName(), QLatin1Char('\t')));
}

// Whatever the user picks in the import dialog gives rows or a reason, at once: a FIFO or device
// is never waited on or read to its end, and files no person wrote as quotes are refused.
TEST(DelimitedTextReaderTest, OddFilesGiveTheirReasonWithoutWaiting)
{
    using Failure = DelimitedTextReader::Failure;
    QTemporaryDir dir;
    // Writes a file and returns its path. The QFile closes when the lambda returns, so the bytes
    // are on disk before the reader opens it.
    const auto make = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString fifo = dir.filePath("fifo.txt");
    // Opening a FIFO for reading blocks until a writer comes, and none does here. A reader that
    // opened it before looking at its kind would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.filePath("zero.txt");
    // Reached through a link, so the kind has to be judged by the link's target; reading it would
    // never come to an end.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString huge = make("huge.txt", {});
    // resize() sets the length without writing content, so making the 104,857,600 bytes is quick.
    ASSERT_TRUE(QFile(huge).resize(100 * 1024 * 1024));
    // Building this table also writes the files made in it. The last two rows pin the row limit:
    // maxRows lines are accepted and one more is refused.
    const struct {
        const char* what;
        QString path;
        Failure failure;
    } cases[] = {
        { "a FIFO", fifo, Failure::NotAFile },
        { "a device", device, Failure::NotAFile },
        { "a folder", dir.path(), Failure::NotAFile },
        { "a missing file", dir.filePath("absent.txt"), Failure::Unreadable },
        { "a 100 MB file", huge, Failure::TooLarge },
        { "one enormous line", make("line.txt", QByteArray(1 << 20, 'q')), Failure::LineTooLong },
        { "more lines than quotes anyone keeps",
            make("lines.txt", QByteArray("q\ta\n").repeated(DelimitedTextReader::maxRows + 1)), Failure::TooManyLines },
        { "quotes", make("quotes.txt", QByteArray("q\ta\n").repeated(DelimitedTextReader::maxRows)), Failure::None },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Failure failure = Failure::None;
        QString reason;
        const auto rows = DelimitedTextReader::rowsOfFile(c.path, QLatin1Char('\t'), &failure, &reason);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(rows.has_value(), c.failure == Failure::None);
        // A reason text must come with NotAFile, Unreadable and TooLarge. For the two line limits
        // the failure code alone tells the caller what happened.
        EXPECT_EQ(reason.isEmpty(), c.failure == Failure::None || c.failure == Failure::LineTooLong
                || c.failure == Failure::TooManyLines);
    }
}
