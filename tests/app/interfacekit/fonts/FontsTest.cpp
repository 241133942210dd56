/*
 * Checks how a font is picked from a text style, a size category, a bold switch and a font family,
 * and how changes to these reach the text attributes. The tables hold the expected sizes and
 * weights; tests set the shared font manager, ask it or the attributes for a font, and compare.
 * Later tests come in through settings notices and through a slider bound to the settings model,
 * and count the redraw notices. The manager outlives each test, so the fixture resets it.
 */
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/interfacekit/fonts/QXDynamicFontCommon.h"
#include "app/interfacekit/fonts/QXDynamicTypeSlider.h"
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/text/QXAttributedString.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::NotificationCenter;

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// Counts the notices of one name while alive.
struct NoticeCounter : QObject {
    // Counting starts at construction, so a counter must exist before the change it measures.
    explicit NoticeCounter(const char* name)
    {
        NotificationCenter::defaultCenter().addObserver(
            this, str(name), [this](const platform::Notification&) { ++count; });
    }
    int count = 0;
};

// Puts the font manager back to its start state after each test.
struct FontsFixture : ::testing::Test {
    void TearDown() override
    {
        auto& manager = QXFontManager::sharedInstance();
        // A choice left behind would change the sizes and weights the next test expects. The menu
        // bar has its own bold and category values, so both sets are reset.
        manager.setIsBold(false);
        manager.setIsMenubarBold(false);
        manager.setCurrentFamilyType(0);
        manager.setMacOSPreferredContentSizeCategory(str("NSCTContentSizeCategoryL"));
        manager.setMacOSMenubarPreferredContentSizeCategory(str("NSCTContentSizeCategoryL"));
    }
};

// The style rows as the text sizes are specified (size, weight, bold weight).
struct StyleRow {
    // The size is in points before the category multiplier. Bold takes boldWeight in place of
    // weight instead of adding to it: -0.7 becomes 0, not -0.3.
    float size, weight, boldWeight;
};
// The index is the style number, 0 to 20, so the order matters. Sizes repeat with other weights:
// 31 stands in rows 11, 17 and 18.
const StyleRow styleRows[21]
    = { { 13, 0, 0.4f }, { 12, 0, 0.4f }, { 10, 0, 0.4f }, { 9, 0, 0.4f }, { 8, 0, 0.4f }, { 11, 0, 0.4f },
          { 13, 0.3f, 0.4f }, { 26, 0, 0.4f }, { 21, 0, 0.4f }, { 17, 0, 0.4f }, { 15, 0, 0.4f },
          { 31, -0.7f, 0 }, { 36, -0.7f, 0 }, { 24, -0.7f, 0 }, { 21, -0.5f, 0.2f }, { 17, -0.5f, 0.2f },
          { 15, -0.5f, 0.2f }, { 31, 0, 0.2f }, { 31, -0.5f, 0.2f }, { 14, 0, 10 }, { 13, 0, 10 } };

// The Qt weight each desktop weight of the rows stands for.
QFont::Weight qtWeight(float weight)
{
    // Comparing floats exactly works here because the values come unchanged from the same float
    // literals in the table.
    if (weight == -0.7f)
        return QFont::ExtraLight;
    if (weight == -0.5f)
        return QFont::Light;
    if (weight == 0.0f)
        return QFont::Normal;
    if (weight == 0.2f)
        return QFont::Medium;
    if (weight == 0.3f)
        return QFont::DemiBold;
    if (weight == 0.4f)
        return QFont::Bold;
    return QFont::Black; // 10: the menu-bar clock's bold, beyond the scale
}

struct Category {
    const char* name;
    float multiplier;
};
// The multipliers are sixteenths, from 13/16 for XS to 23/16 for the largest, which a float holds
// exactly. Two names share 19/16, and a name that is no category counts as 1.
const Category categories[] = { { "NSCTContentSizeCategoryXS", 0.8125f },
    { "NSCTContentSizeCategoryM", 0.9375f }, { "NSCTContentSizeCategoryL", 1.0f },
    { "NSCTContentSizeCategoryXXXL", 1.1875f }, { "NSCTContentSizeCategoryAccessibilityM", 1.1875f },
    { "NSCTContentSizeCategoryAccessibilityXXXL", 1.4375f }, { "not a category", 1.0f } };

