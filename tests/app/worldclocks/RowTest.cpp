#include "tests/app/worldclocks/WorldClockListFixture.h"

#include "app/clockfaces/placer/ZVClockUnitComplicationsManager.h"
#include "app/core/settings/ZVMainMenuModel.h"

namespace {

QVariantMap slotSettings(bool digital, const QVariant& right, const QVariant& left, const QVariant& bottom)
{
    QVariantMap d { { "isDigital", digital } };
    if (right.isValid())
        d.insert("rightComplications", right);
    if (left.isValid())
        d.insert("leftComplications", left);
    if (bottom.isValid())
        d.insert("bottomComplications", bottom);
    return d;
}

} // namespace

class RowTest : public WorldClockListFixture {
public:
    void SetUp() override
    {
        WorldClockListFixture::SetUp();
        ZVClockUnitViewHorizontal::setRunsChangesAtOnceForTesting(true);
        row = std::make_unique<ZVClockUnitViewHorizontal>();
        row->setTranslatesAutoresizingMaskIntoConstraints(true);
        row->setBundleIdentifier("paris");
        row->buildNow();
    }
    void TearDown() override
    {
        row->removeCustomControl();
        row.reset();
        ZVClockUnitViewHorizontal::setRunsChangesAtOnceForTesting(false);
        WorldClockListFixture::TearDown();
    }
    void layOut()
    {
        const double h = row->cityHeight();
        row->setFrame(QRectF(0, 0, 7.5 * h + 4, 9 * h));
        row->layoutSubtreeIfNeeded();
    }
    std::unique_ptr<ZVClockUnitViewHorizontal> row;
};

TEST_F(RowTest, ContainerGeometryFollowsCityHeight)
{
    layOut();
    const double h = row->cityHeight();
    ASSERT_GT(h, 0);
    auto sizeOf = [](platform::View* v) { return v->frame().size(); };
    EXPECT_EQ(sizeOf(row->cardView()), QSizeF(7.5 * h, 9 * h));
    EXPECT_EQ(sizeOf(row->topInnerContainerView()), QSizeF(7.5 * h - 16, 1.15 * h));
    EXPECT_EQ(sizeOf(row->middleInnerContainerView()), QSizeF(7.5 * h, 6 * h));
    EXPECT_EQ(sizeOf(row->bottomInnerContainerView()), QSizeF(7.5 * h - 16, 1.85 * h));
    EXPECT_EQ(sizeOf(row->analogContainerView()), QSizeF(6 * h, 6 * h));
    EXPECT_EQ(sizeOf(row->cityContainerView()).height(), h);
    EXPECT_EQ(sizeOf(row->leftComplicationContainerView()).height(), 0.7 * h);
    EXPECT_EQ(sizeOf(row->miniComplicationContainerView()), QSizeF(0.5 * h, 4 * h));
    EXPECT_EQ(sizeOf(row->selectionContainerView()), QSizeF(7.5 * h, 2));
    EXPECT_EQ(row->cardView()->frame().left(), 2);
}

TEST_F(RowTest, SlotFlagsAndAnimationDurations)
{
    const QString none = ZVClockUnitComplicationsManager::noneIdentifier;
    const QVariantList country { "com.complication.country" };
    const QVariantList empty { none };
    const struct {
        QVariantMap dictionary;
        bool digital, led, left, right;
    } cases[] = {
        { slotSettings(true, country, country, country), true, true, true, true },
        { slotSettings(false, empty, empty, empty), false, false, false, false },
        { slotSettings(true, empty, country, empty), true, false, true, false },
        // An absent slot array is none: its container is hidden, not left as an empty gap.
        { slotSettings(true, QVariant(), QVariant(), QVariant()), true, false, false, false },
    };
    EXPECT_EQ(row->animDuration(), 0); // the binding delivered the current settings once
    int i = 0;
    for (const auto& c : cases) {
        row->setComplicationDictionary(c.dictionary);
        EXPECT_EQ(row->animDuration(), 0.25f);
        EXPECT_EQ(row->isDigital(), c.digital) << i;
        EXPECT_EQ(row->isLedComp(), c.led) << i;
        EXPECT_EQ(row->isLeftComp(), c.left) << i;
        EXPECT_EQ(row->isRightComp(), c.right) << i;
        EXPECT_EQ(row->leftComplicationContainerView()->alphaValue(), c.left ? 1 : 0) << i;
        ++i;
    }
    // Without a bottom-left complication the city sits alone and the slot lies below the strip.
    layOut();
    const QRectF strip = row->bottomInnerContainerView()->bounds();
    EXPECT_LT(strip.intersected(row->leftComplicationContainerView()->frame()).height(), 0.01);
}

TEST_F(RowTest, DeleteModeShowsTheDeleteArea)
{
    EXPECT_EQ(row->animDurationDelete(), 0.25f);
    layOut();
    EXPECT_EQ(row->deleteContainerView()->frame().width(), 0);
    row->setIsDeleteCityModeVisible(true);
    // The change animates over a quarter second.
    EXPECT_TRUE(zvtest::waitUntil([&] {
        return std::abs(row->deleteContainerView()->frame().width() - 2.2 * row->cityHeight()) < 0.01;
    }));
    EXPECT_EQ(row->deleteContainerView()->alphaValue(), 1);
    EXPECT_EQ(row->digitalContainerView()->alphaValue(), 0);
    // An accessibility press in delete mode asks for the clock's removal.
    zvtest::NoticeCounter removals(ZVWorldClocksModel::worldClocksToBeRemovedNotice);
    row->accessibilityPerformPress();
    EXPECT_EQ(removals.count, 1);
    row->setIsDeleteCityModeVisible(false);
    row->accessibilityPerformPress();
    EXPECT_EQ(removals.count, 1);
}

TEST(RowLifecycle, DeleteModeOffBeforeBuildDoesNothing)
{
    ZVClockUnitViewHorizontal row;
    row.setIsDeleteCityModeVisible(false);
    EXPECT_FALSE(row.isDeleteCityModeVisible());
    EXPECT_EQ(row.animDuration(), -1);
    EXPECT_FALSE(row.isInitCompleted());
}
