#include "tests/app/worldclocks/WorldClockListFixture.h"

#include "app/worldclocks/QXWorldClocksCompactContainerView.h"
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

// The list is usually built while its container is already on screen (the window shows first, the
// rows arrive on later turns); every row and its card must end up shown inside the container.
TEST_F(ContainerTest, ListBuiltInAShownContainerShowsEveryRow)
{
    struct Case {
        bool compact;
        QSizeF size;
    };
    // Tall enough for five stacked 182-point cards, so every row lies inside.
    for (const Case& c : { Case { false, { 800, 200 } }, Case { true, { 314, 920 } } }) {
        SCOPED_TRACE(c.compact ? "compact" : "large");
        std::unique_ptr<QXWorldClocksLargeContainerView> container(
            c.compact ? new QXWorldClocksCompactContainerView : new QXWorldClocksLargeContainerView);
        container->setTranslatesAutoresizingMaskIntoConstraints(true);
        container->setFrame(QRectF(QPointF(0, 0), c.size));
        container->show();
        container->initCustomControl();
        container->setIsActiveVisible(true);
        ASSERT_TRUE(zvtest::waitUntil([&] { return container->isInitCompleted(); }));
        settle();
        ZVClockCombinedContentView* content = container->worldClockController()->contentView();
        ASSERT_TRUE(content);
        EXPECT_TRUE(content->isVisible());
        EXPECT_EQ(content->geometry(), container->rect());
        const auto rows = content->unitViews();
        ASSERT_EQ(rows.size(), 5);
        const QRect inside = container->rect();
        for (const auto& row : rows) {
            ASSERT_TRUE(row);
            EXPECT_TRUE(row->isVisible());
            const QRect r(row->mapTo(container.get(), QPoint(0, 0)), row->size());
            EXPECT_FALSE(r.isEmpty());
            EXPECT_TRUE(inside.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            // The compact list holds regular rows, the large one side-by-side cards.
            auto* unit = qobject_cast<ZVClockUnitViewBase*>(row.data());
            ASSERT_TRUE(unit);
            EXPECT_EQ(qobject_cast<ZVClockUnitViewHorizontal*>(unit) != nullptr, !c.compact);
            ASSERT_TRUE(unit->cityContainerView());
            EXPECT_TRUE(unit->cityContainerView()->isVisible());
            EXPECT_FALSE(unit->cityContainerView()->geometry().isEmpty());
        }
        EXPECT_EQ(container->qxAlphaValue(), 1);
        container->removeCustomControl();
        settle();
    }
}

#include "ContainerTest.moc"