// The roles of the text attributes and the style each one draws in.
struct RoleCase {
    const char* name;
    int style;
    // Called anew for each setting, since attributes fetched earlier would keep the font of the
    // old category.
    std::function<QXTextAttributes()> attributes;
};

std::vector<RoleCase> roleCases()
{
    // The lambdas refer to the shared instance, not to a local object, so they stay valid after
    // this function returns.
    auto& t = QXTextAttribute::sharedInstance();
    return {
        { "weekdayHeader", 2, [&t] { return t.weekdayHeaderAttributes(); } },
        { "weekdayHeaderWeek", 3, [&t] { return t.weekdayHeaderWeekAttributes(); } },
        { "primaryRegularWeek", 5, [&t] { return t.primaryRegularWeekAttributes(); } },
        { "primaryRegularDay", 0, [&t] { return t.primaryRegularDayAttributes(); } },
        { "secondaryRegularDay", 3, [&t] { return t.secondaryRegularDayAttributes(); } },
        { "eventsTitleUpNext", 1, [&t] { return t.eventsTitleAttributesUpNext(); } },
        { "goToDateTitle", 6, [&t] { return t.complicationGoToDateTitle(); } },
        { "monthTitle", 8, [&t] { return t.monthTitleAttributes(); } },
        { "yearTitle", 14, [&t] { return t.yearTitleAttributes(); } },
        { "monthTitleBig", 17, [&t] { return t.monthTitleBigAttributes(); } },
        { "yearTitleBig", 18, [&t] { return t.yearTitleBigAttributes(); } },
        { "ampmBig", 10, [&t] { return t.complicationDigitalClockAMPMBig(); } },
        { "standard", 10, [&t] { return t.complicationStandardAttributeIsHorizontalIsLeft(false, false); } },
        { "monoStandard", 10,
            [&t] { return t.complicationMonoStandardAttributeIsHorizontalIsLeft(true, true); } },
        { "smaller", 5,
            [&t] { return t.complicationSmallerStandardAttributeIsHorizontalIsLeft(false, true); } },
        { "widget", 2,
            [&t] { return t.complicationStandardAttributeIsHorizontalWidgetIsLeft(true, false); } },
        { "medium", 0, [&t] { return t.complicationMediumAttributeIsHorizontalIsLeft(true, false); } },
        { "small", 5, [&t] { return t.complicationSmallAttributeIsHorizontalIsLeft(false, false); } },
        { "extraBig", 12, [&t] { return t.complicationExtraBigAttributeIsHorizontalIsLeft(false, false); } },
        { "extraMonoBigSmaller", 13,
            [&t] { return t.complicationExtraMonoBigSmallerAttributeIsHorizontalIsLeft(true, true); } },
    };
}

// Adding 0.5 and taking the floor rounds halves away from zero for positive values, which sizes
// are. For 13 at XS: 13 * 0.8125 = 10.5625, plus 0.5 is 11.0625, so 11.
float expectedSize(float rowSize, float multiplier)
{
    // Rounded half away from zero after a single-precision product.
    return std::floor(rowSize * multiplier + 0.5f);
}

