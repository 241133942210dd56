#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// The city data files of the application bundle: one zlib stream whose inflated content is a
// keyed archive with a dictionary at its root.
class ZVCityDataFile {
public:
    // The root dictionary of the bundle resource <name>.dat; nothing when the file is missing,
    // unreadable, damaged or holds something else than a dictionary.
    static std::optional<QVariantMap> dictionaryForResource(const QString& name);
    // The same for bytes already read.
    static std::optional<QVariantMap> dictionaryFromData(const QByteArray& bytes);
};
