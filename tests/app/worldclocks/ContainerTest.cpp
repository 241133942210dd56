#include "tests/app/worldclocks/WorldClockListFixture.h"

#include "app/worldclocks/QXWorldClocksLargeContainerView.h"

namespace {

class Responsive : public QObject {
    Q_OBJECT
public:
    int updates = 0;
    Q_INVOKABLE void updateResponsiveLargeDesign() { ++updates; }
};

} // namespace

using ContainerTest = WorldClockListFixture;

TEST_F(ContainerTest, EmptyModelIsReadyAtOnceAndAsksForOneLayout)
{
    ZVUCPreferences::saveDicoOfClocksUnit({});
    ZVUCPreferences::saveClocksUnitOrder({});
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    QXWorldClocksLargeContainerView container;
    Responsive responsive;
    container.setDelegateResponsiveController(&responsive);
    container.initCustomControl();
    container.initCustomControl(); // a second call makes no second list
    container.setIsActiveVisible(true);
    EXPECT_EQ(container.qxAlphaValue(), 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return container.isInitCompleted(); }));
    EXPECT_EQ(container.worldClockController()->numberOfItems(), 0);
    EXPECT_EQ(responsive.updates, 1);
    EXPECT_EQ(container.qxAlphaValue(), 1);
    container.removeCustomControl();
    EXPECT_FALSE(container.delegateResponsiveController());
}

TEST_F(ContainerTest, WithClocksReadyOnlyOnceItHasHeight)
{
    QXWorldClocksLargeContainerView container;
    container.setTranslatesAutoresizingMaskIntoConstraints(true);
    container.setFrame(QRectF(0, 0, 800, 0));
    container.initCustomControl();
    ASSERT_TRUE(zvtest::waitUntil([&] { return container.worldClockController()->isInitCompleted(); }));
    EXPECT_FALSE(container.isInitCompleted());
    container.setFrame(QRectF(0, 0, 800, 200));
    EXPECT_TRUE(container.isInitCompleted());
    const int clocks = ZVUCPreferences::getDicoOfClocksUnit().size();
    container.removeCustomControl();
    settle();
    EXPECT_EQ(ZVUCPreferences::getDicoOfClocksUnit().size(), clocks);
}

#include "ContainerTest.moc"