TEST_F(FontsFixture, StyleRowsAndRolesFollowCategoryAndBold)
{
    auto& manager = QXFontManager::sharedInstance();
    // Seven categories, two bold states and 21 styles give 294 combinations, each asked for as a
    // plain and as a mono font.
    for (const Category& category : categories) {
        for (bool bold : { false, true }) {
            manager.setMacOSPreferredContentSizeCategory(str(category.name));
            manager.setIsBold(bold);
            for (int style = 0; style <= 20; ++style) {
                SCOPED_TRACE(testing::Message() << category.name << " bold " << bold << " style " << style);
                const StyleRow& row = styleRows[style];
                const float size = expectedSize(row.size, category.multiplier);
                const QFont::Weight weight = qtWeight(bold ? row.boldWeight : row.weight);
                const QFont font = manager.qxPreferredFontForTextStyle(style);
                EXPECT_EQ(QXFont::pointSize(font), size);
                EXPECT_EQ(font.weight(), weight);
                EXPECT_FALSE(QXFont::hasMonospacedDigits(font));
                const QFont mono = manager.qxPreferredMonoTypeFontForTextStyle(style);
                EXPECT_EQ(QXFont::pointSize(mono), size);
                EXPECT_EQ(mono.weight(), weight) << "the bold choice arrives as the weight, never as +0.4";
                EXPECT_TRUE(QXFont::hasMonospacedDigits(mono));
            }
            // The roles are read after the manager is set, which shows that the attributes follow
            // the current choices and keep no font from an earlier pass.
            for (const RoleCase& role : roleCases()) {
                SCOPED_TRACE(
                    testing::Message() << category.name << " bold " << bold << " role " << role.name);
                const StyleRow& row = styleRows[role.style];
                const QXTextAttributes attributes = role.attributes();
                // Dereferencing an empty optional below would be undefined, so the test stops here
                // first.
                ASSERT_TRUE(attributes.font.has_value());
                EXPECT_EQ(QXFont::pointSize(*attributes.font), expectedSize(row.size, category.multiplier));
                EXPECT_EQ(attributes.font->weight(), qtWeight(bold ? row.boldWeight : row.weight));
            }
        }
    }
}

TEST_F(FontsFixture, RoundingEdgesAndTheMenuBarClock)
{
    auto& manager = QXFontManager::sharedInstance();
    // The category goes in as an argument, so no setting changes between the checks. value()
    // throws when there is no font, which fails the test instead of reading an empty optional.
    const auto size = [&](const char* category, int style) {
        return QXFont::pointSize(
            manager
                .preferredFontFormacOSTextStyleDynamicFontSizeIsBoldIsMonoTypeIsSystemSizeUsed(
                    style, str(category), false, false, false)
                .value());
    };
    EXPECT_EQ(size("NSCTContentSizeCategoryXS", 4), 7); // 6.5 rounds away from zero
    EXPECT_EQ(size("NSCTContentSizeCategoryAccessibilityXXXL", 0), 19); // 18.6875
    EXPECT_EQ(size("NSCTContentSizeCategoryXS", 12), 29); // 29.25
    // Both names use 19/16: 21 * 1.1875 = 24.9375, so each gives 25.
    EXPECT_EQ(size("NSCTContentSizeCategoryXXXL", 8), size("NSCTContentSizeCategoryAccessibilityM", 8));
    // A style outside 0..20, negative ones included, takes the default row.
    EXPECT_EQ(size("NSCTContentSizeCategoryL", 21), 13);
    EXPECT_EQ(size("NSCTContentSizeCategoryL", -1), 13);

    // The interface bold switch stays off; the menu-bar switch alone brings the bold weight 10,
    // which maps to Black.
    manager.setIsMenubarBold(true);
    const QXTextAttributes clock = QXTextAttribute::sharedInstance().menuBardigitalClockAttributes();
    EXPECT_EQ(QXFont::pointSize(*clock.font), 13);
    EXPECT_EQ(clock.font->weight(), QFont::Black);
    EXPECT_TRUE(QXFont::hasMonospacedDigits(*clock.font));
}

TEST_F(FontsFixture, EstimatedStyleTakesTheFirstRowOfASize)
{
    // A size found in several rows gives the first: 31 gives 11, not 17 or 18. 14 and 24 give 0
    // although rows 19 and 13 have them, the same answer as 13.5, which no row has. So an estimate
    // need not lead back to the style a size came from.
    const std::pair<float, int> cases[]
        = { { 13, 0 }, { 12, 1 }, { 11, 5 }, { 10, 2 }, { 9, 3 }, { 8, 4 }, { 26, 7 }, { 21, 8 }, { 17, 9 },
              { 15, 10 }, { 31, 11 }, { 36, 12 }, { 14, 0 }, { 24, 0 }, { 13.5f, 0 } };
    for (const auto& [size, style] : cases)
        EXPECT_EQ(QXDynamicFontCommon::estimatedFontStyleForSize(size), style) << size;
}

