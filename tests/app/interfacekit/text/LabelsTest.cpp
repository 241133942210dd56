/*
 * Checks the text widgets through what a caller can read back: active constraints, string
 * attributes, spoken names, layer borders, computed positions and, in the last test, rendered
 * pixels. The TextLabel tests share one setup, a label attached to an owner view and constrained,
 * and a helper reduces the label's three horizontal constraints to a single value. Layout
 * direction, text size and window colour are shared by the whole process, so the tests that change
 * the direction or the text size set it back before they end. Tests that depend on the window
 * colour run in the fixture and switch it with setSettings.
 */
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXTextField.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "app/interfacekit/text/QXTextLayer.h"
#include "app/interfacekit/text/QXTextSubPxText.h"
#include "app/interfacekit/text/QXTextView.h"
#include "app/interfacekit/text/ZVSearchField.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Layer.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QSignalSpy>

namespace {

enum class Chosen { Leading, Trailing, Center };

// Adds up the three isActive flags, so that none or several active constraints fail the
// expectation, then reports the first active one in the order leading, trailing, center. EXPECT_EQ
// does not leave the function, so a value comes back even after a failure; with nothing active it
// is Center. The constraints must exist: call this after addBasicConstraints and before
// removeFromSuperlayer, which leaves the leading one null.
Chosen chosenOf(const QXTextLabel& label)
{
    const int active = int(label.leadingContraint()->isActive()) + int(label.trailingContraint()->isActive())
        + int(label.centerContraint()->isActive());
    EXPECT_EQ(active, 1);
    if (label.leadingContraint()->isActive())
        return Chosen::Leading;
    return label.trailingContraint()->isActive() ? Chosen::Trailing : Chosen::Center;
}

// Attaches the label first and then asks for its constraints, so a test can set flags straight
// away. The struct does not delete the label; the test that detaches it from the owner deletes it
// by hand.
struct LabelInView {
    platform::View owner;
    QXTextLabel* label = new QXTextLabel;
    LabelInView()
    {
        owner.setFrame(QRectF(0, 0, 200, 40));
        label->addTextLabelTo(&owner);
        label->addBasicConstraints();
    }
};

// Runs a table of flag combinations and checks which horizontal constraint ends up active. A row
// gets its own owner and label, so a constraint left active by one row cannot influence the next.
TEST(TextLabel, PlacementFlagsChooseOneHorizontalConstraint)
{
    struct Case {
        // Rows are filled in this order. For example { false, true, true, false, true, false,
        // true, T } is a map pin in a horizontal row, on the left side, outside the planner, in
        // right-to-left, and expects trailing.
        bool touchBar, mapPin, horizontal, testHorizontal, left, planner, rtl;
        Chosen chosen;
    };
    const auto L = Chosen::Leading, T = Chosen::Trailing, C = Chosen::Center;
    const Case cases[] = {
        // Touch Bar wins over everything.
        { true, true, true, false, true, false, false, C },
        // Plain complications: leading on the left, trailing on the right; swapped in right-to-left.
        { false, false, false, false, true, false, false, L },
        { false, false, false, false, false, false, false, T },
        { false, false, false, false, true, false, true, T },
        { false, false, false, false, false, false, true, L },
        // Horizontal rows: centred on the left, else leading; the left side stays left in right-to-left.
        { false, false, true, false, true, false, false, C },
        { false, false, true, false, false, false, false, L },
        { false, false, true, false, true, false, true, C },
        { false, false, true, false, false, false, true, C },
        { false, false, true, true, true, false, false, L },
        { false, false, true, true, false, false, false, T },
        // Map pins: in a horizontal row trailing on the left, leading on the right; otherwise centred.
        { false, true, true, false, true, false, false, T },
        { false, true, true, false, false, false, false, L },
        { false, true, false, false, true, false, false, C },
        // A map pin outside the planner keeps its own side even in right-to-left.
        { false, true, true, false, true, false, true, T },
        // In the planner it follows the interface direction like any other complication.
        { false, true, true, false, false, true, true, T },
        { false, true, true, false, true, true, true, T },
        { false, true, false, false, false, true, true, C },
    };
    for (const Case& c : cases) {
        // Failures in the loop share one source line, so the flags of the row go into the message
        // to tell them apart.
        SCOPED_TRACE(testing::Message()
            << "touchBar " << c.touchBar << " pin " << c.mapPin << " horizontal " << c.horizontal << " test "
            << c.testHorizontal << " left " << c.left << " planner " << c.planner << " rtl " << c.rtl);
        // Set before the label is built, so that construction and the setters below both see the
        // direction of the row.
        QGuiApplication::setLayoutDirection(c.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        LabelInView v;
        v.label->setIsInMeetingPlanner(c.planner);
        v.label->setIsTestHorizontalWorldClock(c.testHorizontal);
        v.label->setIsMapPin(c.mapPin);
        v.label->setIsComplicationForHorizontalView(c.horizontal);
        v.label->setIsComplicationOnLeftSide(c.left);
        v.label->setIsComplicationLocatedInTouchBar(c.touchBar);
        // The choice is read once, after the six setters; what the label picks between them is not
        // checked.
        EXPECT_EQ(chosenOf(*v.label), c.chosen);
    }
    // The last row leaves the application right-to-left. Without this reset later tests would
    // start with mirrored sides.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(TextLabel, TestHorizontalFlagAndRemoval)
{
    LabelInView v;
    v.label->setIsComplicationOnLeftSide(true);
    EXPECT_EQ(chosenOf(*v.label), Chosen::Leading);
    v.label->setIsTestHorizontalWorldClock(false);
    EXPECT_EQ(chosenOf(*v.label), Chosen::Leading) << "false changes no constraint";
    // No other setter follows, so the move from leading to trailing shows that passing true picks
    // the constraint again at once.
    v.label->setIsTestHorizontalWorldClock(true);
    EXPECT_EQ(chosenOf(*v.label), Chosen::Trailing);
    EXPECT_TRUE(v.label->verticalContraint()->isActive());

    // Gives the label a string, so that the check after removal proves it was cleared and not
    // merely unset from the start.
    v.label->setString(QXAttributedString(QStringLiteral("Paris")));
    // Removal drops the string and the leading constraint, while the vertical constraint object
    // stays available.
    v.label->removeFromSuperlayer();
    EXPECT_EQ(v.label->superview(), nullptr);
    EXPECT_FALSE(v.label->string().has_value());
    EXPECT_EQ(v.label->leadingContraint(), nullptr);
    EXPECT_NE(v.label->verticalContraint(), nullptr);
    // The label has no superview any more, so it has to be freed here.
    delete v.label;
}

// Covers the comparison of a new string with the present one, which looks at attributes as well as
// characters, and the meaning of an absent string.
TEST(TextLabel, SetStringSkipsTheSameTextAndKeepsOnNone)
{
    LabelInView v;
    auto& roles = QXTextAttribute::sharedInstance();
    const QXAttributedString paris(
        QStringLiteral("Paris"), roles.complicationStandardAttributeIsHorizontalIsLeft(false, true));
    v.label->setString(paris);
    // Stops the test when nothing was stored, because later lines dereference the optional.
    ASSERT_TRUE(v.label->string());
    const QSizeF size = v.label->minimumBoundingSize();
    EXPECT_GT(size.width(), 0);
    EXPECT_TRUE(v.label->isExistingStringSame(paris));
    // Same characters in another colour. If this counted as the same string, a change of colour
    // alone could be lost.
    QXAttributedString red = paris;
    red.setForegroundColor(QColor(Qt::red));
    EXPECT_FALSE(v.label->isExistingStringSame(red));
    v.label->setString(red);
    EXPECT_EQ(v.label->string()->firstRunAttributes().foregroundColor, QColor(Qt::red));
    // An absent string means "leave it as it is", so Paris stays. Blanking the label takes an
    // empty string, as in the next step.
    v.label->setString(std::nullopt);
    EXPECT_EQ(v.label->string()->string(), QStringLiteral("Paris"));
    // Empty texts are equal whatever their attributes.
    v.label->setString(QXAttributedString(QString()));
    EXPECT_TRUE(v.label->isExistingStringSame(QXAttributedString(QString(), roles.monthTitleAttributes())));
}

// Asks Qt's accessibility layer instead of the label, so the answer is what a screen reader would
// be given. A widget without an accessible interface gives an empty name, which compares equal to
// that of a hidden one.
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Takes one label through disabling, hiding and a change of text size. The order matters: the
// label is still disabled when it is hidden, so the empty name shows that hiding wins over the
// dimmed wording.
TEST_F(InterfaceKitFixture, LabelSpeaksDimmedAndRestylesOnTextSizeChanges)
{
    QXLabel label;
    // Font and text are in place before initControl, after which the 11-point font is expected to
    // be known as style 5.
    label.setFont(QXFont::fontForTextWithWeightForSizeIsBold(0, 11, false));
    label.setStringValue(QStringLiteral("Working hours"));
    label.initControl();
    EXPECT_EQ(label.originalNibFontStyle(), 5);
    EXPECT_EQ(QXFont::pointSize(*label.attributedStringValue()->firstRunAttributes().font), 11);
    const float regularHeight = label.estimatedMinimumHeight();
    EXPECT_GT(regularHeight, 0);

    EXPECT_EQ(spokenName(&label), QStringLiteral("Working hours"));
    // Disabling changes both the spoken name and the opacity. The name is read from the label and
    // through Qt, so the two routes must agree.
    label.setEnabled(false);
    EXPECT_EQ(label.accessibilityLabel(), QStringLiteral("Working hours, dimmed"));
    EXPECT_EQ(spokenName(&label), QStringLiteral("Working hours, dimmed"));
    EXPECT_DOUBLE_EQ(label.alphaValue(), 0.75);
    label.setIsHiddenFromAccessibility(true);
    EXPECT_EQ(spokenName(&label), QString());
    EXPECT_FALSE(label.isAccessibilityElement());

    auto& manager = QXFontManager::sharedInstance();
    // The category lives in the shared manager. The notify call that follows gives the existing
    // label the occasion to restyle itself.
    manager.setMacOSPreferredContentSizeCategory(QStringLiteral("NSCTContentSizeCategoryAccessibilityXXXL"));
    manager.notifyNeedUIRefresh();
    // 11 x 1.4375 is 15.8125, which is rounded to 16.
    EXPECT_EQ(
        QXFont::pointSize(*label.attributedStringValue()->firstRunAttributes().font), 16); // 11 x 1.4375
    EXPECT_GT(label.estimatedMinimumHeight(), regularHeight);
    // Returns the shared manager to the regular size for later tests. The label must come back to
    // 11 points too, and a text set afterwards must take that size.
    manager.setMacOSPreferredContentSizeCategory(QStringLiteral("NSCTContentSizeCategoryL"));
    manager.notifyNeedUIRefresh();
    label.setStringValue(QStringLiteral("Days off"));
    EXPECT_EQ(label.attributedStringValue()->string(), QStringLiteral("Days off"));
    EXPECT_EQ(QXFont::pointSize(*label.attributedStringValue()->firstRunAttributes().font), 11);
}

// The title's text is set before awakeFromNib, which appends the colon: "Time zone" becomes "Time
// zone:". The second half checks the colour at set-up and again after the window colour changes.
TEST_F(InterfaceKitFixture, TitleLabelsGainTheColonAndColourLabelsFollowTheWindow)
{
    QXLabelTitle title;
    title.setStringValue(QStringLiteral("Time zone"));
    title.awakeFromNib();
    EXPECT_EQ(title.stringValue(), QStringLiteral("Time zone:"));

    setSettings(1); // white window: dark text
    QXBCLabel label;
    label.setStringValue(QStringLiteral("Notes"));
    label.initControl();
    EXPECT_EQ(label.string()->firstRunAttributes().foregroundColor, QXColor::qxQuaternaryLabelColor());
    EXPECT_FALSE(QXColor::isBackgroundDark());
    // Nothing is called on the label here, so its new colour can come only from following the
    // setting.
    setSettings(0); // dark window: light text, through the binding
    EXPECT_EQ(label.windowColor(), 0);
    EXPECT_EQ(label.string()->firstRunAttributes().foregroundColor->red(), 255);
    // QColor stores alpha as an integer, so 0.7 does not come back exactly and needs a tolerance.
    EXPECT_NEAR(label.string()->firstRunAttributes().foregroundColor->alphaF(), 0.7, 0.01);
}

// Follows the border through one round of editing. A second field exists only as the sender of a
// notice that the first must ignore.
TEST_F(InterfaceKitFixture, TextFieldShowsItsRingOnlyWhileEdited)
{
    QXTextField field, other;
    EXPECT_EQ(field.layer()->borderWidth(), 0);
    field.becomeFirstResponder();
    EXPECT_EQ(field.layer()->borderWidth(), 1.0);
    EXPECT_EQ(field.layer()->cornerRadius(), 4.0);
    EXPECT_EQ(field.layer()->borderColor(), QXColor::tintColor());
    // Posted with the other field as sender. A field that listened without looking at the sender
    // would lose its ring here.
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(QXTextField::textDidEndEditingNotice), &other);
    EXPECT_EQ(field.layer()->borderWidth(), 1.0) << "another field's end of editing leaves it";
    // The signal is raised by hand, so the test needs no real loss of keyboard focus.
    emit field.editor()->editingFinished();
    EXPECT_EQ(field.layer()->borderWidth(), 0);
    // Ending the edit takes back the border width alone; the corner radius stays as set.
    EXPECT_EQ(field.layer()->cornerRadius(), 4.0);

    setSettings(1);
    EXPECT_FALSE(field.isAppearanceDark());
    setSettings(0);
    EXPECT_TRUE(field.isAppearanceDark());
}

// Matching folds case and accents on both sides, and the results keep the order of the input.
// "Łódź" has to compare as "lodz" to match "lod"; Ł has no Unicode decomposition, so stripping
// combining marks alone would miss it.
TEST(SearchField, FiltersIgnoringCaseAndDiacritics)
{
    ZVSearchField field;
    const QStringList cities = { QStringLiteral("Łódź"), QStringLiteral("Zürich"),
        QStringLiteral("São Paulo"), QStringLiteral("Lodève"), QStringLiteral("Paris") };
    // With nothing typed yet the list comes back whole.
    EXPECT_EQ(field.filtered(cities), cities);
    field.setStringValue(QStringLiteral("lod"));
    EXPECT_EQ(field.filtered(cities), QStringList({ QStringLiteral("Łódź"), QStringLiteral("Lodève") }));
    field.setStringValue(QStringLiteral("ZURI"));
    EXPECT_EQ(field.filtered(cities), QStringList({ QStringLiteral("Zürich") }));
    field.setStringValue(QStringLiteral("sao p"));
    // The space is part of the query: "sao p" is found in "sao paulo", while Paris, which shares
    // just the p, stays out.
    EXPECT_EQ(field.filtered(cities), QStringList({ QStringLiteral("São Paulo") }));
}

// Replacing the text has to behave like typing: it signals the change, keeps the given attributes
// and can be undone.
TEST(TextView, SettingTheTextGoesThroughTheTypingPath)
{
    QXTextView view;
    // Set before the spy exists, so this first change is not counted.
    view.setAttributedString(QXAttributedString(QStringLiteral("first")));
    QSignalSpy changes(&view, &QXTextView::textDidChange);
    QXTextAttributes red;
    red.foregroundColor = QColor(Qt::red);
    // The undo below needs this replacement on the undo stack. Qt's setPlainText clears the undo
    // history, so a setter built on it would fail the last check.
    view.setAttributedString(QXAttributedString(QStringLiteral("Bring the charger"), red));
    // At least one, because changing text and attributes may signal more than once.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(view.attributedString().string(), QStringLiteral("Bring the charger"));
    EXPECT_EQ(view.attributedString().firstRunAttributes().foregroundColor, QColor(Qt::red));
    // An undo brings back the former text, as after typing.
    view.editor()->undo();
    EXPECT_EQ(view.editor()->toPlainText(), QStringLiteral("first"));
}

// Checks the origin computed for a text in given bounds: horizontally from the paragraph
// alignment, vertically from the cap height, both rounded up to whole points.
TEST(TextLayer, PositionsTextByAlignmentAndCapHeight)
{
    QXTextLayer layer;
    layer.setContentsScale(2);
    // Without a text both answers are zero, so callers need no check of their own.
    EXPECT_EQ(layer.positionForTextAttributesInBounds(std::nullopt, QRectF(0, 0, 100, 30)), QPointF(0, 0));
    EXPECT_EQ(layer.minimumBoundingSizeForAttr(std::nullopt), QSizeF(0, 0));

    QXTextAttributes attributes;
    attributes.font = QXFont::fontForTextWithWeightForSizeIsBold(0, 13, false);
    attributes.paragraphStyle
        = QXParagraphStyle { QXParagraphStyle::Alignment::Right, QXParagraphStyle::LineBreak::TruncateTail };
    const QXAttributedString text(QStringLiteral("12:45"), attributes);
    layer.setString(text);
    const float w = static_cast<float>(layer.minimumBoundingSizeForAttr(text).width());
    // The measured width is that of the text plus 4 points, and the positions below are computed
    // from this wider value.
    EXPECT_FLOAT_EQ(w, static_cast<float>(text.boundingSize().width() + 4.0));
    const float c = QXTextAttribute::sharedInstance().correctedCapHeightForAttributes(attributes);
    // 100.7 points at scale 2: 201 pixels, so 100.5 points of usable width.
    const QPointF right = layer.positionForTextAttributesInBounds(text, QRectF(0, 0, 100.7, 31));
    // With w at 40.2, for instance, 100.5 - 40.2 = 60.3 becomes 61.
    EXPECT_FLOAT_EQ(static_cast<float>(right.x()), std::ceil(100.5f - w));
    // The capitals are centred, not the whole line: with c at 9.5, (31 - 9.5) / 2 = 10.75 becomes
    // 11.
    EXPECT_FLOAT_EQ(static_cast<float>(right.y()), std::ceil((31.0f - c) * 0.5f));
    // Alignment travels in the string's attributes, so a second string is built. Its width is the
    // same, and w can be used again.
    attributes.paragraphStyle = QXTextAttribute::alignCenterStyle();
    const QXAttributedString centred(QStringLiteral("12:45"), attributes);
    layer.setString(centred);
    // Centred, half of the spare width is left in front: with w at 40.2, 60.3 / 2 = 30.15 becomes
    // 31.
    EXPECT_FLOAT_EQ(
        static_cast<float>(layer.positionForTextAttributesInBounds(centred, QRectF(0, 0, 100.7, 31)).x()),
        std::ceil((100.5f - w) * 0.5f));
}

} // namespace

namespace {

// Draws the view into an image and measures the box around the dark pixels, which tests the
// placement actually painted and not just the computed one.
TEST(TextSubPxText, TextLayerFillsTheViewAndCentresItsText)
{
    platform::View owner;
    // Lets show() lay out and paint the view without a window appearing on screen.
    owner.setAttribute(Qt::WA_DontShowOnScreen);
    owner.setFrame(QRectF(0, 0, 160, 40));
    owner.setWantsLayer(true);
    // Black text on white lets a plain brightness threshold separate ink from background.
    owner.layer()->setBackgroundColor(Qt::white);
    auto* text = new QXTextSubPxText;
    owner.addSubview(text);
    text->setFrame(QRectF(0, 0, 160, 40));
    QXTextAttributes attributes;
    attributes.font = QXFont::fontForTextWithWeightForSizeIsBold(0, 15, false);
    attributes.paragraphStyle = QXTextAttribute::alignCenterStyle();
    attributes.foregroundColor = QColor(Qt::black);
    // Capital H has no descender, so the ink spans the cap height, which is the part that gets
    // centred.
    text->setAttributedStringValue(QXAttributedString(QStringLiteral("HHHH"), attributes));
    owner.show();
    EXPECT_EQ(text->textLayer()->bounds(), QRectF(0, 0, 160, 40));
    EXPECT_GT(text->intrinsicContentSize().width(), 4);
    // The loops below read 160 by 40 pixels and compare them with points, so they rely on one
    // pixel per point.
    const QImage image = owner.grab().toImage();
    // The limits start inside out, so the first dark pixel sets all four. If none is found, right
    // stays at -1, which the assertion below catches.
    int left = 160, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 160; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0);
    // Centred both ways, give or take the side bearings.
    EXPECT_NEAR((left + right) / 2.0, 80, 4);
    EXPECT_NEAR((top + bottom) / 2.0, 20, 2);
}

} // namespace
