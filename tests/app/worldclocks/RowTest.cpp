#include "app/core/support/ZVNotices.h"
#include "tests/app/worldclocks/WorldClockListFixture.h"
#include "tests/support/BindingWarnings.h"

#include "app/clockfaces/deletebutton/QXDeleteButton.h"
#include "app/clockfaces/placer/ZVClockUnitComplicationsManager.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/interfacekit/buttons/QXButtonLayers.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "app/worldclocks/ZVClockUnitView.h"
#include "app/worldclocks/ZVClockUnitViewMiniMode.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Layer.h"

#include <QApplication>
#include <QGuiApplication>
#include <cmath>
#include <functional>

namespace {

const QString none = ZVClockUnitComplicationsManager::noneIdentifier;
const QVariantList country { "com.complication.country" };
const QVariantList empty { none };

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

enum class Kind { Regular, Horizontal, Mini };

const char* nameOf(Kind kind)
{
    return kind == Kind::Regular ? "regular" : kind == Kind::Horizontal ? "horizontal" : "mini";
}

ZVClockUnitViewBase* makeRow(Kind kind)
{
    switch (kind) {
    case Kind::Regular:
        return new ZVClockUnitView;
    case Kind::Horizontal:
        return new ZVClockUnitViewHorizontal;
    case Kind::Mini:
        break;
    }
    return new ZVClockUnitViewMiniMode;
}

// The row size each kind is placed at for a city height h.
QSizeF rowSize(Kind kind, double h)
{
    switch (kind) {
    case Kind::Regular:
        return { 300, 3 * h };
    case Kind::Horizontal:
        return { 7.5 * h + 4, 9 * h };
    case Kind::Mini:
        break;
    }
    return { 94, 90 };
}

// Where a view lies in an ancestor, with y measured from the ancestor's top whatever the
// flipping of the views between them.
QRectF rectIn(const platform::View* view, const platform::View* ancestor)
{
    QRectF r(QPointF(0, 0), view->frame().size());
    for (const platform::View* v = view; v && v != ancestor; v = v->superview()) {
        const platform::View* parent = v->superview();
        if (!parent)
            break;
        const QRectF f = v->frame();
        const double top = parent->isFlipped() ? f.y() : parent->frame().height() - f.y() - f.height();
        r.translate(f.x(), top);
    }
    return r;
}

void expectRect(const QRectF& actual, const QRectF& expected, const std::string& what)
{
    const double e = 0.01;
    EXPECT_TRUE(std::abs(actual.x() - expected.x()) < e && std::abs(actual.y() - expected.y()) < e
        && std::abs(actual.width() - expected.width()) < e
        && std::abs(actual.height() - expected.height()) < e)
        << what << ": got " << actual.x() << "," << actual.y() << " " << actual.width() << "x"
        << actual.height() << ", want " << expected.x() << "," << expected.y() << " " << expected.width()
        << "x" << expected.height();
}

// Receives the removal notices and the clock id they carry.
struct RemovalRecorder {
    RemovalRecorder()
    {
        platform::NotificationCenter::defaultCenter().addObserver(&receiver,
            QString::fromLatin1(ZVNotices::worldClocksToBeRemoved),
            [this](const platform::Notification& n) { ids << n.userInfo.value("object").toString(); });
    }
    QObject receiver;
    QStringList ids;
};

} // namespace

