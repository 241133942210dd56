/*
 * Checks the status light and the object that fills a clock row's slots with complication views.
 * The tests write settings into shared models, then read what the views made of them. The slot
 * tests build a Row, whose containers stay in place while the placer swaps their contents, and
 * compare class names taken from the first subview. A change of settings takes two calls in a
 * fixed order: complicationsDidChange() brings in the new views, and containersAnimDidComplete()
 * clears what was kept for the animation.
 */
#include "app/clockfaces/analog/QXAnalogClockComplicationCommon.h"
#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/clockfaces/corner/ZVCornerComplications.h"
#include "app/clockfaces/digital/QXDigitalClockComplicationCommon.h"
#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/clockfaces/placer/ZVClockUnitComplicationsManager.h"
#include "app/clockfaces/placer/ZVComplicationManager.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/support/ZVComplications.h"
#include "app/interfacekit/palette/QXColor.h"
#include "tests/app/clockfaces/ClockFacesFixture.h"

#include <memory>

class LedAndPlacer : public ClockFacesFixture {
public:
    void TearDown() override
    {
        // Both flags live in a shared model that outlasts the test, so a flag left at 1 would
        // change the shapes and colours a later test sees.
        auto* access = QXPreferencesModel::sharedInstance().accessibilityModel();
        access->setDifferentiateWithoutColor(0);
        access->setColorBlindMode(0);
        ClockFacesFixture::TearDown();
    }
};

TEST_F(LedAndPlacer, LightShapeAndColourFollowBothAccessibilityFlags)
{
    auto* access = QXPreferencesModel::sharedInstance().accessibilityModel();
    // The two flags act apart. Differentiation changes only the shape, and only for states 1 and
    // 2; state 0 stays a circle. The colour-blind mode changes only the colour, for states 0 and
    // 2; state 1 keeps its yellow. With both on, state 2 shows both effects: a rounded square in
    // 227, 52, 34 instead of 246, 70, 52.
    struct Case {
        qint64 differentiate;
        qint64 colorBlind;
        qint32 state;
        qint32 shape;
        QColor colour;
    } cases[] = {
        { 0, 0, 0, LedShapeCircle, QColor(67, 197, 39) },
        { 0, 0, 1, LedShapeCircle, QColor(253, 195, 45) },
        { 0, 0, 2, LedShapeCircle, QColor(246, 70, 52) },
        { 1, 0, 0, LedShapeCircle, QColor(67, 197, 39) },
        { 1, 0, 1, LedShapeTriangle, QColor(253, 195, 45) },
        { 1, 0, 2, LedShapeRoundedSquare, QColor(246, 70, 52) },
        { 0, 1, 0, LedShapeCircle, QColor(73, 53, 195) },
        { 0, 1, 1, LedShapeCircle, QColor(253, 195, 45) },
        { 1, 1, 2, LedShapeRoundedSquare, QColor(227, 52, 34) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.differentiate << c.colorBlind << " state " << c.state);
        access->setDifferentiateWithoutColor(c.differentiate);
        access->setColorBlindMode(c.colorBlind);
        // Each case gets a new layer, made after the flags are set, so no shape or colour carries
        // over from the row before.
        ZVComplicationLedLayer layer;
        layer.setLedFrame(QRectF(0, 0, 9, 9));
        layer.setLedcolor(c.state);
        EXPECT_EQ(layer.currentShape(), c.shape);
        // rgb() leaves alpha out, so this compares the hue alone and says nothing about how opaque
        // the fill is.
        EXPECT_EQ(layer.fillColor().rgb(), c.colour.rgb());
    }
    // Turning the setting off while red is shown turns the square into a circle at once.
    access->setDifferentiateWithoutColor(1);
    ZVComplicationLedLayer layer;
    layer.setLedcolor(2);
    EXPECT_EQ(layer.currentShape(), LedShapeRoundedSquare);
    // No setLedcolor() call follows, so the layer itself has to answer to the changed preference.
    access->setDifferentiateWithoutColor(0);
    EXPECT_EQ(layer.currentShape(), LedShapeCircle);
}

