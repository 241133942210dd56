#include "app/addcity/ZVAddCityRowsSource.h"

#include "app/core/cities/ZVCitiesObject.h"
#include "app/core/cities/ZVCitySearch.h"
#include "platform/core/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>

ZVAddCityRowsSource::DataPointer ZVAddCityRowsSource::load()
{
    auto data = std::make_shared<Data>();
    ZVCitiesObject cities;
    const std::optional<QVariantList> rows = cities.sourceForTableView();
    if (!rows)
        return data;
    const QString originalKey = QString::fromLatin1(ZVCitiesObject::kOriginalKey);
    const QString translatedKey = QString::fromLatin1(ZVCitiesObject::kTranslatedKey);
    data->rows.reserve(static_cast<size_t>(rows->size()));
    for (const QVariant& value : *rows) {
        const QVariantMap row = value.toMap();
        QString text = row.value(translatedKey).toString();
        QString folded = fold(text);
        data->rows.push_back({ row.value(originalKey).toString(), std::move(text), std::move(folded) });
    }
    if (cities.timezoneDatabase())
        data->records = *cities.timezoneDatabase();
    return data;
}

void ZVAddCityRowsSource::loadAsync(QObject* receiver, std::function<void(DataPointer)> deliver)
{
    // The guard is made here, on the main thread, and read only back on it: the background thread
    // merely carries it.
    QPointer<QObject> guard(receiver);
    platform::Dispatch::background([guard = std::move(guard), deliver = std::move(deliver)]() mutable {
        DataPointer data = load();
        platform::Dispatch::mainQueue(
            [guard = std::move(guard), deliver = std::move(deliver), data = std::move(data)] {
                if (guard)
                    deliver(data);
            });
    });
}

ZVAddCityRowsSource::DataPointer ZVAddCityRowsSource::fromRows(std::vector<Row> rows, QVariantMap records)
{
    auto data = std::make_shared<Data>();
    for (Row& row : rows) {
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
    const QString part = fold(text);
    for (size_t i = 0; i < data.rows.size(); ++i) {
        if (data.rows[i].folded.contains(part))
            indices.push_back(static_cast<qsizetype>(i));
    }
    return indices;
}

QString ZVAddCityRowsSource::fold(const QString& text)
{
    return ZVCitySearch::foldedText(text);
}

std::optional<QVariantMap> ZVAddCityRowsSource::record(const Data& data, const QString& identifier)
{
    const auto it = data.records.constFind(identifier);
    if (it == data.records.cend() || it->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return it->toMap();
}
