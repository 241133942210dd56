#pragma once

#include "app/addcity/ZVAddCityRowsSource.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

// What the list showing the source's rows offers it.
class ZVClockTableViewSourceDelegate {
public:
    virtual ~ZVClockTableViewSourceDelegate() = default;
    // Reload the list (the add button is enabled only while rows are shown).
    virtual void reloadData() = 0;
    // Select exactly that row and scroll it into view.
    virtual void moveSelectionToIndex(qsizetype index) = 0;
    // Ask the source for the row after (down) or before the selected one.
    virtual void moveTableViewSlectionDown(bool down) = 0;
};

// The rows of the add-city list: loads every city row off the main thread once, keeps those whose
// text contains the search term, moves the selection within them and adds the chosen city as a new
// world clock. Main thread.
class ZVClockTableViewSource : public QObject {
    Q_OBJECT
public:
    // Starts a load whose result reaches `deliver` on the main thread while `receiver` lives.
    using Loader = std::function<void(
        QObject* receiver, std::function<void(ZVAddCityRowsSource::DataPointer)> deliver)>;

    explicit ZVClockTableViewSource(QObject* parent = nullptr);
    ~ZVClockTableViewSource() override;

    void setLoader(Loader loader) { m_loader = std::move(loader); }
    ZVClockTableViewSourceDelegate* cityTableViewDelegate() const { return m_delegate; }
    void setCityTableViewDelegate(ZVClockTableViewSourceDelegate* delegate) { m_delegate = delegate; }

    // Loads the rows once (in the background); until they arrive the list is empty.
    void loadSource();
    bool isLoaded() const { return m_data != nullptr; }
    // Takes rows at once (the loaded result, or rows made by a test), then applies the term.
    void setData(ZVAddCityRowsSource::DataPointer data);
    // Drops the rows and the records.
    void clearSource();

    QString searchTerm() const { return m_searchTerm; }
    void setSearchTerm(const QString& text);
    void updateFilteredArraywithSearchTerm(const QString& text);

    // The rows shown, as indices into every row; empty while the term is empty.
    const std::vector<qsizetype>& filteredDataSource() const { return m_filtered; }
    qsizetype filteredCount() const { return static_cast<qsizetype>(m_filtered.size()); }
    // The shown text and clock id of a shown row; empty outside the shown rows.
    QString textAtRow(qsizetype row) const;
    QString identifierAtRow(qsizetype row) const;

    void tableViewreloadData();
    // Clamps the index to the shown rows and asks the list to select it; nothing without rows.
    void moveSelectionToIndex(qsizetype index);
    void moveTableViewSlectionDown(bool down);
    // Adds the city of a shown row as a new world clock (an existing one is left as it is) and
    // closes the panel; nothing for a row that is not shown (-1: no selection).
    void addCityAtRow(qsizetype row);

signals:
    void rowsLoaded();

private:
    const ZVAddCityRowsSource::Row* rowAt(qsizetype row) const;

    ZVClockTableViewSourceDelegate* m_delegate = nullptr;
    ZVAddCityRowsSource::DataPointer m_data;
    std::vector<qsizetype> m_filtered;
    QString m_searchTerm;
    Loader m_loader;
    bool m_isLoading = false;
};