TEST_F(FontsFixture, OtherFamiliesGiveNoFontSoRolesCarryNone)
{
    auto& manager = QXFontManager::sharedInstance();
    manager.setCurrentFamilyType(1);
    EXPECT_TRUE(QXTextAttribute::sharedInstance().primaryRegularDayAttributes().font.has_value());
    // Family 1 still yields a font but 2 yields none, so code that reads these attributes has to
    // test the optional before using it.
    manager.setCurrentFamilyType(2);
    EXPECT_FALSE(QXTextAttribute::sharedInstance().primaryRegularDayAttributes().font.has_value());
}

TEST_F(FontsFixture, MonospacedDigitsMeasureAlike)
{
    // Qt 6.4 has no switch for the 'tnum' feature; digits of a mono font come from the fixed font.
    for (int style : { 0, 5, 10, 12 }) {
        QXTextAttributes attributes;
        attributes.font = QXFontManager::sharedInstance().qxPreferredMonoTypeFontForTextStyle(style);
        const qreal ones = QXAttributedString(QStringLiteral("1111"), attributes).boundingSize().width();
        const qreal eights = QXAttributedString(QStringLiteral("8888"), attributes).boundingSize().width();
        // Two zero widths would also be equal, so this makes sure something was measured.
        EXPECT_GT(ones, 0);
        EXPECT_DOUBLE_EQ(ones, eights) << style;
        // The colon stands in both strings, so a difference in width could come from the digits
        // alone.
        const qreal clock = QXAttributedString(QStringLiteral("11:11"), attributes).boundingSize().width();
        EXPECT_DOUBLE_EQ(
            clock, QXAttributedString(QStringLiteral("08:48"), attributes).boundingSize().width());
    }
}

TEST_F(FontsFixture, SettingsNoticesChangeTheChoicesWithOneRedrawNoticeEach)
{
    auto& manager = QXFontManager::sharedInstance();
    auto& center = NotificationCenter::defaultCenter();
    // Two counters keep interface and menu bar apart: a change to one must not ask for a redraw of
    // the other.
    NoticeCounter interface(ZVNotices::needRefreshDueToDynamicFont);
    NoticeCounter menubar(ZVNotices::needMenubarRefreshDueToDynamicFont);

    // The results are read without waiting, so the manager must handle a notice within the post
    // call. The value 1 means true here and is the family number further down.
    center.post(
        str(RBPrefAccessibilityModel::boldTextStatusDidChangeNotice), nullptr, { { str("value"), 1 } });
    EXPECT_TRUE(manager.isBold());
    // The category notice carries its value under a key of its own, where the others use "value".
    center.post(str("NSContentSizeCategoryDidChangeNotification"), nullptr,
        { { str("NSContentSizeCategoryNewValueKey"), str("NSCTContentSizeCategoryXL") } });
    EXPECT_EQ(manager.macOSPreferredContentSizeCategory(), str("NSCTContentSizeCategoryXL"));
    center.post(
        str(RBPrefAccessibilityModel::displayedFontDidChangeNotice), nullptr, { { str("value"), 1 } });
    EXPECT_EQ(manager.currentFamilyType(), 1);
    EXPECT_EQ(interface.count, 3);
    EXPECT_EQ(menubar.count, 0);

    center.post(str(RBPrefAccessibilityModel::menuBarBoldTextStatusDidChangeNotice), nullptr,
        { { str("value"), 1 } });
    // A category notice without a value sizes text like L until the next change.
    center.post(str(RBPrefAccessibilityModel::menubarContentSizeCategoryDidChangeNotice));
    EXPECT_TRUE(manager.isMenubarBold());
    EXPECT_EQ(QXFont::pointSize(manager.qxPreferredMenubarFontForTextStyle(20)), 13);
    EXPECT_EQ(menubar.count, 2);
    EXPECT_EQ(interface.count, 3);
}

