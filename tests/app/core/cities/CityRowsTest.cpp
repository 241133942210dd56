// The add-city rows read in place from the city database: rows, records, filter, damaged files
// and the loader that hands them to the main thread.
#include "app/core/cities/ZVCityRows.h"
#include "app/core/cities/ZVCityRowsLoader.h"
#include "app/core/cities/ZVCitySearch.h"
#include "app/core/cities/ZVLocalizedCities.h"
#include "platform/core/Bundle.h"
#include "platform/core/Dispatch.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Zlib.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Carries more keys than a row needs, so a reader that keeps only the row's fields would return an
// incomplete record.
QVariantMap entry(const QString& city, const QString& country, const QVariant& ref = {})
{
    QVariantMap e { { "City", city }, { "CountryCode", country }, { "TimeZone", "Europe/Paris" },
        { "lat", "48.85341" }, { "long", "2.3488" }, { "Weekly_Days_Off", "7,1" } };
    if (ref.isValid())
        e.insert("ref", ref);
    return e;
}

// Filter results are positions in rows(), not rows, and at() fails loudly on one that is out of
// range.
QStringList texts(const ZVCityRows& rows, const std::vector<int>& positions)
{
    QStringList result;
    for (int i : positions)
        result.append(rows.rows().at(size_t(i)).text);
    return result;
}