TEST_F(LedAndPlacer, LightWithoutTimeObjectIsUnknownAndSitsBelowTheTop)
{
    ZVComplicationLed unknown;
    unknown.setBundleIdentifier("deleted");
    EXPECT_EQ(unknown.ledcolor(), LedStatus::Unknown);
    EXPECT_EQ(unknown.qxDescription(), QStringLiteral("Unknown"));

    ZVComplicationLed light;
    light.setFrame(QRectF(0, 0, 20, 30));
    light.setBundleIdentifier("paris");
    light.resizeSubLayer();
    // The light is 9 high in a view of 30. It ends at 16 + 9 = 25, which leaves 5 units on that
    // side.
    EXPECT_EQ(light.ledLayer()->frame(), QRectF(0, 16, 20, 9));
    light.setIsMapPin(true);
    // The frame is worked out in resizeSubLayer(), so it is called again once the pin flag is set.
    // A pin has its light at y 0.
    light.resizeSubLayer();
    EXPECT_EQ(light.ledLayer()->frame().y(), 0);
}

namespace {
// A clock row without a window: one container per slot and a placer wired to them. Only content is
// held by a smart pointer; the containers are raw pointers added to it as subviews. The placer is
// declared last and so is destroyed first, while the containers it points to still exist.
struct Row {
    std::unique_ptr<QXViewLight> content = std::make_unique<QXViewLight>();
    QXViewLight* city = new QXViewLight;
    QXViewLight* digital = new QXViewLight;
    QXViewLight* analog = new QXViewLight;
    QXViewLight* wide = new QXViewLight;
    QXViewLight* bottomLeft = new QXViewLight;
    QXViewLight* topRight = new QXViewLight;
    QXViewLight* bottomRight = new QXViewLight;
    QXViewLight* deleteContainer = new QXViewLight;
    ZVClockUnitComplicationsManager placer;
    // The containers are handed over before the identifier, and the init flag comes last, so the
    // placer knows every slot by the time it is told that setup is complete. Tests expect views
    // right after construction, which means the appearance settings have to be written before a
    // Row is built.
    Row(bool horizontal)
    {
        for (QXViewLight* v :
            { city, digital, analog, wide, bottomLeft, topRight, bottomRight, deleteContainer })
            content->addSubview(v);
        placer.setIsComplicationForHorizontalView(horizontal);
        placer.setCityViewContainer(city);
        placer.setDigitalViewContainer(digital);
        placer.setAnalogViewContainer(analog);
        placer.setWideDigitalViewContainer(wide);
        placer.setBottomLeftComplicationContainer(bottomLeft);
        placer.setTopRightComplicationContainer(topRight);
        placer.setBottomRightComplicationContainer(bottomRight);
        placer.setDeleteContainer(deleteContainer);
        placer.setBundleIdentifier("paris");
        placer.setIsActiveVisible(true);
        placer.setIsInitCompleted(true);
    }
    // Looks at the first subview only. An empty container gives a null QString, which compares
    // equal to "", so the tables below write "" for an empty slot.
    static QString kind(QXViewLight* container)
    {
        return container->subviews().isEmpty()
            ? QString()
            : ZVComplicationManager::classNameForView(container->subviews().first());
    }
};

// Wraps each value in a list of one, the form in which the appearance setting holds a slot:
// "leftComplications" with "x" becomes "leftComplications" with ["x"]. A key left out stays out,
// which is a different input from a slot set to none.
QVariantMap slotDictionary(const QVariantMap& values)
{
    QVariantMap dictionary;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dictionary.insert(it.key(), QVariantList { it.value() });
    return dictionary;
}
} // namespace

