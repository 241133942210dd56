/*
 * Checks the rows behind the add-city list without any view: filtering, selection limits, adding a
 * city and loading. A fake list stands in for the table and records the selections the source asks
 * for, while the stored clocks and the panel flag show the effect of adding. All but the last test
 * use a small fixed set of rows; the last loads the real database in the background.
 */
#include "app/addcity/ZVAddCityRowsSource.h"
#include "app/addcity/ZVClockTableViewSource.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "platform/core/Dispatch.h"
#include "tests/support/TestSupport.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

QVariantMap cityRecord(const QString& name, const QString& zone)
{
    return { { "City", name }, { "TimeZone", zone }, { "CountryCode", "XX" }, { "lat", 0.0 },
        { "long", 0.0 } };
}

// Six rows mixing accents and scripts, in the order the filter is expected to keep. Only Paris and
// Zurich have a record to store, so the tests that add a city use Zurich.
ZVAddCityRowsSource::DataPointer sampleRows()
{
    return ZVAddCityRowsSource::fromRows(
        {
            { "osaka", QString::fromUtf8("Ōsaka - Japan"), {} },
            { "paris", "Paris - France", {} },
            { "parramatta", "Parramatta - Australia", {} },
            { "moscow", QString::fromUtf8("Москва - Россия"), {} },
            { "saopaulo", QString::fromUtf8("São Paulo - Brazil"), {} },
            { "zurich", QString::fromUtf8("Zürich - Switzerland"), {} },
        },
        { { "paris", cityRecord("Paris", "Europe/Paris") },
            { "zurich", cityRecord("Zurich", "Europe/Zurich") } });
}

// Records what the source asks of its list.
struct FakeList : ZVClockTableViewSourceDelegate {
    int reloads = 0;
    // Holds every index asked for, in order, so a test can also tell that no request was made.
    QList<qsizetype> selections;
    void reloadData() override { ++reloads; }
    void moveSelectionToIndex(qsizetype index) override { selections << index; }
    void moveTableViewSlectionDown(bool) override { }
};

// Starts each test with no stored clocks, the panel flag on and the sample rows loaded. The list
// is declared before the source and so outlives it, which keeps the source's delegate valid to the
// end.
class AddCitySourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZVUCPreferences::saveDicoOfClocksUnit({});
        ZVUCPreferences::saveClocksUnitOrder({});
        menus()->setIsAddCityPanelVisible(true);
        source.setCityTableViewDelegate(&list);
        source.setData(sampleRows());
    }
    static ZVMainMenuModel* menus() { return QXPreferencesModel::sharedInstance().menusModel(); }
    QStringList shownIds() const
    {
        QStringList ids;
        for (qsizetype row = 0; row < source.filteredCount(); ++row)
            ids << source.identifierAtRow(row);
        return ids;
    }
    FakeList list;
    ZVClockTableViewSource source;
};

TEST_F(AddCitySourceTest, FilterIgnoresCaseAndDiacriticsAndKeepsTheSortedOrder)
{
    struct Case {
        const char* typed;
        QStringList expected;
    } cases[] = {
        { "zurich", { "zurich" } }, { "ZÜRICH", { "zurich" } }, { "par", { "paris", "parramatta" } },
        { "sao paulo", { "saopaulo" } }, { "osaka", { "osaka" } }, { "моск", { "moscow" } },
        { "france", { "paris" } }, // the country is part of the searched text
        { "a - ", { "osaka", "parramatta" } }, // the Cyrillic "а" of Москва is another letter
        { "xyz", {} }, { "", {} }, // nothing typed shows nothing
    };
    // One source serves every case in turn, so this also shows that a new term replaces the
    // previous result and does not narrow it further.
    for (const Case& c : cases) {
        source.setSearchTerm(QString::fromUtf8(c.typed));
        EXPECT_EQ(shownIds(), c.expected) << c.typed;
    }
}

TEST_F(AddCitySourceTest, TypingSelectsTheFirstMatchAndTheSelectionStaysWithinTheRows)
{
    source.setSearchTerm("par");
    ASSERT_EQ(list.selections, QList<qsizetype>({ 0 }));
    // Drops the selection made by typing, so that only the explicit moves are compared.
    list.selections.clear();
    for (qsizetype asked : { qsizetype(-3), qsizetype(-1), qsizetype(1), qsizetype(2), qsizetype(40) })
        source.moveSelectionToIndex(asked);
    // Two rows allow 0 and 1: -3 and -1 are raised to 0, 1 stays, and 2 and 40 are lowered to 1.
    EXPECT_EQ(list.selections, QList<qsizetype>({ 0, 0, 1, 1, 1 }));

    list.selections.clear();
    source.setSearchTerm("nothing here");
    source.moveSelectionToIndex(0);
    EXPECT_TRUE(list.selections.isEmpty()) << "no rows, nothing selected";
}

