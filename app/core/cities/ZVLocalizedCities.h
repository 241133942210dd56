#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// The names of the cities in the user's language: the bundle's names file (resource <language>.dat,
// city number to name) chosen once for the first preferred language and kept for the process.
class ZVLocalizedCities {
public:
    // The process-wide object; its first call may come from a background thread.
    static ZVLocalizedCities& sharedObject();

    // An object for the given preferred language tag ("fr-CA"), for the add-city list and tests.
    explicit ZVLocalizedCities(const QString& preferredLanguage);

    // The language whose names file exists for the user's first preferred language; empty when none.
    static QString currentSystemLanguage();
    // The same for a given tag: the tag itself when the bundle has a names file of that name, else
    // its part before the first "_" or "-" when that one exists, else empty.
    static QString languageForTag(const QString& tag);
    // The names of that language's file; nothing for an empty or malformed code or a missing file.
    static std::optional<QVariantMap> cityForLanguage(const QString& languageCode);

    // The localized name of a city number ("ref" of a city entry); empty when unknown.
    QString cityForRef(const QVariant& ref) const;
    // The same for a number already read as one; the add-city rows ask this for every city.
    QString cityForNumber(qint64 number) const { return m_namesByNumber.value(number); }

    const std::optional<QVariantMap>& localCityDatabase() const { return m_localCityDatabase; }
    const QString& language() const { return m_language; }

private:
    QString m_language;
    std::optional<QVariantMap> m_localCityDatabase;
    // The text names of m_localCityDatabase by number, so a look-up needs no text conversion.
    QHash<qint64, QString> m_namesByNumber;
};
