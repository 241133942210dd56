#pragma once

#include "widgets/clocks-common/CityInfo.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace clockwidgets {

// The widgets' own cities database: city key → record, read once per process from the
// resource "cities_db.dat" (LZ4 blocks holding one JSON object). Any failure leaves it empty.
class CitiesDBModel {
public:
    // The compressed file and its decoded text may be no larger than this.
    static constexpr qint64 maximumFileSize = 8 * 1024 * 1024;
    static constexpr qint64 maximumDecodedSize = 32 * 1024 * 1024;

    static const CitiesDBModel& shared();
    // Reads the file at path (tests); an empty path or a missing file gives the empty database.
    explicit CitiesDBModel(const QString& path);

    const QHash<QString, CityInfo>& dataBase() const { return m_dataBase; }
    std::optional<QString> timeZoneNameForKey(const QString& key) const;
    QStringList weeklyDaysOffForKey(const QString& key) const;

    // Strict decoding of the JSON text: every record needs all seven members with their types.
    static std::optional<QHash<QString, CityInfo>> decodeJson(const QByteArray& json);
    static QString resourcePath();

private:
    QHash<QString, CityInfo> m_dataBase;
};

} // namespace clockwidgets
