#pragma once

#include "app/core/cities/ZVCityRows.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The one place the add-city panel meets the city database: the sorted rows of the list, the
// case- and diacritic-insensitive filter over them, the city record behind a row, and the load
// off the main thread. Everything else of the panel works on row indices.
class ZVAddCityRowsSource {
public:
    struct Row {
        QString identifier; // the city's key in the database, the new clock's id
        QString text; // "City - Country", shown and searched
        QString folded; // the text without case and marks, what the filter scans
    };
    // What one load gives: every row, sorted by text, and where the records behind them are read:
    // the database's rows, or (for rows made elsewhere) a map of records by id.
    struct Data {
        std::vector<Row> rows;
        QVariantMap records;
        std::shared_ptr<const ZVCityRows> cities;
    };
    using DataPointer = std::shared_ptr<const Data>;

    // Reads the database and builds the rows; blocking, callable on any thread. Empty data when the
    // database cannot be read.
    static DataPointer load();
    // Runs load() on a background thread and hands the result to `deliver` on the main thread, but
    // only while `receiver` (a main-thread object) still exists. Call from the main thread.
    static void loadAsync(QObject* receiver, std::function<void(DataPointer)> deliver);
    // Wraps the database's rows.
    static DataPointer fromCityRows(std::shared_ptr<const ZVCityRows> cities);
    // Builds data from rows already made (tests, and any other source of cities).
    static DataPointer fromRows(std::vector<Row> rows, QVariantMap records = {});

    // Indices of the rows whose text contains `text` ignoring case and diacritics, those starting
    // with it first, each group in row order; none for an empty text.
    static std::vector<qsizetype> filter(const Data& data, const QString& text);
    static QString fold(const QString& text);
    // The database record behind a row's id; none when there is none.
    static std::optional<QVariantMap> record(const Data& data, const QString& identifier);
};
