/*
 * Checks the text roles, the measuring and restyling functions that work on them, title casing and
 * the drawing of centred text. The shared QXTextAttribute hands out sets of font, colour and
 * paragraph style; the later tests pass such sets on to the measuring functions, the height
 * constants and the drawing helper. Layout direction, the bold flag and the text size are
 * process-wide inputs, so a test that changes one sets it back.
 */
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXViewTextDrawing.h"
#include "app/interfacekit/text/TitleCase.h"
#include "platform/ui/View.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>

namespace {

using Alignment = QXParagraphStyle::Alignment;
using Layer = platform::TextLayer;

// Keeps the application right-to-left for as long as the object lives. The destructor sets
// left-to-right whatever the direction was before, so two of these must not be nested.
struct RightToLeft {
    RightToLeft() { QGuiApplication::setLayoutDirection(Qt::RightToLeft); }
    ~RightToLeft() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};

// value() throws when a role has no paragraph style, so such a role fails the test instead of
// yielding a made-up alignment.
Alignment alignmentOf(const QXTextAttributes& attributes)
{
    return attributes.paragraphStyle.value().alignment;
}

// Asks seven role families for their alignment in the four combinations of row and side, first
// left-to-right, then right-to-left. The roles are fetched anew in both passes, so the alignment
// has to reflect the direction at the time of the call.
TEST(TextAttribute, ComplicationFamiliesAlignBySideAndRowAndSwapInRightToLeft)
{
    auto& t = QXTextAttribute::sharedInstance();
    using Role = std::function<QXTextAttributes(bool, bool)>;
    struct Family {
        const char* name;
        // Gives the differently named role methods one signature, (horizontal, left), so that one
        // loop can run them.
        Role role;
        Alignment hl, hr, vl,
            vr; // (horizontal, left), (horizontal, right), (vertical, left), (vertical, right)
    };
    const Alignment L = Alignment::Left, R = Alignment::Right, C = Alignment::Center;
    // The families do not share one pattern. "medium" is the odd one: in a horizontal row it is
    // right-aligned on the left side and left-aligned on the right, and it is centred when
    // vertical.
    const Family families[] = {
        { "standard", [&](bool h, bool l) { return t.complicationStandardAttributeIsHorizontalIsLeft(h, l); },
            C, R, L, R },
        { "mono standard",
            [&](bool h, bool l) { return t.complicationMonoStandardAttributeIsHorizontalIsLeft(h, l); }, C, R,
            L, R },
        { "widget",
            [&](bool h, bool l) { return t.complicationStandardAttributeIsHorizontalWidgetIsLeft(h, l); }, C,
            R, L, R },
        { "medium", [&](bool h, bool l) { return t.complicationMediumAttributeIsHorizontalIsLeft(h, l); }, R,
            L, C, C },
        { "small", [&](bool h, bool l) { return t.complicationSmallAttributeIsHorizontalIsLeft(h, l); }, C, L,
            L, R },
        { "extra big",
            [&](bool h, bool l) { return t.complicationExtraBigAttributeIsHorizontalIsLeft(h, l); }, C, C, L,
            R },
        { "extra mono big smaller",
            [&](bool h, bool l) {
                return t.complicationExtraMonoBigSmallerAttributeIsHorizontalIsLeft(h, l);
            },
            C, C, L, R },
    };
    // Exchanges left and right and returns other alignments unchanged, so centred entries must
    // stay centred in right-to-left.
    const auto swapped = [](Alignment a) {
        return a == Alignment::Left ? Alignment::Right : a == Alignment::Right ? Alignment::Left : a;
    };
    for (bool rtl : { false, true }) {
        // Creating the guard switches the direction, so it is made only in the second pass. The
        // optional keeps it alive to the end of the loop body.
        std::optional<RightToLeft> direction;
        if (rtl)
            direction.emplace();
        for (const Family& f : families) {
            SCOPED_TRACE(testing::Message() << f.name << (rtl ? " rtl" : " ltr"));
            // For example, "standard" in a horizontal row on the right expects Right, and Left
            // once mirrored; "medium" in a vertical one expects Center both times.
            const auto expect = [&](Alignment a) { return rtl ? swapped(a) : a; };
            EXPECT_EQ(alignmentOf(f.role(true, true)), expect(f.hl));
            EXPECT_EQ(alignmentOf(f.role(true, false)), expect(f.hr));
            EXPECT_EQ(alignmentOf(f.role(false, true)), expect(f.vl));
            EXPECT_EQ(alignmentOf(f.role(false, false)), expect(f.vr));
        }
    }
}

// Compares roles with the ones they are built from and checks which entries a role may lack. The
// slider panel takes the paragraph style of the small role for a horizontal row on the right,
// which is left-aligned, and differs in colour.
TEST(TextAttribute, DerivedRolesReplaceOneEntry)
{
    auto& t = QXTextAttribute::sharedInstance();
    const QXTextAttributes panel = t.complicationSliderPanel();
    const QXTextAttributes small = t.complicationSmallAttributeIsHorizontalIsLeft(true, false);
    EXPECT_EQ(panel.paragraphStyle, small.paragraphStyle);
    EXPECT_EQ(alignmentOf(panel), Alignment::Left);
    EXPECT_EQ(panel.foregroundColor, QXColor::qxTertiaryLabelColor());
    EXPECT_EQ(small.foregroundColor, QXColor::qxQuinaryLabelColor());

    EXPECT_TRUE(t.macOSPreferencesiPhoneiPad().underline);
    // Roles may come without a paragraph style or without a font, so callers have to test the
    // optional before they dereference it.
    EXPECT_FALSE(t.complicationDigitalClockAMPM().paragraphStyle.has_value());
    EXPECT_FALSE(t.textAttributesClip().font.has_value());
    const QXTextAttributes touchbar = t.complicationStandardAttributeTouchbar();
    EXPECT_EQ(QXFont::pointSize(*touchbar.font), 15);
    EXPECT_EQ(touchbar.foregroundColor, QColor(Qt::white));
    // The fixed system fonts are not scaled by the text size; bold adds 0.4 to their weight.
    QXFontManager::sharedInstance().setIsBold(true);
    // Weight 0 plus 0.4 gives 0.4, which comes out as QFont::Bold.
    EXPECT_EQ(t.complicationStandardWideDigitalWithSizeWithWeight(40, 0).font->weight(), QFont::Bold);
    // Bold goes off before the timer font is read, so that its own thin weight shows. The flag is
    // shared, and later tests need it off as well.
    QXFontManager::sharedInstance().setIsBold(false);
    EXPECT_EQ(t.complicationShieldTimerWithSize(60).font->weight(), QFont::Thin);
    EXPECT_EQ(QXFont::pointSize(*t.complicationShieldTimerWithSize(60).font), 60);
}

// Translates paragraph styles into the alignment and truncation of a text layer. The layer and the
// text field variants must agree in each row.
TEST(TextAttribute, LayerAlignmentAndTruncation)
{
    struct Case {
        std::optional<QXParagraphStyle> style;
        Layer::Alignment alignment;
        Layer::Truncation truncation;
    };
    // A missing style gives left without truncation. The two left styles differ in truncation
    // alone. The last row is built by hand: justified text is shown centred, and word wrapping
    // means no truncation.
    const Case cases[] = {
        { std::nullopt, Layer::Alignment::Left, Layer::Truncation::None },
        { QXTextAttribute::alignLeftStyle(), Layer::Alignment::Left, Layer::Truncation::End },
        { QXTextAttribute::alignLeftStyleNoTail(), Layer::Alignment::Left, Layer::Truncation::None },
        { QXTextAttribute::alignRightStyle(), Layer::Alignment::Right, Layer::Truncation::End },
        { QXTextAttribute::alignCenterStyle(), Layer::Alignment::Center, Layer::Truncation::End },
        { QXTextAttribute::alignClip(), Layer::Alignment::Natural, Layer::Truncation::None },
        { QXParagraphStyle { Alignment::Justified, QXParagraphStyle::LineBreak::WordWrap },
            Layer::Alignment::Center, Layer::Truncation::None },
    };
    for (const Case& c : cases) {
        QXTextAttributes attributes;
        attributes.paragraphStyle = c.style;
        EXPECT_EQ(QXTextAttribute::calayerAlignmentForAttributes(attributes), c.alignment);
        EXPECT_EQ(QXTextAttribute::textfieldAlignmentForAttributes(attributes), c.alignment);
        EXPECT_EQ(QXTextAttribute::calayerTrailForAttributes(attributes), c.truncation);
    }
}

// An empty text must still take up one line, otherwise a view sized from its text would collapse
// when the text is cleared.
TEST(TextAttribute, EmptyTextMeasuresAsOneEmptyLineOfItsRole)
{
    auto& t = QXTextAttribute::sharedInstance();
    for (const QXTextAttributes& role : { t.primaryRegularDayAttributes(), t.monthTitleBigAttributes() }) {
        const float empty = QXTextAttribute::minimumHeightForText(QString(), role);
        EXPECT_GT(empty, 0);
        // "Ag" has both an ascender and a descender, yet it measures the same as no text: the
        // height comes from the font, not from the glyphs present.
        EXPECT_EQ(empty, QXTextAttribute::minimumHeightForText(QStringLiteral("Ag"), role));
        // The estimate for an empty string is the one for its font, so the role must carry a font
        // to be dereferenced here.
        EXPECT_EQ(QXTextAttribute::estimatedHeightForText(QXAttributedString(QString(), role)),
            QXTextAttribute::estimatedHeightForFont(*role.font));
    }
    // Larger roles measure taller.
    EXPECT_GT(QXTextAttribute::minimumHeightForText(QStringLiteral("May"), t.monthTitleBigAttributes()),
        QXTextAttribute::minimumHeightForText(QStringLiteral("May"), t.primaryRegularDayAttributes()));
}

// Goes through three operations: recolouring a string, giving it a numbered style, and marking
// words inside it. The first two take an optional string and a text.
TEST(TextAttribute, RestylingOperations)
{
    const QColor red(Qt::red);
    QXTextAttributes blue;
    blue.foregroundColor = QColor(Qt::blue);
    const QXAttributedString given(QStringLiteral("Paris"), blue);

    // An empty or missing text answers what was given, even a non-empty string.
    EXPECT_EQ(
        QXTextAttribute::modifyAttributeForTextColorFromAttributeWithText(red, given, QString()), given);
    // With neither a string nor a text there is nothing to answer, and the result is empty.
    EXPECT_FALSE(
        QXTextAttribute::modifyAttributeForTextColorFromAttributeWithText(red, std::nullopt, QString()));
    // The text "x" does not replace "Paris". When a string is given, the text only decides whether
    // the change takes place.
    const auto recoloured
        = QXTextAttribute::modifyAttributeForTextColorFromAttributeWithText(red, given, QStringLiteral("x"));
    EXPECT_EQ(recoloured->string(), QStringLiteral("Paris"));
    EXPECT_EQ(recoloured->firstRunAttributes().foregroundColor, red);
    // With no string given, one is made from the text and styled; style 8 gives 21 points here.
    const auto made = QXTextAttribute::modifyAttributeForTextStyleFromAttributeWithText(
        8, std::nullopt, QStringLiteral("May"));
    EXPECT_EQ(made->string(), QStringLiteral("May"));
    EXPECT_EQ(QXFont::pointSize(*made->firstRunAttributes().font), 21);

    // Positions in this string: "10" starts at 0, 3 and 6, and "PM" at 9. The search for "10"
    // stops at 0, so 3 and 6 stay unmarked, and "AM", which does not occur, is passed over.
    QXAttributedString clock(QStringLiteral("10:10 10 PM"));
    QXTextAttribute::modifyAttributesForForArrayWithAttributes(
        clock, { QStringLiteral("10"), QStringLiteral("PM"), QStringLiteral("AM") }, blue);
    EXPECT_EQ(clock.attributesAtIndex(0).foregroundColor, QColor(Qt::blue));
    EXPECT_FALSE(clock.attributesAtIndex(3).foregroundColor.has_value())
        << "only the first occurrence is marked";
    EXPECT_FALSE(clock.attributesAtIndex(6).foregroundColor.has_value());
    EXPECT_EQ(clock.attributesAtIndex(9).foregroundColor, QColor(Qt::blue));
    EXPECT_EQ(clock.string(), QStringLiteral("10:10 10 PM"));
}

// Compares the height constants at the regular and the largest tested text size. The Touch Bar
// height is kept apart, since it must not change.
TEST(TextAttribute, HeightConstantsGrowWithTheTextSize)
{
    auto& manager = QXFontManager::sharedInstance();
    auto& constants = QXLayoutContraintsForTextAttribute::sharedInstance();
    // Calls the getters afresh each time, so the two lists show the values at the moment of the
    // call.
    const auto all = [&] {
        return std::vector<float> { constants.heightConstraintForMonthtitle(),
            constants.heightConstraintForMonthtitleBig(),
            constants.heightConstraintForComplicationCityNameAttributes(),
            constants.heightConstraintForComplicationMediumAttributes(),
            constants.heightConstraintForComplicationSmallAttributes(),
            constants.heightConstraintForWeekDayView(), constants.heightConstraintForPrimaryDayView(),
            constants.heightConstraintForSecondaryDayView(), constants.heightConstraintForTodayButton() };
    };
    const std::vector<float> regular = all();
    const float capHeight = QXTextAttribute::sharedInstance().correctedCapHeightForAttributes(
        QXTextAttribute::sharedInstance().primaryRegularDayAttributes());
    // The primary day height is 1.6 times the cap height, rounded up: a cap height of 9.5 would
    // give 15.2, so 16.
    EXPECT_EQ(constants.heightConstraintForPrimaryDayView(), std::ceil(capHeight * 1.6));
    // The dot takes 0.15 of that already rounded height and is not rounded itself: 16 would give
    // 2.4.
    EXPECT_FLOAT_EQ(
        constants.heightConstraintForEventsDot(), constants.heightConstraintForPrimaryDayView() * 0.15f);
    const float touchbar = constants.heightConstraintForComplicationClockTouchbarAttributes();

    manager.setMacOSPreferredContentSizeCategory(QStringLiteral("NSCTContentSizeCategoryAccessibilityXXXL"));
    // No refresh notice is sent in between, so the getters must pick up the new size by
    // themselves.
    const std::vector<float> large = all();
    for (size_t i = 0; i < regular.size(); ++i) {
        // A value equal to its own ceiling is a whole number, which these heights must be at the
        // regular size.
        EXPECT_EQ(regular[i], std::ceil(regular[i])) << i;
        EXPECT_GT(large[i], regular[i]) << i;
    }
    EXPECT_EQ(constants.heightConstraintForComplicationClockTouchbarAttributes(), touchbar) << "fixed size";
    // The category is shared, so the regular size is put back for the tests that follow.
    manager.setMacOSPreferredContentSizeCategory(QStringLiteral("NSCTContentSizeCategoryL"));
}

// Checks title casing on whole phrases, then the size of the list of small words, then the simpler
// sentence form.
TEST(TitleCase, ProgramRules)
{
    // Small words stay lower case except at the start, so "the end of the day" begins with "The".
    // Upper-case input is lowered first. "thesis" shows that whole words are compared, not
    // beginnings. Words with a fixed spelling, such as "iPhone", "AM" or "min", keep it, and
    // "pellum" does so even as the first word.
    const std::pair<const char*, const char*> cases[] = {
        { "the end of the day", "The End of the Day" },
        { "meeting at 10 am", "Meeting at 10 AM" },
        { "sync with icloud on iphone", "Sync with iCloud on iPhone" },
        { "thesis", "Thesis" },
        { "", "" },
        { "IN THE MIDDLE OF THE NIGHT", "In the Middle of the Night" },
        { "break for 5 MIN via ipad", "Break for 5 min via iPad" },
        { "a day at the office", "A Day at the Office" },
        { "pellum and friends", "pellum and Friends" },
    };
    for (const auto& [text, title] : cases)
        EXPECT_EQ(TitleCase::titlizedString(QString::fromUtf8(text)), QString::fromUtf8(title)) << text;
    // A word added to the list or taken from it has to be matched by a new count here.
    EXPECT_EQ(TitleCase::lowerCaseWords().size(), 27);
    // Only the first letter is raised, accented or not; the rest, such as "tOUR", keeps its case.
    EXPECT_EQ(
        TitleCase::sentenceCapitalizedString(QStringLiteral("éclair tOUR")), QStringLiteral("Éclair tOUR"));
}

// A view that draws through the kit's vertically centred text helper.
struct CentredTextView : platform::View {
    QXTextAttributes attributes;
    QString text;
    // Ignores the dirty rectangle and lays the text out in the full bounds, so a partial repaint
    // puts it in the same place.
    void drawRect(QPainter& painter, const QRectF&) override
    {
        QXViewTextDrawing::drawTextVeticallyCenteredInWithAttributes(
            painter, *this, text, bounds(), attributes);
    }
};

// First checks the computed text box, then paints the view and looks for the ink inside that box.
// The second part would catch text drawn upside down in a coordinate system that runs upwards.
TEST(ViewTextDrawing, CentresOnTheCapHeightAndDrawsUpright)
{
    CentredTextView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setFrame(QRectF(0, 0, 120, 60));
    view.text = QStringLiteral("HHHH");
    view.attributes.font = QXFont::fontForTextWithWeightForSizeIsBold(0, 20, false);
    view.attributes.foregroundColor = QColor(Qt::black);
    const float cap = QXTextAttribute::sharedInstance().correctedCapHeightForAttributes(view.attributes);
    const QRectF box = QXViewTextDrawing::boundsForVerticallyCenteredTextInBoundsWithAttributes(
        view, view.text, QRectF(10, 0, 100, 60), view.attributes);
    // The horizontal extent of the given bounds passes through untouched; only y and height are
    // worked out.
    EXPECT_EQ(box.x(), 10);
    EXPECT_EQ(box.width(), 100);
    // Unlike the text layer's position, this one is not rounded: a cap height of 14.5 gives (60 -
    // 14.5) / 2 = 22.75.
    EXPECT_FLOAT_EQ(box.y(), (60.0f - cap) * 0.5f);
    EXPECT_EQ(box.height(), QXTextAttribute::minimumHeightForText(view.text, view.attributes));

    view.show();
    const QImage image = view.grab().toImage();
    // Ink lies in the text box (y measured upwards from the bottom), nothing above or below it.
    int inkTop = -1, inkBottom = -1;
    // Rows are read from the top down, so the first dark row is kept as the top and the last one
    // seen remains as the bottom.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                if (inkTop < 0)
                    inkTop = y;
                inkBottom = y;
            }
        }
    }
    // Still -1 when nothing was painted, in which case the comparisons below would mean nothing.
    ASSERT_GE(inkTop, 0);
    // Image rows count downwards while the box counts upwards, so its top edge is converted: y
    // 22.75 with height 25 gives 60 - 47.75 = 12.25. The checks allow one pixel for smoothed
    // edges.
    const double boxTopDown = 60 - (box.y() + box.height());
    EXPECT_GE(inkTop, boxTopDown - 1);
    EXPECT_LE(inkBottom, 60 - box.y() + 1);
    // Capital letters: upright text has its ink in the upper part of the box, near the ascent.
    EXPECT_LT(inkTop - boxTopDown, box.height() / 2);
}

} // namespace