// A bundle of its own, with a names file, so rows do not depend on the machine.
class CityRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("share/zonavia"));
        platform::Bundle::setRootForTesting(m_root.path());
        // Translates two cities only, and Paris to the same word; Londres is the name that shows
        // whether the translation is used.
        writeResource("fr", dataFile(QVariantMap { { "2643743", "Londres" }, { "2988507", "Paris" } }));
    }
    void TearDown() override { platform::Bundle::setRootForTesting(QString()); }

    // The archive can be binary or XML inside the same compression, so the reader has to recognise
    // the form by itself.
    static QByteArray dataFile(
        const QVariant& root, platform::PropertyList::Format format = platform::PropertyList::Format::Binary)
    {
        return platform::Zlib::deflate(platform::KeyedArchive::encode(root, format));
    }
    void writeResource(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_root.path() + QStringLiteral("/share/zonavia/") + name + QStringLiteral(".dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Places with every kind of text a row can have, and an entry with more than a row reads.
    static QVariantMap database()
    {
        QVariantMap paris = entry("Paris", "FR", 2988507);
        // Values of many types, one inside another, which a row never looks at but a record must
        // return unchanged.
        paris.insert("WorkingHours",
            QVariantMap { { "start", 9.5 }, { "days", QVariantList { 1, 2, 3 } }, { "on", true } });
        paris.insert("TimeZoneNames", QVariantList { "CET", "CEST" });
        paris.insert("isOnMars", 0);
        // The length is given because the data begins with a zero byte; without it the text would
        // end at once and the array would be empty.
        paris.insert("Blob", QByteArray("\x00\x01\xff", 3));
        return QVariantMap {
            { "2988507", paris }, { "2643743", entry("London", "GB", 2643743) }, // localized to "Londres"
            { "2657896", entry(QStringLiteral("Zürich"), "CH") },
            { "3093133", entry(QStringLiteral("Łódź"), "PL") },
            { "3133880", entry(QStringLiteral("Tromsø"), "NO") },
            { "1850147", entry(QStringLiteral("東京"), "JP") },
            { "524901", entry(QStringLiteral("Москва"), "RU") },
            { "3448439", entry(QStringLiteral("São Paulo"), "BR") },
            { "mars", entry("Olympus Mons (Mars)", "") }, // no country: the city alone
            { "broken", QStringLiteral("not an entry") }, // cannot become a clock: not listed
        };
    }

    QTemporaryDir m_root;
    platform::ScopedLocaleAndTimeZone m_locale { QStringLiteral("en_US") };
};

TEST_F(CityRowsTest, BothArchiveFormsGiveTheSameSortedRowsAndFullRecords)
{
    const ZVLocalizedCities names { QStringLiteral("fr-FR") };
    for (const auto format :
        { platform::PropertyList::Format::Binary, platform::PropertyList::Format::Xml }) {
        SCOPED_TRACE(format == platform::PropertyList::Format::Binary ? "binary" : "xml");
        // Takes the compressed bytes directly, without the bundle; a null result means the data
        // could not be read.
        const auto rows = ZVCityRows::fromFileData(dataFile(database(), format), &names);
        ASSERT_TRUE(rows);
        QStringList shown;
        for (const ZVCityRow& row : rows->rows()) {
            shown.append(row.text);
            EXPECT_EQ(row.foldedKey, ZVCitySearch::foldedText(row.text)) << row.text.toStdString();
        }
        // Ł is a letter of its own with no decomposition (U+0141), so Łódź comes after Zürich,
        // whose Z is U+005A. Cyrillic and then Japanese follow, again by character value.
        EXPECT_EQ(shown,
            (QStringList { "Londres - United Kingdom", "Olympus Mons (Mars)", "Paris - France",
                QStringLiteral("São Paulo - Brazil"), QStringLiteral("Tromsø - Norway"),
                QStringLiteral("Zürich - Switzerland"), QStringLiteral("Łódź - Poland"),
                QStringLiteral("Москва - Russia"), QStringLiteral("東京 - Japan") }));
        // London is first because the list is sorted by the text shown, "Londres"; its identifier
        // is still the key in the database.
        EXPECT_EQ(rows->rows().front().identifier, "2643743");

        // The record is the whole entry, nested values included, as a new clock copies it.
        EXPECT_EQ(rows->recordForIdentifier("2988507"), database().value("2988507").toMap());
        EXPECT_EQ(rows->recordForIdentifier(QStringLiteral("524901"))->value("City").toString(),
            QStringLiteral("Москва"));
        // The key exists in the file, but its value is not a map. It must be answered like an
        // unknown key.
        EXPECT_FALSE(rows->recordForIdentifier("broken").has_value());
        EXPECT_FALSE(rows->recordForIdentifier("nowhere").has_value());
        // The position is that in the sorted list: Olympus Mons stands second, so 1. An unknown
        // identifier gives -1, which must be checked before it is used as an index.
        EXPECT_EQ(rows->rowForIdentifier("mars"), 1);
        EXPECT_EQ(rows->rowForIdentifier("nowhere"), -1);

        // All records together are the input without the one entry that cannot be listed, so the
        // key is dropped along with its value.
        QVariantMap listable = database();
        listable.remove("broken");
        EXPECT_EQ(rows->allRecords(), listable);
    }
}

TEST_F(CityRowsTest, FilterIgnoresCaseAndDiacriticsAndPutsNamesStartingWithTheTextFirst)
{
    const ZVLocalizedCities names { QStringLiteral("fr") };
    const auto rows = ZVCityRows::fromFileData(dataFile(database()), &names);
    ASSERT_TRUE(rows);
    struct Case {
        const char* typed;
        QStringList found;
    };
    // Typed text is folded like the rows and found anywhere in them, the country included: "ra"
    // matches France and Brazil. For "s", São Paulo moves ahead of the six others that only
    // contain the letter, while Łódź - Poland and 東京 - Japan have none. "london" finds nothing,
    // since the untranslated name is not searched.
    const Case cases[] = {
        { "zurich", { QStringLiteral("Zürich - Switzerland") } },
        { "ZÜR", { QStringLiteral("Zürich - Switzerland") } },
        { "lodz", { QStringLiteral("Łódź - Poland") } },
        { "tromso", { QStringLiteral("Tromsø - Norway") } },
        { "sao p", { QStringLiteral("São Paulo - Brazil") } },
        { "москва", { QStringLiteral("Москва - Russia") } }, // case of a non-Latin script
        { "東京", { QStringLiteral("東京 - Japan") } },
        { "londres", { "Londres - United Kingdom" } }, // the localized name is the one shown and searched
        { "london", {} },
        { "ra", { "Paris - France", QStringLiteral("São Paulo - Brazil") } }, // in the list's order
        // Names that start with the text first, then those that only contain it, each in order.
        { "s",
            { QStringLiteral("São Paulo - Brazil"), "Londres - United Kingdom", "Olympus Mons (Mars)",
                "Paris - France", QStringLiteral("Tromsø - Norway"), QStringLiteral("Zürich - Switzerland"),
                QStringLiteral("Москва - Russia") } },
        { "Sao Paulo - BRA", { QStringLiteral("São Paulo - Brazil") } },
        { "xq", {} },
        { "mars)", { "Olympus Mons (Mars)" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(*rows, rows->filter(QString::fromUtf8(c.typed))), c.found) << c.typed;
    // An empty text filters nothing out, so the full list is shown before anything is typed.
    EXPECT_EQ(rows->filter(QString()).size(), rows->rows().size());
}

// Damaged files of every kind give no rows, or rows and records read from what is sound; never a
// read outside the file.
TEST_F(CityRowsTest, DamagedArchivesGiveNothingAndNeverCrash)
{
    const ZVLocalizedCities names { QStringLiteral("fr") };
    const QByteArray archive = platform::KeyedArchive::encode(database());
    ASSERT_TRUE(archive.startsWith("bplist00"));
    // Overwrites bytes of the trailer, the last 32 bytes of a binary property list. The position
    // counts from its start: 6 is the width of an offset, 7 that of a reference, 8 the object
    // count, 16 the top object and 24 the place of the offset table.
    auto withTrailer = [&](int at, const QByteArray& bytes) {
        QByteArray damaged = archive;
        damaged.replace(archive.size() - 32 + at, bytes.size(), bytes);
        return damaged;
    };
    // The three long trailer fields are 8-byte integers with the highest byte first, whatever the
    // machine's own order.
    auto bigEndian = [](quint64 value) {
        QByteArray bytes(8, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray inflated;
    };
    // Each case breaks one thing the reader must check before it follows an offset. The count of 2
    // to the 62nd is meant for size checks: multiplied by an entry width of 4 it wraps to 0 in 64
    // bits and would look as if it fitted. The last case is a sound property list that lacks the
    // structure of a keyed archive.
    const Case cases[] = {
        { "header only", QByteArray("bplist00") },
        { "no trailer", archive.left(archive.size() - 32) },
        { "offset size 0", withTrailer(6, QByteArray(1, '\0')) },
        { "offset size 9", withTrailer(6, QByteArray(1, '\x09')) },
        { "reference size 0", withTrailer(7, QByteArray(1, '\0')) },
        { "no objects", withTrailer(8, bigEndian(0)) },
        { "more objects than the table holds", withTrailer(8, bigEndian(quint64(1) << 62)) },
        { "top object out of range", withTrailer(16, bigEndian(1'000'000)) },
        { "offset table past the end", withTrailer(24, bigEndian(quint64(archive.size()))) },
        { "offset table over the header", withTrailer(24, bigEndian(2)) },
        { "not an archive",
            platform::PropertyList::serialize(database(), platform::PropertyList::Format::Binary) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damaged bytes are compressed afresh, so the zlib checksum is right and the damage
        // reaches the archive reader instead of being stopped earlier.
        EXPECT_FALSE(ZVCityRows::fromFileData(platform::Zlib::deflate(c.inflated), &names));
    }

    // Every shorter length, and every byte changed, of a real archive.
    auto survive = [&](const QByteArray& inflated) {
        // No rows is an accepted outcome here. If there are some, the calls below go through the
        // remaining paths, because records are read from the archive after the rows have been
        // made.
        const auto rows = ZVCityRows::fromFileData(platform::Zlib::deflate(inflated), &names);
        if (!rows)
            return;
        EXPECT_LE(rows->rows().size(), size_t(10)); // a changed reference may make any entry a row
        // The results are ignored: what counts is that a broken reference inside an entry is
        // noticed when its record is read.
        for (const ZVCityRow& row : rows->rows())
            rows->recordForIdentifier(row.identifier);
        rows->allRecords();
        rows->filter(QStringLiteral("a"));
    };
    for (qsizetype length = 0; length < archive.size(); ++length)
        survive(archive.left(length));
    // Starts after the 8-byte header, so that the data is still taken for a binary archive and the
    // changed byte is really reached.
    for (qsizetype at = 8; at < archive.size(); ++at) {
        // Changes the lowest bit, the highest bit or all of them: 0x5f becomes 0x5e, 0xdf and
        // 0xa0. That gives a near miss, a large jump and a quite different value.
        for (const char flip : { '\x01', '\x80', '\xff' }) {
            QByteArray damaged = archive;
            damaged[at] = char(damaged[at] ^ flip);
            survive(damaged);
        }
    }
}

TEST_F(CityRowsTest, LoaderDeliversOnTheMainThreadOnlyToALiveReceiver)
{
    writeResource("timezones", dataFile(database()));
    const ZVLocalizedCities names { QStringLiteral("fr") };

    // The callbacks hold references to these locals, so both loads must be finished before the
    // test returns.
    auto live = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    std::shared_ptr<const ZVCityRows> delivered;
    QThread* deliveredOn = nullptr;
    int calls = 0;
    ZVCityRowsLoader::load(
        live.get(),
        [&](ZVCityRowsLoader::Rows rows) {
            ++calls;
            delivered = std::move(rows);
            deliveredOn = QThread::currentThread();
        },
        &names);
    // This callback would raise the same counter, so a delivery to the destroyed receiver shows as
    // a second call.
    ZVCityRowsLoader::load(
        gone.get(), [&](ZVCityRowsLoader::Rows) { ++calls; }, &names);
    // Destroyed before the main thread handles events again, so the delivery can only find the
    // receiver gone.
    gone.reset(); // the list closes while its rows are being made

    // The order matters: the background work must end first, so that its delivery is already
    // queued when the events are processed. The other way round, the queue might still be empty
    // and the callback would not have run.
    platform::Dispatch::waitForBackground();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(delivered);
    // The rows are made in the background, but the callback must run where the list lives.
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    // Ten entries less the one that is not a map.
    EXPECT_EQ(delivered->rows().size(), size_t(9));

    // A missing database is delivered as no rows.
    QFile::remove(m_root.path() + "/share/zonavia/timezones.dat");
    // Shows that the callback ran at all. The check inside it would pass unnoticed if a failed
    // load were simply not reported, and a list waiting for rows would never learn of it.
    bool told = false;
    ZVCityRowsLoader::load(
        live.get(),
        [&](ZVCityRowsLoader::Rows rows) {
            told = true;
            EXPECT_FALSE(rows);
        },
        &names);
    // Again the background first and then the events, as the failure takes the same path as a
    // success.
    platform::Dispatch::waitForBackground();
    QCoreApplication::processEvents();
    EXPECT_TRUE(told);
}

} // namespace