TEST_F(FontsFixture, SliderStepsWriteTheModelAndFontsFollowAtOnce)
{
    RBPrefAccessibilityModel* model = QXPreferencesModel::sharedInstance().accessibilityModel();
    // Gives the model a known category before binding, so the slider must take position 3 from the
    // model.
    model->setGeneralInterfaceFontDynamicType(str("NSCTContentSizeCategoryL"));
    QXDynamicTypeSlider slider;
    // As the accessibility pane binds it.
    ASSERT_TRUE(qxbindToObjectWithKeyPath(
        &slider, str("selectedCategory"), model, str("generalInterfaceFontDynamicType")));
    EXPECT_EQ(slider.slider()->value(), 3);

    // Indexed by slider position. Positions 6 and 7 share 1.1875, so step 7 changes the category
    // but not the size, and still counts one redraw.
    const float multipliers[12] = { 0.8125f, 0.875f, 0.9375f, 1.0f, 1.0625f, 1.125f, 1.1875f, 1.1875f, 1.25f,
        1.3125f, 1.375f, 1.4375f };
    for (int position = 0; position < 12; ++position) {
        SCOPED_TRACE(position);
        // Made anew so the count belongs to this step alone. The slider starts at 3 and the loop
        // at 0, so each step is a real change.
        NoticeCounter redraws(ZVNotices::needRefreshDueToDynamicFont);
        const QString name = str(QXDynamicFontCommon::categoryNames[position]);
        slider.slider()->setValue(position);
        // The binding may reach the model after setValue returns, so the manager and the redraw
        // count are read once the name has arrived.
        ASSERT_TRUE(zvtest::waitUntil([&] { return model->generalInterfaceFontDynamicType() == name; }));
        EXPECT_EQ(slider.selectedCategory(), name);
        EXPECT_EQ(QXFontManager::sharedInstance().macOSPreferredContentSizeCategory(), name);
        EXPECT_EQ(QXFont::pointSize(QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0)),
            expectedSize(13, multipliers[position]));
        EXPECT_EQ(redraws.count, 1);
    }
    // The same whole position again changes nothing.
    NoticeCounter redraws(ZVNotices::needRefreshDueToDynamicFont);
    // 11.6 is cut to 11, where the loop left the slider. Rounding would give 12, past the last
    // position.
    slider.applyPositionForTesting(11.6);
    EXPECT_EQ(redraws.count, 0);
    // Unbound before the model is restored, so that last write does not reach the slider.
    qxunbindToObjectWithKeyPath(&slider, str("selectedCategory"));
    model->setGeneralInterfaceFontDynamicType(str("NSCTContentSizeCategoryL"));
}

TEST_F(FontsFixture, SliderCategoryNamesAndAccessibility)
{
    QXDynamicTypeSlider slider;
    // Fractions are cut, not rounded: 3.9 stays at 3, the position of L.
    slider.applyPositionForTesting(3.9);
    EXPECT_EQ(slider.selectedCategory(), str("NSCTContentSizeCategoryL"));
    slider.updateCategoryFromValue(12);
    EXPECT_EQ(slider.selectedCategory(), str("NSCTContentSizeCategoryL"));
    slider.setSelectedCategory(str("NSCTContentSizeCategoryXS"));
    EXPECT_EQ(slider.slider()->value(), 0);
    // An unknown name puts the handle at the position of L but is kept as the selected name, so
    // handle and name can disagree. A null string, further down, is replaced by L itself.
    slider.setSelectedCategory(str("bogus"));
    EXPECT_EQ(slider.slider()->value(), 3);
    EXPECT_EQ(slider.selectedCategory(), str("bogus"));
    slider.setSelectedCategory(QString());
    EXPECT_EQ(slider.selectedCategory(), str("NSCTContentSizeCategoryL"));

    // The percentage fits position / 6: 3 gives 50, and 11 gives 183.3, shown as 183. The last
    // part is the state, empty while enabled, which leaves the comma and blank at the end.
    EXPECT_EQ(slider.accessibilityLabel(), str("Text size, 50 %, "));
    slider.setSelectedCategory(str("NSCTContentSizeCategoryAccessibilityXXXL"));
    slider.setEnabled(false);
    EXPECT_EQ(slider.accessibilityLabel(), str("Text size, 183 %, dimmed"));
    // The keyboard lands on the wrapped slider, which tells the same.
    EXPECT_EQ(slider.slider()->accessibleDescription(), slider.accessibilityLabel());
    // Disabling the outer control fades it to 0.7 and disables the wrapped slider with it.
    EXPECT_DOUBLE_EQ(slider.alphaValue(), 0.7);
    EXPECT_FALSE(slider.slider()->isEnabled());
}

} // namespace
