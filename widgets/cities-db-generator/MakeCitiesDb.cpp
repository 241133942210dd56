// Builds the clock widgets' cities database from the system's tzdata zone table (zones, their
// countries and coordinates) and ICU (country names): one record per zone, keyed "City, Country",
// written as LZ4 blocks around a JSON object.
//
//   zv_make_cities_db <zone.tab> <output.dat>

#include "widgets/clocks-common/BlockLz4.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace {

// "+4852" or "+485212" (degrees, minutes, seconds) → decimal degrees.
double coordinate(const QString& text, int degreeDigits)
{
    // A sign, the degrees and two digits of minutes are the least that can be read; shorter text
    // counts as 0.
    if (text.size() < 1 + degreeDigits + 2)
        return 0;
    const double sign = text.startsWith(QLatin1Char('-')) ? -1 : 1;
    const double degrees = text.mid(1, degreeDigits).toDouble();
    const double minutes = text.mid(1 + degreeDigits, 2).toDouble();
    // Seconds are optional. With two degree digits, "+485212" gives 48 + 52/60 + 12/3600 = 48.87,
    // and "+4852" gives about 48.867.
    const double seconds = text.size() >= 1 + degreeDigits + 4 ? text.mid(3 + degreeDigits, 2).toDouble() : 0;
    // The sign applies to the whole sum, so minutes and seconds also count away from zero. Taking
    // it from the degrees alone would lose it for "-0030", which must give -0.5.
    return sign * (degrees + minutes / 60 + seconds / 3600);
}

QString countryName(const QString& code)
{
    // A locale with a country but no language is enough to look up the country's English name. If
    // the name comes out empty, the code itself is used.
    icu::Locale locale("", code.toLatin1().constData());
    icu::UnicodeString name;
    locale.getDisplayCountry(icu::Locale::getEnglish(), name);
    const QString result
        = QString::fromUtf16(reinterpret_cast<const char16_t*>(name.getBuffer()), name.length());
    return result.isEmpty() ? code : result;
}

// Where the weekend is not Saturday and Sunday.
QString weeklyDaysOff(const QString& country)
{
    // Days are numbered from Sunday as 1, so Friday and Saturday are "6,7" and the default
    // Saturday and Sunday "7,1".
    static const QSet<QString> fridaySaturday { "BH", "DZ", "EG", "IL", "IQ", "JO", "KW", "LY", "OM", "QA",
        "SA", "SD", "SY", "YE" };
    if (fridaySaturday.contains(country))
        return QStringLiteral("6,7");
    if (country == QLatin1String("AF") || country == QLatin1String("IR"))
        return QStringLiteral("6");
    return QStringLiteral("7,1");
}

} // namespace

// Returns 2 for wrong usage, 1 when a file cannot be read or written, and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <zone.tab> <output.dat>\n", argv[0]);
        return 2;
    }
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QJsonObject cities;
    QTextStream in(&table);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The country, coordinates and zone are the first three columns; later ones are ignored.
        if (fields.size() < 3)
            continue;
        const QString country = fields[0];
        const QString zone = fields[2];
        // Only zones ICU knows: the widgets resolve every record's zone through it.
        icu::UnicodeString canonical;
        UBool isSystem = false;
        UErrorCode status = U_ZERO_ERROR;
        // Only the status and isSystem are used. The record keeps the table's own zone name, not
        // the canonical one.
        icu::TimeZone::getCanonicalID(
            icu::UnicodeString::fromUTF8(zone.toStdString()), canonical, isSystem, status);
        if (U_FAILURE(status) || !isSystem)
            continue;
        const QString coordinates = fields[1];
        // The search starts at 1 to skip the latitude's own sign and find the longitude's:
        // "+4852+00220" splits at 5 into "+4852" and "+00220". The longitude has three degree
        // digits, hence the different argument below.
        const qsizetype split = coordinates.indexOf(QRegularExpression(QStringLiteral("[+-]")), 1);
        // The last path part names the city: "America/Argentina/Buenos_Aires" gives "Buenos
        // Aires".
        const QString city = zone.section(QLatin1Char('/'), -1).replace(QLatin1Char('_'), QLatin1Char(' '));
        const QString key = city + QStringLiteral(", ") + countryName(country);
        // The first zone in the table wins when two give the same city and country.
        if (cities.contains(key))
            continue;
        QJsonObject record;
        record.insert(QStringLiteral("City"), city);
        record.insert(QStringLiteral("CountryCode"), country);
        record.insert(QStringLiteral("TimeZone"), zone);
        record.insert(QStringLiteral("Dynamic"), false);
        record.insert(QStringLiteral("WeeklyDaysOff"), weeklyDaysOff(country));
        record.insert(QStringLiteral("lat"), coordinate(coordinates.left(split), 2));
        record.insert(QStringLiteral("long"), coordinate(coordinates.mid(split), 3));
        cities.insert(key, record);
    }
    // QSaveFile replaces the target only on commit, so a failed run leaves an earlier database
    // intact. commit() also reports an earlier write error, which is why the result of write()
    // needs no test.
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    out.write(clockwidgets::BlockLz4::compress(QJsonDocument(cities).toJson(QJsonDocument::Compact)));
    return out.commit() ? 0 : 1;
}
