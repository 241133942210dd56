/*
 * Checks a map pin with its card of two text lines and its status light, from building to removal.
 * Clocks go into the fixture first, because the complications read the stored records;
 * PinsUnderTest then makes a pin for an id, and the tests read frames, texts, pixels and redraw
 * counts from it. Time comes from the fixture's fake timers, which start at 12:00 UTC and move
 * only when a test advances them. Queued work has to be run with processEvents before results are
 * read.
 */
#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/worldmap/QXMapPins.h"
#include "app/worldmap/QXMapUnitPin.h"
#include "tests/app/worldmap/WorldMapFixture.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QRegularExpression>

using zvtest::cityRecord;

namespace {

// A pins view of map size holding the pins added to it.
struct PinsUnderTest {
    std::unique_ptr<QXMapPins> pins = std::make_unique<QXMapPins>();
    // Animation is off so that a removed pin goes without a fade, which lets the removal test look
    // for it after one pass of the event queue.
    PinsUnderTest()
    {
        pins->setFrame(QRectF(0, 0, 960, 480));
        pins->setIsAddRemoveAnimated(false);
    }
    // Runs the queued events before looking the pin up, so callers get a pin whose card can be
    // read. The result is null when no pin has the id.
    QXMapUnitPin* add(const QString& id)
    {
        pins->addPinWithIdentifier(id);
        QCoreApplication::processEvents();
        return pins->pin(id);
    }
};

// The pin drawn on its own, on white, at scale 1.
QImage render(QXMapUnitPin& pin)
{
    QImage image(int(QXMapUnitPin::pinSize), int(QXMapUnitPin::pinSize), QImage::Format_ARGB32_Premultiplied);
    // Pixels the pin leaves unpainted stay white; the check of the light's corner relies on this.
    image.fill(Qt::white);
    // DrawChildren without DrawWindowBackground keeps the widget's own background from covering
    // the white.
    pin.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class PinCard : public zvtest::WorldMapFixture {
protected:
    // The base set-up has to come first: it installs the clock source through which the map gets
    // this timer.
    void SetUp() override
    {
        WorldMapFixture::SetUp();
        timer->setIsWindowDateActive(true);
        timer->forceUpdateTimers();
    }
};

TEST_F(PinCard, CardHoldsTheCityAboveTheTimeAlignedTowardsThePin)
{
    // Paris is still on winter time, UTC+1, on 20 March 2026; summer time begins there on 29
    // March.
    addClock("paris", cityRecord("Paris", 48.86, 2.35, "Europe/Paris"));
    PinsUnderTest pins;
    QXMapUnitPin* pin = pins.add("paris");
    ASSERT_TRUE(pin);
    QXMapUnitPinCard* card = pin->card();
    ASSERT_TRUE(card && card->cityComplication() && card->timeComplication());
    EXPECT_EQ(card->cityComplication()->superview(), card);
    EXPECT_EQ(card->timeComplication()->superview(), card);
    EXPECT_TRUE(card->cityComplication()->isMapPin());
    EXPECT_TRUE(card->timeComplication()->isMapPin());
    EXPECT_EQ(card->cityText(), "Paris");
    // 12:00 UTC is 13:00 in Paris, in the 12- or the 24-hour format.
    EXPECT_TRUE(QRegularExpression("^(1|13)[:.]00").match(card->timeText()).hasMatch())
        << card->timeText().toStdString();

    // Two lines of the medium complication height, overlapping by 3 points; the city on top.
    const double line = QXLayoutContraintsForTextAttribute::sharedInstance()
                            .heightConstraintForComplicationMediumAttributes();
    EXPECT_DOUBLE_EQ(card->textHeight(), line);
    // With a line of 20 the card is 37 high: two lines less the 3 points they share.
    EXPECT_DOUBLE_EQ(card->frame().height(), 2 * line - 3);
    EXPECT_GE(card->frame().width(), card->cityComplication()->minimumBoundingSize().width());
    const QRectF city = card->cityComplication()->frame(), time = card->timeComplication()->frame();
    EXPECT_DOUBLE_EQ(city.height(), line);
    EXPECT_DOUBLE_EQ(time.height(), line);
    // With a line of 20 and the time at y 0, the city runs from 17 to 37, the card's full height.
    EXPECT_DOUBLE_EQ(city.y(), time.y() + line - 3) << "y grows upward: the city sits above the time";

    // The text flags follow the card's side; a value outside the table leaves them.
    struct Case {
        std::int32_t location;
        bool leftSide;
        bool horizontal;
    };
    // The order counts: 9 comes straight after 6 and so expects the flags 6 left behind. After 5
    // it would have to expect true and true.
    for (const Case c :
        { Case { 1, false, true }, Case { 2, false, true }, Case { 3, false, false }, Case { 4, true, true },
            Case { 5, true, true }, Case { 6, false, false }, Case { 9, false, false } }) {
        pin->setLabelPlacement(c.location);
        for (QXComplicationCommon* complication :
            { static_cast<QXComplicationCommon*>(card->cityComplication()),
                static_cast<QXComplicationCommon*>(card->timeComplication()) }) {
            EXPECT_EQ(complication->isComplicationOnLeftSide(), c.leftSide) << c.location;
            EXPECT_EQ(complication->isComplicationForHorizontalView(), c.horizontal) << c.location;
        }
        // The time text lies against the card's edge nearest the pin, or centred.
        card->layoutSubtreeIfNeeded();
        const QRectF label = card->timeComplication()->textLabel()->frame();
        const double width = card->timeComplication()->bounds().width();
        // For a width of 60 and a label of 40, a card left of the pin has its label at 20, a card
        // to the right at 0, and a centred label is at 10.
        const double expected = c.location > 6 || !c.horizontal ? (width - label.width()) / 2
                                                                : (c.leftSide ? width - label.width() : 0.0);
        EXPECT_NEAR(label.x(), expected, 0.5) << c.location;
    }
}

TEST_F(PinCard, TheLightShowsTheBusinessHoursStateInItsColour)
{
    // 20 March 2026 is a Friday (weekday 6): the second clock has it as a day off.
    addClock("open", cityRecord("Open", 10, 10));
    // Neither record names a zone, so both clocks run on UTC and stand at Friday noon.
    QVariantMap closed = cityRecord("Closed", -10, -10);
    // Weekdays count from Sunday as 1, which makes Friday 6.
    closed.insert("Weekly_Days_Off", "6");
    addClock("closed", closed);
    PinsUnderTest pins;
    struct Case {
        const char* id;
        qint32 state;
        QColor colour;
    };
    for (const Case c : { Case { "open", LedStatus::BusinessHours, QColor(67, 197, 39) },
             Case { "closed", LedStatus::DoNotDisturb, QColor(246, 70, 52) } }) {
        SCOPED_TRACE(c.id);
        QXMapUnitPin* pin = pins.add(c.id);
        ASSERT_TRUE(pin && pin->ledView());
        EXPECT_EQ(pin->ledView()->frame(), QRectF(0, 0, 9, 9)) << "the light fills the pin";
        EXPECT_TRUE(pin->ledView()->isMapPin());
        EXPECT_EQ(pin->ledView()->ledcolor(), c.state);
        const QImage image = render(*pin);
        // Pixel (4, 4) is the middle of the 9 x 9 image. QColor drops the alpha of the pixel
        // value, so only the colours are compared.
        EXPECT_EQ(QColor(image.pixel(4, 4)).rgb(), c.colour.rgb());
        // A circle of radius 4.5 about the centre misses this pixel altogether: even its nearest
        // corner, (1, 1), is about 4.95 away.
        EXPECT_EQ(QColor(image.pixel(0, 0)).rgb(), QColor(Qt::white).rgb()) << "a round light";
    }
}

TEST_F(PinCard, CardRedrawsOnlyWhenTheMinuteChanges)
{
    addClock("paris", cityRecord("Paris", 48.86, 2.35, "Europe/Paris"));
    PinsUnderTest pins;
    QXMapUnitPinCard* card = pins.add("paris")->card();
    ZVCityName* city = card->cityComplication();
    ZVClockDigitalRegular* time = card->timeComplication();
    // The first tick settles the minute the card shows.
    fakeTimers.timers.advance(1);
    QCoreApplication::processEvents();
    // Later checks compare with these counts, so it doesn't matter how many redraws building the
    // card took.
    const int cityUpdates = city->updateCount(), timeUpdates = time->updateCount();
    const QString before = card->timeText();

    // 12:00:01 to 12:00:58: ticks within the minute redraw nothing.
    for (int i = 0; i < 57; ++i) {
        // One second at a time, with the events run after each, so that every tick has its own
        // chance to cause a redraw.
        fakeTimers.timers.advance(1);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(city->updateCount(), cityUpdates);
    EXPECT_EQ(time->updateCount(), timeUpdates);
    EXPECT_EQ(card->timeText(), before);

    // 12:01:01: the time redraws once with the new minute.
    fakeTimers.timers.advance(3);
    QCoreApplication::processEvents();
    // The advance passes 12:00:59, 12:01:00 and 12:01:01. Only one of these steps changes the
    // minute, hence exactly one more redraw.
    EXPECT_EQ(time->updateCount(), timeUpdates + 1);
    EXPECT_NE(card->timeText(), before);
    // Time formats differ in their separator, so both a colon and a full stop are accepted.
    EXPECT_TRUE(card->timeText().contains(":01") || card->timeText().contains(".01"))
        << card->timeText().toStdString();

    // Background-only mode stops the card following the time; leaving it catches up.
    pins.pins->pin("paris")->setIsInBackgroundModeOnly(true);
    // Read after the switch, so a redraw made by entering the mode itself would not count against
    // the card.
    const int inactive = time->updateCount();
    fakeTimers.timers.advance(60);
    QCoreApplication::processEvents();
    EXPECT_EQ(time->updateCount(), inactive);
    pins.pins->pin("paris")->setIsInBackgroundModeOnly(false);
    QCoreApplication::processEvents();
    // The clock stands at 12:02:01 and isn't advanced after the mode ends, so the new minute has
    // to come from leaving the mode, not from a tick.
    EXPECT_TRUE(card->timeText().contains(":02") || card->timeText().contains(".02"))
        << card->timeText().toStdString();
}

TEST_F(PinCard, RemovingThePinTakesItsComplicationsAlong)
{
    addClock("paris", cityRecord("Paris", 48.86, 2.35, "Europe/Paris"));
    PinsUnderTest pins;
    QXMapUnitPin* pin = pins.add("paris");
    // A QPointer turns null when its object is destroyed, which makes the removal visible. The
    // plain pin pointer must not be used after the removal.
    QPointer<QXMapUnitPinCard> card = pin->card();
    QPointer<ZVCityName> city = card->cityComplication();
    QPointer<ZVComplicationLed> light = pin->ledView();
    pins.pins->removePinWithIdentifier("paris");
    QCoreApplication::processEvents();
    EXPECT_FALSE(pins.pins->pin("paris"));
    EXPECT_FALSE(card);
    EXPECT_FALSE(city);
    EXPECT_FALSE(light);
}

// Cards are sized by their texts: a larger text size must widen them (nothing elided) and a
// smaller one narrow them again, each card staying on its side of the pin.
TEST_F(PinCard, CardsGrowAndShrinkWithTheTextSize)
{
    addClock("sf", cityRecord("San Francisco", 37.77, -122.42, "America/Los_Angeles"));
    addClock("tokyo", cityRecord("Tokyo", 35.68, 139.69, "Asia/Tokyo"));
    PinsUnderTest pins;
    const QStringList ids { "sf", "tokyo" };
    for (const QString& id : ids)
        pins.add(id);
    // Side 4 lies left of the pin, so this card has to grow away from the pin to the left.
    pins.pins->pin("tokyo")->setLabelPlacement(4);
    auto& fonts = QXFontManager::sharedInstance();
    // The font manager is shared by the whole process. Restoring in a destructor puts the text
    // size back even if the test returns early. It is declared after the pins and so runs before
    // they are destroyed, while they can still take the refresh.
    struct Restore {
        QXFontManager& fonts;
        // Initialised from the member above, so fonts has to stay declared first.
        QString category = fonts.macOSPreferredContentSizeCategory();
        ~Restore()
        {
            fonts.setMacOSPreferredContentSizeCategory(category);
            fonts.notifyNeedUIRefresh();
            QCoreApplication::processEvents();
        }
    } restore { fonts };

    QMap<QString, QList<double>> widths;
    // The first size comes again at the end to show that cards also shrink.
    for (const char* category : { "NSCTContentSizeCategoryL", "NSCTContentSizeCategoryAccessibilityXXXL",
             "NSCTContentSizeCategoryL" }) {
        SCOPED_TRACE(category);
        fonts.setMacOSPreferredContentSizeCategory(QString::fromLatin1(category));
        fonts.notifyNeedUIRefresh();
        QCoreApplication::processEvents();
        for (const QString& id : ids) {
            SCOPED_TRACE(id.toStdString());
            QXMapUnitPin* pin = pins.pins->pin(id);
            QXMapUnitPinCard* card = pin->card();
            for (QXComplicationCommon* line : { static_cast<QXComplicationCommon*>(card->cityComplication()),
                     static_cast<QXComplicationCommon*>(card->timeComplication()) }) {
                EXPECT_GE(line->frame().width() + 0.5, line->minimumBoundingSize().width());
                EXPECT_DOUBLE_EQ(line->frame().height(), card->textHeight());
            }
            // The frame is worked out afresh from the current size and side: a wider card must
            // also have moved, or it would cover its pin.
            EXPECT_EQ(card->frame(),
                QXMapUnitPin::cardFrameForPin(pin->frame(), card->cardSize(), pin->labelPlacement()));
            // One width per round, so index 0 and 2 hold the normal size and 1 the large one.
            widths[id] << card->frame().width();
        }
    }
    for (const QString& id : ids) {
        EXPECT_GT(widths[id][1], widths[id][0]) << id.toStdString();
        // Exact equality: going up and back down must leave no drift in the width.
        EXPECT_EQ(widths[id][2], widths[id][0]) << id.toStdString();
    }
    EXPECT_EQ(pins.pins->pin("tokyo")->labelPlacement(), 4);
}
