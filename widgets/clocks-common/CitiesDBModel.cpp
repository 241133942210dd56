/*
 * Loads a compressed JSON table of cities into a hash and answers lookups by city key. The
 * constructor runs a chain of size check, decompression and strict decoding, and assigns the hash
 * only when the whole chain succeeds, so a model holds either all records or none. The
 * process-wide instance is built from the bundled resource on first use. The lookups are const and
 * only read the hash.
 */
#include "widgets/clocks-common/CitiesDBModel.h"

#include "platform/core/Bundle.h"
#include "widgets/clocks-common/BlockLz4.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace clockwidgets {

namespace {

void report(const QString& message)
{
    std::fputs(qPrintable(message + QLatin1Char('\n')), stdout);
    // Flushed at once because stdout is usually buffered when it is a pipe or a file.
    std::fflush(stdout);
}

} // namespace

QString CitiesDBModel::resourcePath()
{
    return platform::Bundle::pathForResource(QStringLiteral("widgets/cities_db"), QStringLiteral("dat"));
}

const CitiesDBModel& CitiesDBModel::shared()
{
    // A function-local static is initialised once, even with concurrent first callers, so the file
    // is read on the first call and later changes to it go unseen.
    static const CitiesDBModel model(resourcePath());
    return model;
}

CitiesDBModel::CitiesDBModel(const QString& path)
{
    // A missing file is not reported, while one that exists but cannot be opened is.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("cities database: %1").arg(file.errorString()));
        return;
    }
    // Checked before reading so that an oversized file is never loaded; a file of exactly 8388608
    // bytes still passes.
    if (file.size() > maximumFileSize) {
        report(QStringLiteral("cities database: the file is larger than %1 bytes").arg(maximumFileSize));
        return;
    }
    // The limit is passed again so that a file growing after the check cannot exceed it.
    const QByteArray bytes = file.read(maximumFileSize);
    const auto json = BlockLz4::decompress(bytes, maximumDecodedSize);
    if (!json) {
        report(QStringLiteral("cities database: the data could not be decompressed"));
        return;
    }
    if (auto decoded = decodeJson(*json))
        m_dataBase = std::move(*decoded);
}

std::optional<QHash<QString, CityInfo>> CitiesDBModel::decodeJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // An empty JSON object is valid and yields an empty hash, not nullopt.
    QHash<QString, CityInfo> result;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        const QJsonObject record = it.value().toObject();
        const QJsonValue city = record.value(QLatin1String("City"));
        const QJsonValue country = record.value(QLatin1String("CountryCode"));
        const QJsonValue zone = record.value(QLatin1String("TimeZone"));
        const QJsonValue dynamic = record.value(QLatin1String("Dynamic"));
        const QJsonValue daysOff = record.value(QLatin1String("WeeklyDaysOff"));
        const QJsonValue lat = record.value(QLatin1String("lat"));
        const QJsonValue lng = record.value(QLatin1String("long"));
        // A missing member reads as an undefined value and fails the same test as a wrong type.
        // One bad record rejects the whole table.
        if (!city.isString() || !country.isString() || !zone.isString() || !dynamic.isBool()
            || !daysOff.isString() || !lat.isDouble() || !lng.isDouble())
            return std::nullopt;
        // The values are matched to the fields of CityInfo by position. The first three are all
        // strings, so reordering them there would still compile and mix up the data.
        result.insert(it.key(),
            CityInfo { city.toString(), country.toString(), zone.toString(), dynamic.toBool(),
                daysOff.toString(), lat.toDouble(), lng.toDouble() });
    }
    return result;
}

std::optional<QString> CitiesDBModel::timeZoneNameForKey(const QString& key) const
{
    const auto it = m_dataBase.constFind(key);
    if (it == m_dataBase.constEnd())
        return std::nullopt;
    return it->TimeZone;
}

// The numbers stay text: "1,7" gives "1" and "7". An unknown key gives an empty list, but a record
// with empty text gives a list of one empty string, since split keeps empty parts.
QStringList CitiesDBModel::weeklyDaysOffForKey(const QString& key) const
{
    const auto it = m_dataBase.constFind(key);
    if (it == m_dataBase.constEnd())
        return {};
    return it->WeeklyDaysOff.split(QLatin1Char(','));
}

} // namespace clockwidgets
