#pragma once

#include "app/preferences/RBPrefViewGeneric.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

class QLabel;
class QPushButton;
class QTableWidget;

// The user's own quotes for the break screens: imported from a text file of "quote<TAB>author"
// rows (whatever the file's extension), shown in a two-column table, and cleared. An import that
// cannot read its file keeps the quotes there were and says so.
class RBPrefQuotesImport : public RBPrefViewGeneric {
    Q_OBJECT
    Q_PROPERTY(QVariantList customQuotes READ customQuotes WRITE setCustomQuotes)
public:
    static constexpr const char* quoteKey = "Quote";
    static constexpr const char* authorKey = "Author";

    explicit RBPrefQuotesImport(QWidget* parent = nullptr);
    ~RBPrefQuotesImport() override;

    void attachModelToView() override;
    void removeCustomControl() override;

    QVariantList customQuotes() const { return m_customQuotes; }
    void setCustomQuotes(const QVariantList& quotes);

    void actionImport();
    void actionClear();
    // Imports the file; false (quotes unchanged, the failure shown) when it cannot be read.
    bool importFileWithURL(const QString& path);
    // One {"Quote", "Author"} per row: the first two fields, missing ones empty.
    static QVariantList quotesFromRows(const QList<QStringList>& rows);

    QTableWidget* tableView() const { return m_tableView; }
    QLabel* labelMessage() const { return m_labelMessage; }
    QPushButton* btnImport() const { return m_btnImport; }
    QPushButton* btnClear() const { return m_btnClear; }

private:
    void reloadData();

    QVariantList m_customQuotes;
    QTableWidget* m_tableView;
    QLabel* m_labelMessage;
    QPushButton* m_btnImport;
    QPushButton* m_btnClear;
};
