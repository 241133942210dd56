// Importing the user's own quotes: one quote per line, split at tabs whatever the extension; an
// import that cannot read its file keeps the quotes there were.
#include "tests/app/core/settings/SettingsFixture.h"

#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/preferences/quotes/RBPrefQuotesImport.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
// Builds a quote with the keys the model uses, so that whole lists can be compared at once.
QVariantMap quote(const QString& text, const QString& author)
{
    return { { "Quote", text }, { "Author", author } };
}
} // namespace

// The view is a member and exists before SetUp runs, so it gets its model only after the base
// fixture and storeWith() have prepared the settings.
class QuotesImportTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        storeWith();
        m_view.setModel(model());
    }
    static RBPrefTakeABreakModel* model() { return QXPreferencesModel::sharedInstance().takeABreakModel(); }
    // Returns the path of a file already complete on disk: the QFile closes as the function ends,
    // which flushes the bytes before the import reads them.
    QString file(const char* name, const QByteArray& bytes)
    {
        QFile out(m_files.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    QTemporaryDir m_files;
    RBPrefQuotesImport m_view;
};

TEST_F(QuotesImportTest, RowsBecomeQuotesWithTheirAuthors)
{
    // A newline at the end adds no empty quote, a line without a tab gets an empty author, and a
    // third field is dropped. Commas never split, not even in a .csv file.
    const struct {
        const char* name;
        QByteArray bytes;
        QVariantList quotes;
    } cases[] = {
        { "quotes.tsv", "Be kind.\tAnon\nKeep going.\tMe\n",
            { quote("Be kind.", "Anon"), quote("Keep going.", "Me") } },
        { "quotes.txt", "No author here\nq\ta\tignored", { quote("No author here", ""), quote("q", "a") } },
        { "quotes.csv", "Hello, world,Someone\n", { quote("Hello, world,Someone", "") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_view.importFileWithURL(file(c.name, c.bytes)));
        // The cases share one model, so equality here also shows that an import replaces the
        // earlier quotes and does not add to them.
        EXPECT_EQ(model()->customQuotes(), c.quotes);
        EXPECT_EQ(group()->value("zvCustomQuotes").toList(), c.quotes);
        ASSERT_EQ(m_view.tableView()->rowCount(), c.quotes.size());
        EXPECT_EQ(m_view.tableView()->item(0, 0)->text(), c.quotes.first().toMap().value("Quote").toString());
        EXPECT_FALSE(m_view.tableView()->item(0, 0)->flags() & Qt::ItemIsEditable);
    }
}

TEST_F(QuotesImportTest, FailedImportKeepsTheQuotesThereWere)
{
    // A good import comes first, so that there is something to lose.
    ASSERT_TRUE(m_view.importFileWithURL(file("mine.txt", "Stay.\tMe")));
    const QVariantList kept = model()->customQuotes();
    // The length 6 is given because the bytes contain zeros; without it the array would end at the
    // first one. An empty file counts as a failure too.
    for (const QString& bad : { m_files.filePath("absent.txt"),
             file("binary.txt", QByteArray("\x89PNG\0\0", 6)), file("empty.txt", "") }) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(m_view.importFileWithURL(bad));
        EXPECT_EQ(model()->customQuotes(), kept);
        EXPECT_EQ(group()->value("zvCustomQuotes").toList(), kept);
        EXPECT_FALSE(m_view.labelMessage()->isHidden());
    }
    EXPECT_EQ(m_view.tableView()->rowCount(), 1);
}

TEST_F(QuotesImportTest, ClearEmptiesTheQuotesAndTheTableFollowsTheModel)
{
    // Set on the model directly, with no import, so the table can only have learned of it from the
    // model.
    model()->setCustomQuotes({ quote("a", "b"), quote("c", "d") });
    EXPECT_EQ(m_view.tableView()->rowCount(), 2);
    m_view.btnClear()->click();
    EXPECT_EQ(m_view.tableView()->rowCount(), 0);
    EXPECT_EQ(group()->value("zvCustomQuotes").toList(), QVariantList());
}

// Tab reaches the buttons as they stand: Clear, then Import….
TEST_F(QuotesImportTest, TabReachesClearBeforeImport)
{
    EXPECT_EQ(m_view.btnClear()->nextInFocusChain(), m_view.btnImport());
}
