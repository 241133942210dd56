/*
 * Shows the user's quotes in a table and replaces or empties them. Import and clear hand a new
 * list to the break model and leave the table alone. The rows are rebuilt in setCustomQuotes, the
 * setter of the property that attachModelToView binds to the model's list. An import runs from the
 * file dialog through importFileWithURL and quotesFromRows to the model, and one that yields no
 * rows stops before the model is touched.
 */
#include "app/preferences/quotes/RBPrefQuotesImport.h"

#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/preferences/RBPrefLocalized.h"
#include "app/preferences/panes/RBPrefControls.h"
#include "platform/core/DelimitedTextReader.h"
#include "platform/core/QXBinding.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

RBPrefQuotesImport::RBPrefQuotesImport(QWidget* parent)
    : RBPrefViewGeneric(parent)
    , m_tableView(new QTableWidget(0, 2, this))
    , m_labelMessage(new QLabel(this))
    , m_btnImport(new QPushButton(prefLocalized("Import…"), this))
    , m_btnClear(new QPushButton(prefLocalized("Clear"), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->verticalHeader()->hide();
    // The quote column takes whatever width the author column leaves, and the author column is as
    // wide as its contents.
    m_tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_tableView->setAccessibleName(prefLocalized("Your quotes"));
    m_tableView->setHorizontalHeaderLabels({ prefLocalized("Quote"), prefLocalized("Author") });
    column->addWidget(m_tableView, 1);
    m_labelMessage->setWordWrap(true);
    m_labelMessage->hide();
    column->addWidget(m_labelMessage);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnClear);
    buttons->addWidget(m_btnImport);
    column->addLayout(buttons);
    // Tab goes as the buttons read, Clear first.
    QWidget::setTabOrder(m_btnClear, m_btnImport);
    connect(m_btnImport, &QPushButton::clicked, this, &RBPrefQuotesImport::actionImport);
    connect(m_btnClear, &QPushButton::clicked, this, &RBPrefQuotesImport::actionClear);
}

RBPrefQuotesImport::~RBPrefQuotesImport()
{
    // A virtual call in a destructor reaches this class's own version, so the binding ends while
    // the members it feeds still exist.
    removeCustomControl();
}

void RBPrefQuotesImport::attachModelToView()
{
    m_tableView->setHorizontalHeaderLabels({ prefLocalized("Quote"), prefLocalized("Author") });
    qxbindToObjectWithKeyPath(this, QStringLiteral("customQuotes"), model(), QStringLiteral("customQuotes"));
}

void RBPrefQuotesImport::removeCustomControl()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("customQuotes"));
}

void RBPrefQuotesImport::setCustomQuotes(const QVariantList& quotes)
{
    m_customQuotes = quotes;
    // The table is rebuilt from the whole list each time, with no comparison against the old one.
    reloadData();
}

void RBPrefQuotesImport::reloadData()
{
    // The row count has to come first, because setItem needs its row to exist. Going from three
    // quotes to one deletes the items of the two surplus rows, and an empty list leaves no rows.
    m_tableView->setRowCount(static_cast<int>(m_customQuotes.size()));
    for (int row = 0; row < m_customQuotes.size(); ++row) {
        // An entry that is not a map becomes an empty map here and shows as a row with two blank
        // cells.
        const QVariantMap quote = m_customQuotes.at(row).toMap();
        auto* text = new QTableWidgetItem(quote.value(QString::fromLatin1(quoteKey)).toString());
        auto* author = new QTableWidgetItem(quote.value(QString::fromLatin1(authorKey)).toString());
        text->setToolTip(text->text());
        for (QTableWidgetItem* item : { text, author })
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // The table takes ownership of both items and deletes the ones they replace.
        m_tableView->setItem(row, 0, text);
        m_tableView->setItem(row, 1, author);
    }
    m_btnClear->setEnabled(!m_customQuotes.isEmpty());
}

void RBPrefQuotesImport::actionImport()
{
    // The filter offers three extensions, but importFileWithURL splits at tabs for each of them.
    QFileDialog dialog(window(), prefLocalized("Import"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStringLiteral("%1 (*.txt *.csv *.tsv)").arg(prefLocalized("Quotes")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, prefLocalized("Import"));
    // The second test protects constFirst, which must not be called on an empty list.
    if (rbPrefExec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    importFileWithURL(dialog.selectedFiles().constFirst());
}

void RBPrefQuotesImport::actionClear()
{
    // The message of a failed import would otherwise stay beside a table the user has just
    // emptied.
    m_labelMessage->hide();
    if (auto* breaks = modelAs<RBPrefTakeABreakModel>())
        breaks->setCustomQuotes({});
}

QVariantList RBPrefQuotesImport::quotesFromRows(const QList<QStringList>& rows)
{
    QVariantList quotes;
    quotes.reserve(rows.size());
    for (const QStringList& fields : rows) {
        // value() gives an empty string past the end of the row. A row holding only "Be brief"
        // therefore gets an empty author, and of the row a, b, c the third field is dropped.
        quotes.append(QVariantMap { { QString::fromLatin1(quoteKey), fields.value(0) },
            { QString::fromLatin1(authorKey), fields.value(1) } });
    }
    return quotes;
}

bool RBPrefQuotesImport::importFileWithURL(const QString& path)
{
    platform::DelimitedTextReader::Failure failure = platform::DelimitedTextReader::Failure::None;
    QString reason;
    const auto rows = platform::DelimitedTextReader::rowsOfFile(path, QLatin1Char('\t'), &failure, &reason);
    // A file that was read but holds no rows counts as a failure too, so importing it cannot wipe
    // the list.
    if (!rows || rows->isEmpty()) {
        // The quotes there were stay: a file that cannot be read is no reason to lose them.
        const QString message = RBPrefTakeABreakModel::quotesImportFailureText(failure, reason);
        m_labelMessage->setText(message);
        m_labelMessage->show();
        QXMessagesObject::qxAccessibilityMessage(message);
        return false;
    }
    // A file has now been read, so the message of an earlier failure no longer applies.
    m_labelMessage->hide();
    if (auto* breaks = modelAs<RBPrefTakeABreakModel>())
        breaks->setCustomQuotes(quotesFromRows(*rows));
    return true;
}