// One row of each kind, built at once with its changes applied at once, for the clock "paris".
class RowTest : public WorldClockListFixture {
public:
    void SetUp() override
    {
        WorldClockListFixture::SetUp();
        ZVClockUnitViewBase::setRunsChangesAtOnceForTesting(true);
    }
    void TearDown() override
    {
        if (row) {
            row->removeCustomControl();
            delete row.data();
        }
        ZVClockUnitViewBase::setRunsChangesAtOnceForTesting(false);
        WorldClockListFixture::TearDown();
    }
    ZVClockUnitViewBase* build(Kind kind, const QVariantMap& settings = {})
    {
        if (row) {
            row->removeCustomControl();
            delete row.data();
        }
        if (!settings.isEmpty())
            appearance()->setComplicationDictionary(settings);
        row = makeRow(kind);
        row->setTranslatesAutoresizingMaskIntoConstraints(true);
        row->setBundleIdentifier("paris");
        row->buildNow();
        return row;
    }
    // Lays the row out at its kind's size for the city height h.
    void layOut(Kind kind, double h)
    {
        row->applyCityHeight(h);
        row->setFrame(QRectF(QPointF(0, 0), rowSize(kind, h)));
        row->layoutSubtreeIfNeeded();
    }
    static ZVMainMenuModel* menus() { return QXPreferencesModel::sharedInstance().menusModel(); }
    QPointer<ZVClockUnitViewBase> row;
};

// In the compact window's 320-point row, the city name and the time are whole at the largest text
// size: they shrink to fit their columns (never below the default size) instead of being cut.
TEST_F(RowTest, CompactRowKeepsCityAndTimeWholeAtTheLargestTextSize)
{
    setRecord("paris", zvtest::cityEntry("San Francisco", "America/Los_Angeles"));
    QXFontManager& fonts = QXFontManager::sharedInstance();
    const QString before = fonts.macOSPreferredContentSizeCategory();
    for (const char* size : { "NSCTContentSizeCategoryL", "NSCTContentSizeCategoryAccessibilityXXXL" }) {
        SCOPED_TRACE(size);
        fonts.setMacOSPreferredContentSizeCategory(QString::fromLatin1(size));
        fonts.notifyNeedUIRefresh();
        auto* unit = static_cast<ZVClockUnitView*>(build(Kind::Regular, slotSettings(false, empty, country, country)));
        const double h = QXLayoutContraintsForTextAttribute::sharedInstance()
                             .heightConstraintForComplicationCityNameAttributes();
        row->applyCityHeight(h);
        row->setFrame(QRectF(0, 0, 320, 3 * h));
        row->layoutSubtreeIfNeeded();
        settle();
        for (QXViewLight* column : { unit->cityContainerView(), unit->digitalContainerView() }) {
            const QList<QXTextLabel*> labels = column->findChildren<QXTextLabel*>();
            ASSERT_FALSE(labels.isEmpty());
            for (QXTextLabel* label : labels) {
                if (!label->string() || label->string()->isEmpty())
                    continue;
                SCOPED_TRACE(label->string()->string().toStdString());
                EXPECT_FALSE(label->isTextCut());
                EXPECT_GE(label->shownTextScale(), 0.69);
            }
        }
    }
    fonts.setMacOSPreferredContentSizeCategory(before);
    fonts.notifyNeedUIRefresh();
}

TEST_F(RowTest, EveryKindOfRowBindsOnlyPropertiesThatExist)
{
    for (Kind kind : { Kind::Regular, Kind::Horizontal, Kind::Mini }) {
        for (bool digital : { false, true }) {
            SCOPED_TRACE(testing::Message() << nameOf(kind) << (digital ? " digital" : " analog"));
            zvtest::BindingWarnings warnings;
            build(kind, slotSettings(digital, country, country, country));
            layOut(kind, 20);
            EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join(QLatin1Char('\n')).toStdString();
        }
    }
}

