#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

class ZVLocalizedCities;

// One row of the add-city list.
struct ZVCityRow {
    // The clock id: the key of the city's entry in the time-zone city database ("original_key").
    QString identifier;
    // The text shown and searched ("translated_key"): "City - Country", or the city alone when the
    // country text is empty. The city is its localized name when the names file has one.
    QString text;
    // `text` with case and diacritics folded (ZVCitySearch::foldedText), made once per row so a
    // keystroke is a plain scan.
    QString foldedKey;
};

// The add-city rows of one reading of the time-zone city database (bundle resource "timezones.dat"),
// sorted, together with the entries they were made from. Immutable once made: it is built on a
// worker thread and then only read, from any thread, without locks. Holding it keeps the inflated
// database in memory; drop it when the list closes.
class ZVCityRows {
public:
    // Reads the bundle's database. City names come from `names`, or from
    // ZVLocalizedCities::sharedObject() when none is given; country names are those of the current
    // locale at the time of the call. Nothing when the file is missing, unreadable, damaged or
    // holds something else than a dictionary of entries (entries that are not dictionaries are
    // left out). A large database is read by a few short-lived threads besides the caller's.
    static std::shared_ptr<const ZVCityRows> load(const ZVLocalizedCities* names = nullptr);
    // The same for the bytes of such a file (one zlib stream of a keyed archive).
    static std::shared_ptr<const ZVCityRows> fromFileData(
        const QByteArray& bytes, const ZVLocalizedCities* names = nullptr);

    // Every listable entry once, sorted ascending by text in character value with canonically
    // equivalent texts equal (ties by identifier), so the order does not depend on the locale.
    const std::vector<ZVCityRow>& rows() const { return m_rows; }

    // Positions in rows() of the rows whose text contains `typed`, ignoring case and diacritics
    // ("zurich" finds "Zürich", "lodz" finds "Łódź"), in display order: the rows whose text starts
    // with `typed` first, then the others, each group ascending.
    // Every position for an empty `typed` (the list itself decides to show nothing then).
    std::vector<int> filter(const QString& typed) const;
    // The same over any rows.
    static std::vector<int> filter(const std::vector<ZVCityRow>& rows, const QString& typed);

    // The full database entry of a clock id, as a new world clock copies it ("City", "CountryCode",
    // "TimeZone", "lat", "long", "ref", ... and "WorkingHours" when present); nothing for an id
    // that is not a row or an entry that cannot be read.
    std::optional<QVariantMap> recordForIdentifier(const QString& identifier) const;
    // The row of a clock id; -1 when there is none.
    int rowForIdentifier(const QString& identifier) const;

    // Every listed entry as a dictionary of clock id to entry (as the whole-archive decoder gives it);
    // nothing when an entry cannot be read. Slow: for tests and tools, not for the list.
    std::optional<QVariantMap> allRecords() const;

    struct Storage;
    ~ZVCityRows();

private:
    ZVCityRows();

    std::vector<ZVCityRow> m_rows;
    QString m_foldedTexts; // every row's foldedKey, in row order
    std::vector<qsizetype> m_foldedEnds; // where each row's folded text ends in m_foldedTexts
    std::unique_ptr<const Storage> m_storage;
};
