/*
 * Turns a bundled city data file into a dictionary by reading, inflating and decoding it. A
 * failure at any step ends the work with nothing.
 */
#include "app/core/cities/ZVCityDataFile.h"

#include "platform/core/Bundle.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Zlib.h"

#include <QFile>

namespace {
constexpr auto kDataType = "dat";
}

std::optional<QVariantMap> ZVCityDataFile::dictionaryForResource(const QString& name)
{
    const QString path = platform::Bundle::pathForResource(name, QString::fromLatin1(kDataType));
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return dictionaryFromData(file.readAll());
}

std::optional<QVariantMap> ZVCityDataFile::dictionaryFromData(const QByteArray& bytes)
{
    const std::optional<QByteArray> archive = platform::Zlib::zlibInflate(bytes);
    if (!archive || archive->isEmpty())
        return std::nullopt;
    const std::optional<QVariant> root = platform::KeyedArchive::decode(*archive);
    // Checked before the conversion, because toMap() would turn a list, say, into an empty map
    // that looks like a valid result.
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}