// The frames of the side-by-side card at h = 20: a card of 7.5 h by 9 h with its strips, and the
// places the slot flags give the time text and the slot containers.
TEST_F(RowTest, HorizontalCardGeometryAtCityHeight20)
{
    struct Case {
        const char* name;
        QVariantMap settings;
        QRectF digital, topRight, bottomRight, city, bottomLeft; // in their strips
    };
    const Case cases[] = {
        // Analog, every slot: the time in the top strip before the top-right column; the
        // bottom-right slot below the strip; the city above the bottom-left slot.
        { "analog, all slots", slotSettings(false, country, country, country), { 0, 1.5, 117, 20 },
            { 125, 1.5, 9, 20 }, { 0, 23, 117, 14 }, { 0, 0, 134, 20 }, { 0, 20, 134, 14 } },
        // Digital without slots: the time above the strip, the top-right column beyond its
        // end, the bottom-right slot above the strip and the bottom-left slot below its strip.
        { "digital, no slots", slotSettings(true, empty, empty, empty), { 0, -20, 134, 20 },
            { 142, 1.5, 9, 20 }, { 0, -14, 134, 14 }, { 0, 0, 134, 20 }, { 0, 37, 134, 14 } },
        // Digital with a bottom-right slot: it takes the middle of the top strip.
        { "digital, bottom right", slotSettings(true, empty, empty, country), { 0, -20, 134, 20 },
            { 142, 1.5, 9, 20 }, { 0, 4.5, 134, 14 }, { 0, 0, 134, 20 }, { 0, 37, 134, 14 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* card = static_cast<ZVClockUnitViewHorizontal*>(build(Kind::Horizontal, c.settings));
        layOut(Kind::Horizontal, 20);
        QXViewLight* box = card->cardView();
        expectRect(rectIn(box, card), { 2, 0, 150, 180 }, "card");
        expectRect(rectIn(card->topInnerContainerView(), box), { 8, 0, 134, 23 }, "top strip");
        expectRect(rectIn(card->middleInnerContainerView(), box), { 0, 23, 150, 120 }, "middle area");
        expectRect(rectIn(card->bottomInnerContainerView(), box), { 8, 143, 134, 37 }, "bottom strip");
        expectRect(rectIn(card->analogContainerView(), box), { 15, 23, 120, 120 }, "analog");
        expectRect(rectIn(card->wideDigitalContainerView(), box), { 0, 23, 150, 120 }, "wide digital");
        expectRect(rectIn(card->miniComplicationContainerView(), box), { 132, 96, 10, 80 }, "icon column");
        expectRect(rectIn(card->selectionContainerView(), box), { 0, 178, 150, 2 }, "selection strip");
        expectRect(rectIn(card->deleteContainerView(), box), { 150, 0, 0, 44 }, "delete area");
        QXViewLight* top = card->topInnerContainerView();
        QXViewLight* bottom = card->bottomInnerContainerView();
        expectRect(rectIn(card->digitalContainerView(), top), c.digital, "time text");
        expectRect(rectIn(card->rightComplicationContainerView(), top), c.topRight, "top right");
        expectRect(rectIn(card->bottomComplicationContainerView(), top), c.bottomRight, "bottom right");
        expectRect(rectIn(card->cityContainerView(), bottom), c.city, "city");
        expectRect(rectIn(card->leftComplicationContainerView(), bottom), c.bottomLeft, "bottom left");
    }
}

// The mini card at h = 16: 90 points square with 2-point side margins; the middle area starts
// h/2 below the card's top with the digital face and 2 points below it with the analog face.
TEST_F(RowTest, MiniCardGeometryAtCityHeight16)
{
    struct Case {
        const char* name;
        QVariantMap settings;
        QRectF middle, analog;
        bool topRightPinned;
    };
    const Case cases[] = {
        { "digital, top right", slotSettings(true, country, empty, empty), { 0, 8, 90, 68 },
            { 11, 8, 68, 68 }, true },
        { "analog, no slots", slotSettings(false, empty, empty, empty), { 0, 2, 90, 74 }, { 8, 2, 74, 74 },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* card = static_cast<ZVClockUnitViewMiniMode*>(build(Kind::Mini, c.settings));
        layOut(Kind::Mini, 16);
        QXViewLight* box = card->cardView();
        expectRect(rectIn(box, card), { 2, 0, 90, 90 }, "card");
        expectRect(rectIn(card->topInnerContainerView(), box), { 8, 0, 74, 16 }, "top strip");
        expectRect(rectIn(card->bottomInnerContainerView(), box), { 8, 72, 74, 16 }, "bottom strip");
        expectRect(rectIn(card->middleInnerContainerView(), box), c.middle, "middle area");
        expectRect(rectIn(card->analogContainerView(), box), c.analog, "analog");
        expectRect(rectIn(card->cityContainerView(), box), { 8, 72, 74, 16 }, "city");
        expectRect(rectIn(card->miniComplicationContainerView(), card->topInnerContainerView()),
            { 0, 2.75, 42, 10.5 }, "icon row");
        expectRect(rectIn(card->selectionContainerView(), box), { 0, 88, 90, 2 }, "selection strip");
        if (c.topRightPinned)
            expectRect(rectIn(card->rightComplicationContainerView(), card->topInnerContainerView()),
                { 67, -2.5, 7, 21 }, "top right");
        // The card's own slots: none but the top-right one has a container.
        ZVClockUnitComplicationsManager* placer = card->complicationsManager();
        ASSERT_TRUE(placer);
        EXPECT_FALSE(placer->bottomLeftComplicationContainer());
        EXPECT_FALSE(placer->bottomRightComplicationContainer());
        EXPECT_FALSE(placer->digitalViewContainer());
        EXPECT_FALSE(placer->deleteContainer());
        EXPECT_TRUE(placer->topRightComplicationContainer());
    }
}

// The regular row at h = 20, 300 points wide: 3 h high, the analog face a square in the middle,
// the city in the middle third (half a city height higher with a bottom-left slot), the time
// centred (moved up with a bottom-right slot), a 9-point top-right column 6 points inside.
TEST_F(RowTest, RegularRowGeometryAtCityHeight20)
{
    struct Case {
        const char* name;
        QVariantMap settings;
        QRectF analog, right, topRight;
        double cityTop, timeTop, timeHeight;
        double bottomRightCentre; // -1: hidden
    };
    const Case cases[] = {
        { "analog, no slots", slotSettings(false, empty, empty, empty), { 120, 0, 60, 60 },
            { 180, 0, 112, 60 }, { 300, 20, 0, 20 }, 20, 20, 20, -1 },
        { "analog, all slots", slotSettings(false, country, country, country), { 120, 0, 60, 60 },
            { 180, 0, 97, 60 }, { 285, 13, 9, 20 }, 10, 13, 20, 43 },
        { "digital, all slots", slotSettings(true, country, country, country), { 120, 0, 0, 60 },
            { 120, 0, 157, 60 }, { 285, 8.8, 9, 32 }, 10, 8.8, 32, 50.8 },
        { "digital, no slots", slotSettings(true, empty, empty, empty), { 120, 0, 0, 60 },
            { 120, 0, 172, 60 }, { 300, 14, 0, 32 }, 20, 14, 32, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* unit = static_cast<ZVClockUnitView*>(build(Kind::Regular, c.settings));
        layOut(Kind::Regular, 20);
        expectRect(rectIn(unit->leftContainerView(), unit), { 8, 0, 112, 60 }, "left");
        expectRect(rectIn(unit->analogContainerView(), unit), c.analog, "analog");
        expectRect(rectIn(unit->rightContainerView(), unit), c.right, "right");
        expectRect(rectIn(unit->rightComplicationContainerView(), unit), c.topRight, "top right");
        expectRect(rectIn(unit->deleteContainerView(), unit), { 300, 0, 0, 60 }, "delete");
        expectRect(rectIn(unit->selectionContainerView(), unit), { 0, 0, 2, 60 }, "selection");
        expectRect(rectIn(unit->cityContainerView(), unit), { 8, c.cityTop, 112, 20 }, "city");
        expectRect(rectIn(unit->miniComplicationContainerView(), unit), { 8, 50, 112, 10 }, "icons");
        const QRectF time = rectIn(unit->digitalContainerView(), unit);
        expectRect(time, { c.right.x(), c.timeTop, c.right.width(), c.timeHeight }, "time");
        EXPECT_DOUBLE_EQ(rectIn(unit->leftComplicationContainerView(), unit).top(), 30);
        EXPECT_EQ(unit->leftComplicationContainerView()->alphaValue(), c.cityTop == 10 ? 1 : 0);
        EXPECT_EQ(unit->bottomComplicationContainerView()->alphaValue(), c.bottomRightCentre < 0 ? 0 : 1);
        if (c.bottomRightCentre >= 0) {
            EXPECT_NEAR(rectIn(unit->bottomComplicationContainerView(), unit).center().y(),
                c.bottomRightCentre, 0.01);
        }
    }
}

TEST_F(RowTest, RightToLeftMirrorsTheRegularRow)
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    auto* unit
        = static_cast<ZVClockUnitView*>(build(Kind::Regular, slotSettings(false, country, country, country)));
    layOut(Kind::Regular, 20);
    expectRect(rectIn(unit->leftContainerView(), unit), { 180, 0, 112, 60 }, "city side");
    expectRect(rectIn(unit->rightComplicationContainerView(), unit), { 6, 13, 9, 20 }, "top right");
    expectRect(rectIn(unit->selectionContainerView(), unit), { 298, 0, 2, 60 }, "selection");
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// The slot flags of every kind; an absent slot array reads as none, so the row hides its
// container instead of keeping room for a complication that never comes.
TEST_F(RowTest, SlotFlagsAndAnimationDurations)
{
    const struct {
        QVariantMap dictionary;
        bool digital, led, left, right;
    } cases[] = {
        { slotSettings(true, country, country, country), true, true, true, true },
        { slotSettings(false, empty, empty, empty), false, false, false, false },
        { slotSettings(true, empty, country, empty), true, false, true, false },
        { slotSettings(false, country, empty, country), false, true, false, true },
        { slotSettings(true, QVariant(), QVariant(), QVariant()), true, false, false, false },
        { slotSettings(true, QVariantList {}, QVariantList {}, QVariantList {}), true, false, false, false },
    };
    for (Kind kind : { Kind::Regular, Kind::Horizontal, Kind::Mini }) {
        SCOPED_TRACE(nameOf(kind));
        std::unique_ptr<ZVClockUnitViewBase> fresh(makeRow(kind));
        EXPECT_EQ(fresh->animDuration(), -1);
        EXPECT_EQ(fresh->animDurationDelete(), -1);
        build(kind);
        // The binding delivered the current settings once, without animation.
        EXPECT_EQ(row->animDuration(), 0);
        EXPECT_EQ(row->animDurationDelete(), kind == Kind::Mini ? -1 : 0.25f);
        int i = 0;
        for (const auto& c : cases) {
            appearance()->setComplicationDictionary(c.dictionary);
            EXPECT_EQ(row->animDuration(), 0.25f);
            EXPECT_EQ(row->isDigital(), c.digital) << i;
            EXPECT_EQ(row->isLedComp(), c.led) << i;
            EXPECT_EQ(row->isLeftComp(), c.left) << i;
            EXPECT_EQ(row->isRightComp(), c.right) << i;
            ++i;
        }
    }
}

// Delete-city mode slides the delete area in and fades out the time and the top-right column;
// the placer's red button announces the row's clock. Leaving the mode takes the button out.
TEST_F(RowTest, DeleteModeShowsTheButtonAndAnnouncesTheClock)
{
    for (Kind kind : { Kind::Regular, Kind::Horizontal }) {
        SCOPED_TRACE(nameOf(kind));
        build(kind, slotSettings(false, country, country, country));
        layOut(kind, 20);
        const double side = kind == Kind::Regular ? 60 : 44;
        EXPECT_EQ(row->deleteContainerView()->frame().width(), 0);
        menus()->setIsDeleteCityModeVisible(true);
        EXPECT_TRUE(zvtest::waitUntil(
            [&] { return std::abs(row->deleteContainerView()->frame().width() - side) < 0.01; }));
        EXPECT_EQ(row->deleteContainerView()->alphaValue(), 1);
        EXPECT_EQ(row->rightComplicationContainerView()->alphaValue(), 0);
        auto* button = qobject_cast<QXDeleteButton*>(row->deleteContainerView()->subviews().value(0));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->bundleIdentifier(), "paris");
        RemovalRecorder removals;
        button->performClick();
        row->accessibilityPerformPress();
        EXPECT_EQ(removals.ids, QStringList({ "paris", "paris" }));
        EXPECT_TRUE(row->accessibilityLabelText().endsWith(", Delete"));

        menus()->setIsDeleteCityModeVisible(false);
        EXPECT_TRUE(zvtest::waitUntil([&] { return row->deleteContainerView()->subviews().isEmpty(); }));
        EXPECT_EQ(row->deleteContainerView()->alphaValue(), 0);
        EXPECT_EQ(row->rightComplicationContainerView()->alphaValue(), 1);
        row->accessibilityPerformPress();
        EXPECT_EQ(removals.ids.size(), 2);
    }
}

// A row built while delete-city mode is on shows its button at once; the settings preview and
// the mini card never enter the mode.
TEST_F(RowTest, DeleteModeAlreadyOnAtBuild)
{
    menus()->setIsDeleteCityModeVisible(true);
    struct Case {
        Kind kind;
        bool preview;
        bool shows;
    };
    for (const Case& c : { Case { Kind::Regular, false, true }, Case { Kind::Horizontal, false, true },
             Case { Kind::Regular, true, false }, Case { Kind::Mini, false, false } }) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + (c.preview ? " preview" : ""));
        if (row) {
            row->removeCustomControl();
            delete row.data();
        }
        row = makeRow(c.kind);
        row->setTranslatesAutoresizingMaskIntoConstraints(true);
        if (auto* unit = qobject_cast<ZVClockUnitView*>(row.data()))
            unit->setIsDisplayedInPreferences(c.preview);
        row->setBundleIdentifier("paris");
        row->buildNow();
        // No waiting: the attach applies the mode without animation.
        EXPECT_EQ(row->isDeleteCityModeVisible(), c.shows);
        EXPECT_EQ(row->deleteContainerView() && !row->deleteContainerView()->subviews().isEmpty(), c.shows);
        RemovalRecorder removals;
        row->accessibilityPerformPress();
        EXPECT_EQ(removals.ids.size(), c.shows ? 1 : 0);
    }
    menus()->setIsDeleteCityModeVisible(false);
}

TEST_F(RowTest, ShowMenuAsksTheListDelegate)
{
    RecordingDelegate delegate;
    ZVClockCombinedContentView content;
    content.setDelegate(&delegate);
    for (Kind kind : { Kind::Regular, Kind::Horizontal, Kind::Mini }) {
        build(kind);
        content.addSubview(row);
        EXPECT_FALSE(row->accessibilityPerformShowMenu());
        row->removeFromSuperview();
    }
    // The mini card has no menu of its own.
    EXPECT_EQ(delegate.calls, QStringList({ "secondary:paris", "secondary:paris" }));
    content.setDelegate(nullptr);
}

TEST_F(RowTest, TeardownEmptiesTheRowAndUnbinds)
{
    for (Kind kind : { Kind::Regular, Kind::Horizontal, Kind::Mini }) {
        SCOPED_TRACE(nameOf(kind));
        build(kind, slotSettings(true, country, country, country));
        row->removeCustomControl();
        EXPECT_FALSE(row->complicationsManager());
        EXPECT_TRUE(row->complicationDictionary().isEmpty());
        // Later settings reach the row no more.
        appearance()->setComplicationDictionary(slotSettings(false, empty, empty, empty));
        EXPECT_TRUE(row->complicationDictionary().isEmpty());
        EXPECT_TRUE(row->subviews().isEmpty());
    }
}

TEST(RowLifecycle, DeleteModeOffBeforeBuildDoesNothing)
{
    ZVClockUnitViewHorizontal row;
    row.setIsDeleteCityModeVisible(false);
    EXPECT_FALSE(row.isDeleteCityModeVisible());
    EXPECT_EQ(row.animDuration(), -1);
    EXPECT_FALSE(row.isInitCompleted());
}

// The delete button: a red disc (darker while pressed) under a white bin half the button's width,
// centred; the disc follows the button's size at the next layout.
TEST(DeleteButton, DiscAndBinFollowTheButtonSize)
{
    QXDeleteButton button;
    button.setTranslatesAutoresizingMaskIntoConstraints(true);
    struct Case {
        double side;
        float scale;
    };
    for (const Case& c : { Case { 40, 40.f / 46 }, Case { 24, 24.f / 46 } }) {
        button.setFrame(QRectF(0, 0, c.side, c.side));
        button.layout();
        EXPECT_FLOAT_EQ(button.deletelayer()->scale(), c.scale);
        const double icon = QXDeleteButton::trashDesignSize * c.scale;
        EXPECT_NEAR(icon, c.side / 2, 1e-4);
        EXPECT_NEAR(button.deletelayer()->position().x(), (c.side - icon) / 2, 1e-4);
        EXPECT_NEAR(button.deletelayer()->position().y(), (c.side + icon) / 2, 1e-4);
        EXPECT_EQ(button.backgroundLayer()->path().boundingRect(), QRectF(0, 0, c.side, c.side));
    }
    EXPECT_EQ(button.backgroundLayer()->fillColor(), QColor(255, 60, 50));
    button.setHighlighted(true);
    EXPECT_EQ(button.backgroundLayer()->fillColor(), QColor(210, 50, 40));
    button.setHighlighted(false);
    EXPECT_EQ(button.backgroundLayer()->fillColor(), QColor(255, 60, 50));
}

TEST(DeleteButton, ClickAnnouncesItsClock)
{
    QXDeleteButton button;
    button.setBundleIdentifier("tokyo");
    RemovalRecorder removals;
    button.performClick();
    EXPECT_EQ(removals.ids, QStringList({ "tokyo" }));
}

// The list makes the row kind of its layout.
TEST_F(RowTest, ListMakesTheRowOfItsLayout)
{
    struct Case {
        bool horizontal, mini;
        const char* className;
    };
    for (const Case& c :
        { Case { false, false, "ZVClockUnitView" }, Case { true, false, "ZVClockUnitViewHorizontal" },
            Case { false, true, "ZVClockUnitViewMiniMode" } }) {
        platform::View container;
        container.setTranslatesAutoresizingMaskIntoConstraints(true);
        container.setFrame(QRectF(0, 0, 400, 300));
        ZVWorldClocksController list;
        list.initCustomControlInContainerIsHorizontalStackingIsMiniMode(&container, c.horizontal, c.mini);
        ASSERT_TRUE(zvtest::waitUntil([&] { return list.isInitCompleted(); }));
        const auto rows = list.contentView()->unitViews();
        ASSERT_FALSE(rows.isEmpty());
        for (const auto& view : rows)
            EXPECT_STREQ(view->metaObject()->className(), c.className);
        list.removeCustomControl();
        QTest::qWait(1);
    }
}

// Keyboard focus on a regular row or a card draws a ring of the highlight colour along the row
// or the card, on a light and on a dark window; focus from a click draws none, and the ring
// leaves with the focus.
TEST_F(RowTest, KeyboardFocusDrawsARingAlongTheRowOrCard)
{
    for (Kind kind : { Kind::Regular, Kind::Horizontal }) {
        for (const QColor& window : { QColor(0xf4, 0xf4, 0xf4), QColor(0x2a, 0x2a, 0x2e) }) {
            SCOPED_TRACE(nameOf(kind));
            SCOPED_TRACE(window.name().toStdString());
            platform::View backdrop;
            QPalette palette = backdrop.palette();
            palette.setColor(QPalette::Window, window);
            backdrop.setPalette(palette);
            backdrop.setAutoFillBackground(true);
            backdrop.setTranslatesAutoresizingMaskIntoConstraints(true);
            const QSizeF size = rowSize(kind, 20);
            backdrop.setFrame(QRectF(0, 0, 2 * size.width(), size.height()));
            build(kind);
            auto* other = makeRow(kind);
            for (ZVClockUnitViewBase* r : { row.data(), other }) {
                r->setTranslatesAutoresizingMaskIntoConstraints(true);
                backdrop.addSubview(r);
            }
            other->setBundleIdentifier("paris");
            other->buildNow();
            row->setFrame(QRectF(QPointF(0, 0), size));
            other->setFrame(QRectF(QPointF(size.width(), 0), size));
            backdrop.layoutSubtreeIfNeeded();
            backdrop.show();
            backdrop.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&backdrop));

            // Along the host's leading edge, half-way down, and a few pixels inside it.
            const QWidget* host = row->focusRing()->parentWidget();
            const QPoint edge = host->mapTo(&backdrop, QPoint(1, host->height() / 2));
            const QPoint inside = edge + QPoint(6, 0);
            auto pixel = [&](QPoint p) { return backdrop.grab().toImage().pixelColor(p); };
            auto distance = [](const QColor& a, const QColor& b) {
                return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                    + std::abs(a.blue() - b.blue());
            };
            const QColor highlight = row->palette().color(QPalette::Highlight);
            // The window gives its first row the focus as it opens; a click takes it elsewhere.
            other->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(zvtest::waitUntil([&] { return other->hasFocus(); }));
            const QColor before = pixel(edge);

            row->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(zvtest::waitUntil([&] { return row->hasFocus(); }));
            EXPECT_TRUE(row->focusRing()->isRingShown());
            const QColor ring = pixel(edge);
            EXPECT_LT(distance(ring, highlight), 40) << ring.name().toStdString();
            EXPECT_GT(distance(ring, before), 60) << "the ring stands out from the window";
            EXPECT_GT(distance(pixel(inside), highlight), 40) << "the ring keeps to the edge";

            // A click moves the focus to the other row: no ring on either.
            other->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(zvtest::waitUntil([&] { return other->hasFocus(); }));
            EXPECT_FALSE(row->focusRing()->isRingShown());
            EXPECT_FALSE(other->focusRing()->isRingShown());
            EXPECT_LT(distance(pixel(edge), before), 10);

            other->removeCustomControl();
            delete other;
            row->removeCustomControl();
            delete row.data();
        }
    }
}

// Tab moves the focus down the list as it shows, whatever order the rows were made in.
TEST_F(RowTest, TabFollowsTheRowsAsTheyShow)
{
    platform::View container;
    container.setTranslatesAutoresizingMaskIntoConstraints(true);
    container.setFrame(QRectF(0, 0, 400, 400));
    ZVWorldClocksController list;
    list.initCustomControlInContainerIsHorizontalStackingIsMiniMode(&container, false, false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return list.isInitCompleted(); }));
    container.show();
    container.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
    const QStringList shown = list.contentView()->unitViewsOrder();
    ASSERT_GE(shown.size(), 3);
    QWidget* first = list.contentView()->unitViews().value(shown.at(0));
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(zvtest::waitUntil([&] { return first->hasFocus(); }));
    for (int i = 1; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), list.contentView()->unitViews().value(shown.at(i))) << i;
    }
    list.removeCustomControl();
    QTest::qWait(1);
}