// The city has to appear in both stores, the dictionary of records and the list that gives their
// order.
TEST_F(AddCitySourceTest, AddingACityStoresItLastAndClosesThePanel)
{
    source.setSearchTerm("zurich");
    source.addCityAtRow(0);
    EXPECT_TRUE(ZVUCPreferences::getDicoOfClocksUnit().contains("zurich"));
    EXPECT_EQ(ZVUCPreferences::getClocksUnitOrder().last().toString(), "zurich");
    EXPECT_FALSE(menus()->isAddCityPanelVisible());
}

TEST_F(AddCitySourceTest, AddingAnExistingCityChangesNothingAndStillCloses)
{
    // The stored name differs from the "Zurich" of the sample record, so an overwrite would show
    // in the name.
    QVariantMap mine = cityRecord("My Zurich", "Europe/Zurich");
    ZVUCPreferences::saveDicoOfClocksUnit({ { "zurich", mine } });
    ZVUCPreferences::saveClocksUnitOrder({ "zurich" });
    source.setSearchTerm("zurich");
    source.addCityAtRow(0);
    EXPECT_EQ(
        ZVUCPreferences::getDicoOfClocksUnit().value("zurich").toMap().value("City").toString(), "My Zurich");
    EXPECT_EQ(ZVUCPreferences::getClocksUnitOrder().size(), 1);
    EXPECT_FALSE(menus()->isAddCityPanelVisible());
}

// The term matches nothing, so even row 0 is out of range. The panel stays open because nothing
// was added.
TEST_F(AddCitySourceTest, AddingWithoutAShownRowDoesNothing)
{
    source.setSearchTerm("xyz");
    for (qsizetype row : { qsizetype(-1), qsizetype(0), qsizetype(5) })
        source.addCityAtRow(row);
    EXPECT_TRUE(ZVUCPreferences::getDicoOfClocksUnit().isEmpty());
    EXPECT_TRUE(menus()->isAddCityPanelVisible());
}

TEST_F(AddCitySourceTest, TextTypedWhileTheRowsLoadIsAppliedWhenTheyArrive)
{
    ZVClockTableViewSource loading;
    FakeList other;
    loading.setCityTableViewDelegate(&other);
    std::function<void(ZVAddCityRowsSource::DataPointer)> deliver;
    // Keeps the delivery function instead of calling it, which holds the load open until the test
    // chooses to finish it.
    loading.setLoader([&deliver](QObject*, auto done) { deliver = std::move(done); });
    loading.loadSource();
    loading.setSearchTerm("par");
    EXPECT_EQ(loading.filteredCount(), 0);
    ASSERT_TRUE(deliver);
    deliver(sampleRows());
    // The term typed before the rows came is applied on delivery, without being typed again.
    EXPECT_EQ(loading.filteredCount(), 2);
    EXPECT_EQ(loading.textAtRow(0), "Paris - France");
}

// The real database, loaded in the background: delivered to a living receiver, dropped for a
// receiver gone before the rows are ready.
TEST(AddCityRowsLoad, RowsReachOnlyAReceiverThatStillExists)
{
    ZVAddCityRowsSource::DataPointer delivered;
    auto alive = std::make_unique<QObject>();
    ZVAddCityRowsSource::loadAsync(alive.get(), [&delivered](auto data) { delivered = data; });

    bool reachedGone = false;
    auto gone = std::make_unique<QObject>();
    ZVAddCityRowsSource::loadAsync(gone.get(), [&reachedGone](auto) { reachedGone = true; });
    // The receiver is destroyed right after its load was started, before this thread has processed
    // any events.
    gone.reset();

    ASSERT_TRUE(zvtest::waitUntil([&] { return delivered != nullptr; }, 20000));
    // Waits for the second load too, then runs the queued events. Without both steps the check
    // below could pass merely because that load had not finished yet.
    platform::Dispatch::waitForBackground();
    QCoreApplication::processEvents();
    EXPECT_FALSE(reachedGone);
    ASSERT_GT(delivered->rows.size(), 1000u);
    // Points into the delivered rows, so it is valid only while that data is held.
    const ZVAddCityRowsSource::Row* zurich = nullptr;
    // The filter gives indexes into the full row list, and the plain spelling may match several
    // places, so the accented name is picked out of the matches.
    for (qsizetype index : ZVAddCityRowsSource::filter(*delivered, "zurich")) {
        const auto& row = delivered->rows[static_cast<size_t>(index)];
        if (row.text.startsWith(QString::fromUtf8("Zürich")))
            zurich = &row;
    }
    ASSERT_NE(zurich, nullptr) << "the accented name is found without its accent";
    EXPECT_TRUE(ZVAddCityRowsSource::record(*delivered, zurich->identifier).has_value());
}

} // namespace
