/*
 * Feeds the add-city list: it loads the city rows once, narrows them to those matching the search
 * term and turns the chosen row into a new world clock. The rows stay in m_data while m_filtered
 * holds only indices into them, so the two must change together. New rows and new terms both go
 * through setSearchTerm, which filters again, has the delegate reload and then selects the first
 * match. Without a delegate the filtering still works and the calls meant for the list do nothing.
 */
#include "app/addcity/ZVClockTableViewSource.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/worldclocks/ZVUCPreferences.h"

#include <algorithm>

ZVClockTableViewSource::ZVClockTableViewSource(QObject* parent)
    : QObject(parent)
    , m_loader(&ZVAddCityRowsSource::loadAsync)
{
}

ZVClockTableViewSource::~ZVClockTableViewSource() = default;

void ZVClockTableViewSource::loadSource()
{
    if (m_data || m_isLoading || !m_loader)
        return;
    m_isLoading = true;
    // The rows arrive here only while this source lives; a panel closed during the load drops them.
    m_loader(this, [this](ZVAddCityRowsSource::DataPointer data) {
        if (!m_isLoading)
            return; // cleared meanwhile
        m_isLoading = false;
        setData(std::move(data));
        emit rowsLoaded();
    });
}

void ZVClockTableViewSource::setData(ZVAddCityRowsSource::DataPointer data)
{
    // Rows handed in directly while a load is running win: with the flag off, the load's later
    // delivery is dropped.
    m_isLoading = false;
    m_data = std::move(data);
    // Text typed while the rows were loading is applied to them rather than dropped; with nothing
    // typed this is the empty term, so the list starts empty.
    setSearchTerm(m_searchTerm);
}

void ZVClockTableViewSource::clearSource()
{
    // Turning the flag off makes a load still running drop its rows. The search term is kept, so
    // rows that come later are filtered by it at once.
    m_isLoading = false;
    m_data.reset();
    m_filtered.clear();
}

void ZVClockTableViewSource::setSearchTerm(const QString& text)
{
    m_searchTerm = text;
    updateFilteredArraywithSearchTerm(text);
}

void ZVClockTableViewSource::updateFilteredArraywithSearchTerm(const QString& text)
{
    if (m_data && !text.isEmpty())
        m_filtered = ZVAddCityRowsSource::filter(*m_data, text);
    else
        m_filtered.clear();
    tableViewreloadData();
    // Selecting comes after the reload, because index 0 refers to the new list.
    if (!m_filtered.empty())
        moveSelectionToIndex(0);
}

const ZVAddCityRowsSource::Row* ZVClockTableViewSource::rowAt(qsizetype row) const
{
    if (!m_data || row < 0 || row >= filteredCount())
        return nullptr;
    const qsizetype index = m_filtered[static_cast<size_t>(row)];
    if (index < 0 || index >= static_cast<qsizetype>(m_data->rows.size()))
        return nullptr;
    return &m_data->rows[static_cast<size_t>(index)];
}

QString ZVClockTableViewSource::textAtRow(qsizetype row) const
{
    const auto* found = rowAt(row);
    return found ? found->text : QString();
}

QString ZVClockTableViewSource::identifierAtRow(qsizetype row) const
{
    const auto* found = rowAt(row);
    return found ? found->identifier : QString();
}

void ZVClockTableViewSource::tableViewreloadData()
{
    if (m_delegate)
        m_delegate->reloadData();
}

void ZVClockTableViewSource::moveSelectionToIndex(qsizetype index)
{
    const qsizetype count = filteredCount();
    if (count == 0)
        return;
    // With 3 rows shown, 7 becomes 2 and -1 becomes 0. The empty list has to return earlier, as
    // its upper bound would be -1.
    index = std::clamp<qsizetype>(index, 0, count - 1);
    if (m_delegate)
        m_delegate->moveSelectionToIndex(index);
}

void ZVClockTableViewSource::moveTableViewSlectionDown(bool down)
{
    if (m_delegate)
        m_delegate->moveTableViewSlectionDown(down);
}

void ZVClockTableViewSource::addCityAtRow(qsizetype row)
{
    const auto* found = rowAt(row);
    if (!found)
        return;
    // A city without a record adds nothing, yet the panel still closes.
    if (const std::optional<QVariantMap> record = ZVAddCityRowsSource::record(*m_data, found->identifier))
        ZVUCPreferences::unitClockAddNewCityWithDico(QVariantMap { { found->identifier, *record } });
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
        menus->setIsAddCityPanelVisible(false);
}
