/*
 * Turns the database's rows, or rows made by a caller, into one shared Data that the filter and
 * the record lookup read. Whether Data holds the database's rows decides the path: with them both
 * calls are passed on to those rows, without them the folded texts are scanned and the record
 * comes from the map.
 */
#include "app/addcity/ZVAddCityRowsSource.h"

#include "app/core/cities/ZVCityRowsLoader.h"
#include "app/core/cities/ZVCitySearch.h"

ZVAddCityRowsSource::DataPointer ZVAddCityRowsSource::fromCityRows(std::shared_ptr<const ZVCityRows> cities)
{
    auto data = std::make_shared<Data>();
    if (!cities)
        return data;
    // The rows are copied in the database's order, because the filter returns the database's own
    // positions and callers use them as indices into this vector.
    data->rows.reserve(cities->rows().size());
    for (const ZVCityRow& row : cities->rows())
        data->rows.push_back({ row.identifier, row.text, row.foldedKey });
    // Moved only after the loop has read through it; holding it keeps the database's rows alive
    // for later filter and record calls.
    data->cities = std::move(cities);
    return data;
}

ZVAddCityRowsSource::DataPointer ZVAddCityRowsSource::load()
{
    return fromCityRows(ZVCityRows::load());
}

void ZVAddCityRowsSource::loadAsync(QObject* receiver, std::function<void(DataPointer)> deliver)
{
    ZVCityRowsLoader::load(receiver, [deliver = std::move(deliver)](ZVCityRowsLoader::Rows rows) {
        deliver(fromCityRows(std::move(rows)));
    });
}

ZVAddCityRowsSource::DataPointer ZVAddCityRowsSource::fromRows(std::vector<Row> rows, QVariantMap records)
{
    auto data = std::make_shared<Data>();
    for (Row& row : rows) {
        // A caller may leave the folded text empty. It gets the same folding as the typed text,
        // since the filter compares the two.
        if (row.folded.isEmpty())
            row.folded = fold(row.text);
    }
    data->rows = std::move(rows);
    data->records = std::move(records);
    return data;
}

std::vector<qsizetype> ZVAddCityRowsSource::filter(const Data& data, const QString& text)
{
    std::vector<qsizetype> indices;
    if (text.isEmpty())
        return indices;
    if (data.cities) {
        const std::vector<int> found = data.cities->filter(text);
        indices.assign(found.begin(), found.end());
        return indices;
    }
    return ZVCitySearch::positionsMatching<qsizetype>(
        data.rows.size(), [&data](size_t i) { return QStringView(data.rows[i].folded); }, fold(text));
}

QString ZVAddCityRowsSource::fold(const QString& text)
{
    return ZVCitySearch::foldedText(text);
}

std::optional<QVariantMap> ZVAddCityRowsSource::record(const Data& data, const QString& identifier)
{
    if (data.cities)
        return data.cities->recordForIdentifier(identifier);
    const auto it = data.records.constFind(identifier);
    // An entry that is not itself a map counts as no record, not as an empty one.
    if (it == data.records.cend() || it->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return it->toMap();
}