TEST_F(LedAndPlacer, FactoryMapsEveryIdentifier)
{
    EXPECT_EQ(
        ZVComplicationManager::classNameForIdentifier("com.complication.businesshours"), "ZVComplicationLed");
    EXPECT_EQ(
        ZVComplicationManager::classNameForIdentifier("com.complication.sunrise"), "ZVComplicationSunset");
    // isNull() is stricter than a comparison with "": an empty but non-null name would fail here.
    EXPECT_TRUE(ZVComplicationManager::classNameForIdentifier("com.complication.daylightsaving").isNull());
    EXPECT_EQ(ZVComplicationManager::instanceViewForIdentifier("com.complication.none"), nullptr);
    // The caller owns the view the factory returns, hence the smart pointer here and in the loop.
    std::unique_ptr<platform::View> view(
        ZVComplicationManager::instanceViewForIdentifier("com.complication.date"));
    EXPECT_EQ(ZVComplicationManager::classNameForView(view.get()), "QXComplicationDate");
    // The factory makes a view for every complication of the settings' table that draws.
    for (const ZVComplicationKind& kind : zvComplicationKinds) {
        const QString id = QString::fromLatin1(kind.identifier);
        const bool drawsNothing = id == "com.complication.none" || id == "com.complication.daylightsaving";
        std::unique_ptr<platform::View> made(ZVComplicationManager::instanceViewForIdentifier(id));
        // Works in both directions: an identifier of the table that the factory does not know
        // fails, and so does a view made for one of the two that draw nothing.
        EXPECT_EQ(made == nullptr, drawsNothing) << kind.identifier;
        if (made)
            EXPECT_EQ(ZVComplicationManager::classNameForView(made.get()),
                ZVComplicationManager::classNameForIdentifier(id))
                << kind.identifier;
    }
}

TEST_F(LedAndPlacer, TwoPassPlacement)
{
    // Mode 0 fills the digital and analog containers and leaves the wide one empty; the last step
    // switches to mode 1, where the wide clock takes the place of the analog one.
    appearance()->setDigitalAnalogDigital(0);
    appearance()->setComplicationDictionary(
        slotDictionary({ { "leftComplications", "com.complication.country" },
            { "rightComplications", "com.complication.timeoffset" },
            { "bottomComplications", "com.complication.country" } }));
    Row row(true);
    EXPECT_EQ(Row::kind(row.city), "ZVCityName");
    EXPECT_EQ(Row::kind(row.digital), "ZVClockDigitalRegular");
    EXPECT_EQ(Row::kind(row.analog), "ZVAnalogClock");
    EXPECT_EQ(Row::kind(row.wide), "");

    // The steps share one Row, so each starts from the views the one before left behind and their
    // order matters. In the second step the left slot goes from country to none: the country view
    // is still there after the first pass and gone after the second. The bottom-right slot does
    // not wait; its date view has already gone after the first pass.
    struct Step {
        QVariantMap dictionary;
        qint64 digital;
        // Kinds after the first pass, then after the second: bottom-left, top-right, bottom-right,
        // analog, wide digital.
        QStringList first;
        QStringList second;
    } steps[] = {
        { slotDictionary({ { "leftComplications", "com.complication.country" },
              { "rightComplications", "com.complication.timeoffset" },
              { "bottomComplications", "com.complication.date" } }),
            0,
            { "ZVComplicationCountry", "ZVComplicationTimeOffset", "QXComplicationDate", "ZVAnalogClock",
                "" },
            { "ZVComplicationCountry", "ZVComplicationTimeOffset", "QXComplicationDate", "ZVAnalogClock",
                "" } },
        { slotDictionary({ { "leftComplications", "com.complication.none" },
              { "rightComplications", "com.complication.timeoffset" },
              { "bottomComplications", "com.complication.daylightsaving" } }),
            0, { "ZVComplicationCountry", "ZVComplicationTimeOffset", "", "ZVAnalogClock", "" },
            { "", "ZVComplicationTimeOffset", "", "ZVAnalogClock", "" } },
        // No array at all for the top-right slot: the same as none.
        { slotDictionary({ { "bottomComplications", "com.complication.businesshours" } }), 1,
            { "", "ZVComplicationTimeOffset", "ZVComplicationLed", "ZVAnalogClock", "ZVDigitalClock" },
            { "", "", "ZVComplicationLed", "", "ZVDigitalClock" } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.first.join(",").toStdString());
        appearance()->setDigitalAnalogDigital(step.digital);
        appearance()->setComplicationDictionary(step.dictionary);
        // Reads the containers anew at each call, in the same order as the lists in the table.
        auto kinds = [&] {
            return QStringList { Row::kind(row.bottomLeft), Row::kind(row.topRight),
                Row::kind(row.bottomRight), Row::kind(row.analog), Row::kind(row.wide) };
        };
        // The first pass must leave outgoing views such as the analog clock in the last step,
        // since the animation still shows them. Only the call that reports its end may take them
        // away.
        row.placer.complicationsDidChange();
        EXPECT_EQ(kinds(), step.first);
        row.placer.containersAnimDidComplete();
        EXPECT_EQ(kinds(), step.second);
    }
    // Once the last step is complete, the containers of the emptied slots are hidden as well, and
    // the filled one stays visible.
    EXPECT_TRUE(row.topRight->isHidden());
    EXPECT_TRUE(row.bottomLeft->isHidden());
    EXPECT_FALSE(row.bottomRight->isHidden());
}

