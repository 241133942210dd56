#include "platform/core/DelimitedTextReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