// A screen reader speaks the bottom slots as one text: an empty slot adds no stray comma.
TEST_F(LedAndPlacer, HelpTextJoinsOnlyTheFilledBottomSlots)
{
    // The right column is written to "bottomComplications", the setting behind the bottom-right
    // slot; "rightComplications" would fill the top-right one, which is not part of the help text.
    struct Case {
        const char* left;
        const char* right;
        const char* help;
    } cases[] = {
        { "com.complication.country", "com.complication.none", "France" },
        { "com.complication.none", "com.complication.country", "France" },
        { "com.complication.country", "com.complication.country", "France, France" },
        { "com.complication.none", "com.complication.none", "" },
    };
    appearance()->setDigitalAnalogDigital(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right);
        appearance()->setComplicationDictionary(
            slotDictionary({ { "leftComplications", c.left }, { "bottomComplications", c.right } }));
        Row row(false);
        EXPECT_EQ(row.placer.accessibilityHelp(), QString::fromLatin1(c.help));
        EXPECT_FALSE(row.placer.accessibilityLabel().startsWith(QStringLiteral(", ")));
        row.placer.removeCustomControl();
    }
}

TEST_F(LedAndPlacer, SameSettingKeepsViewsAndLabelsJoinTheParts)
{
    appearance()->setDigitalAnalogDigital(0);
    appearance()->setComplicationDictionary(
        slotDictionary({ { "rightComplications", "com.complication.none" },
            { "leftComplications", "com.complication.country" } }));
    Row row(false);
    // Compares the pointer and not the class name, so a view that was thrown away and rebuilt with
    // the same class would fail.
    platform::View* kept = row.bottomLeft->subviews().first();
    row.placer.complicationsDidChange();
    row.placer.containersAnimDidComplete();
    EXPECT_EQ(row.bottomLeft->subviews().first(), kept);
    // One separator means two parts, the city and one more. The empty top-right slot adds none,
    // and the country is left to the help text.
    EXPECT_EQ(row.placer.accessibilityLabel().count(", "), 1);
    EXPECT_TRUE(row.placer.accessibilityLabel().startsWith("Paris, "));
    EXPECT_EQ(row.placer.accessibilityHelp(), QStringLiteral("France"));

    row.placer.addDeleteButton();
    // Asking twice must not stack a second button on the first.
    row.placer.addDeleteButton();
    EXPECT_EQ(row.deleteContainer->subviews().size(), 1);

    row.placer.removeCustomControl();
    EXPECT_TRUE(row.city->subviews().isEmpty());
    EXPECT_TRUE(row.bottomLeft->subviews().isEmpty());
    row.placer.setBundleIdentifier("ny"); // ignored after teardown
    EXPECT_TRUE(row.city->subviews().isEmpty());
}
