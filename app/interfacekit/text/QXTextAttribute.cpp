/*
 * Builds the font, paragraph style and colour that each text role is drawn with, and answers
 * questions about such sets. Simple roles combine a numbered font style, an alignment and a
 * palette colour directly; complication roles first derive their alignment from a family, the row
 * orientation and the side. Fonts come from QXFontManager with its present size category and bold
 * setting, and may be absent, so the measuring code falls back to a default QFont. The remaining
 * methods translate a set for text layers, estimate heights and restyle existing strings.
 */
#include "app/interfacekit/text/QXTextAttribute.h"

#include "app/core/shell/QXOSVersion.h"
#include "app/core/support/ZVNotices.h"
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"
#include "platform/core/NotificationCenter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>

using Alignment = QXParagraphStyle::Alignment;
using LineBreak = QXParagraphStyle::LineBreak;
using Attrs = QXTextAttributes;

namespace {

// Groups complication roles by how they align. The family decides the paragraph style alone; font
// and colour are passed separately, so roles with different fonts can share one.
enum class Family { Standard, Medium, Small, ExtraBig };

// An absent font or style stays absent in the set. Readers of the set have to supply the fallback,
// as styleOf does for the style.
Attrs make(std::optional<QFont> font, std::optional<QXParagraphStyle> style, QColor colour)
{
    Attrs attributes;
    attributes.font = std::move(font);
    attributes.paragraphStyle = style;
    attributes.foregroundColor = colour;
    return attributes;
}

// The left and right styles fetched here are already mirrored for the interface direction, so the
// cases below must not mirror again. For example, Standard in a vertical row with isLeft true
// picks the left style, which in a right-to-left interface carries Alignment::Right.
QXParagraphStyle familyStyle(Family family, bool isHorizontal, bool isLeft)
{
    const QXParagraphStyle left = QXTextAttribute::alignLeftStyle();
    const QXParagraphStyle right = QXTextAttribute::alignRightStyle();
    const QXParagraphStyle centre = QXTextAttribute::alignCenterStyle();
    switch (family) {
    case Family::Standard:
        if (isHorizontal)
            return isLeft ? centre : right;
        return isLeft ? left : right;
    // In a horizontal row the text aligns towards the opposite side: isLeft gives the right style.
    // In a vertical row isLeft has no effect.
    case Family::Medium:
        if (isHorizontal)
            return isLeft ? right : left;
        return centre;
    // Differs from Standard in one case: horizontal and not on the left gives the left style
    // instead of the right one.
    case Family::Small:
        if (isHorizontal)
            return isLeft ? centre : left;
        return isLeft ? left : right;
    case Family::ExtraBig:
        if (isHorizontal)
            return centre;
        return isLeft ? left : right;
    }
    // Reached just for a value outside the four enumerators; it gives every path a return value.
    return left;
}

Attrs complication(Family family, std::optional<QFont> font, QColor colour, bool isHorizontal, bool isLeft)
{
    return make(std::move(font), familyStyle(family, isHorizontal, isLeft), colour);
}

// Roles built without a paragraph style, such as the AM/PM ones, read as left-aligned and
// word-wrapped. This fallback is not mirrored for a right-to-left interface.
QXParagraphStyle styleOf(const Attrs& attributes)
{
    return attributes.paragraphStyle.value_or(QXParagraphStyle { Alignment::Left, LineBreak::WordWrap });
}

} // namespace

QXTextAttribute& QXTextAttribute::sharedInstance()
{
    static QXTextAttribute* instance = new QXTextAttribute(); // lives until the process ends
    return *instance;
}

// Size category, bold setting and system-size flag are read from the manager at each call, so a
// caller that keeps the font keeps the old settings too. Roles pass the optional on unchanged.
std::optional<QFont> QXTextAttribute::interfaceFont(QXFontTextStyle style)
{
    const auto& manager = QXFontManager::sharedInstance();
    return manager.preferredFontFormacOSTextStyleDynamicFontSizeIsBoldIsMonoTypeIsSystemSizeUsed(style,
        manager.macOSPreferredContentSizeCategory(), manager.isBold(), false, manager.isSystemSizeUsed());
}

// Same lookup as interfaceFont with the monospace flag set, so both variants follow the same size
// and bold settings.
std::optional<QFont> QXTextAttribute::interfaceMonoFont(QXFontTextStyle style)
{
    const auto& manager = QXFontManager::sharedInstance();
    return manager.preferredFontFormacOSTextStyleDynamicFontSizeIsBoldIsMonoTypeIsSystemSizeUsed(style,
        manager.macOSPreferredContentSizeCategory(), manager.isBold(), true, manager.isSystemSizeUsed());
}

bool QXTextAttribute::isInterfaceRightToLeft()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

QXParagraphStyle QXTextAttribute::alignLeftStyle()
{
    return { isInterfaceRightToLeft() ? Alignment::Right : Alignment::Left, LineBreak::TruncateTail };
}
// Wraps instead of truncating, so calayerTrailForAttributes answers None for it; the events title
// uses it to run over several lines.
QXParagraphStyle QXTextAttribute::alignLeftStyleNoTail()
{
    return { isInterfaceRightToLeft() ? Alignment::Right : Alignment::Left, LineBreak::WordWrap };
}
QXParagraphStyle QXTextAttribute::alignCenterStyle()
{
    return { Alignment::Center, LineBreak::TruncateTail };
}
QXParagraphStyle QXTextAttribute::alignRightStyle()
{
    return { isInterfaceRightToLeft() ? Alignment::Left : Alignment::Right, LineBreak::TruncateTail };
}
// Natural leaves the side to the text layer, which is why no mirroring is done here. Clip cuts the
// text without an ellipsis.
QXParagraphStyle QXTextAttribute::alignClip()
{
    return { Alignment::Natural, LineBreak::Clip };
}

Attrs QXTextAttribute::weekdayHeaderAttributes() const
{
    return make(interfaceFont(2), alignCenterStyle(), QXColor::qxLabelColor());
}
Attrs QXTextAttribute::weekdayHeaderWeekAttributes() const
{
    return make(interfaceFont(3), alignCenterStyle(), QXColor::qxTertiaryLabelColor());
}
Attrs QXTextAttribute::primaryRegularWeekAttributes() const
{
    return make(interfaceFont(5), alignCenterStyle(), QXColor::qxQuinaryLabelColor());
}
Attrs QXTextAttribute::primaryRegularDayAttributes() const
{
    return make(interfaceFont(0), alignCenterStyle(), QXColor::qxLabelColor());
}
Attrs QXTextAttribute::primaryRegularDayOffAttributes() const
{
    return make(interfaceFont(0), alignCenterStyle(), QXColor::ledRedColor());
}
Attrs QXTextAttribute::primaryRegularDayAttributesOutOfMonth() const
{
    return make(interfaceFont(0), alignCenterStyle(), QXColor::qxSenaryLabelColor());
}
Attrs QXTextAttribute::primaryRegularDayOffAttributesOutOfMonth() const
{
    return make(interfaceFont(0), alignCenterStyle(), QXColor::qxSenaryledRedColor());
}
Attrs QXTextAttribute::secondaryRegularDayAttributes() const
{
    return make(interfaceFont(3), alignCenterStyle(), QXColor::qxLabelColor());
}
Attrs QXTextAttribute::eventsTitleAttributes() const
{
    return make(interfaceFont(0), alignLeftStyleNoTail(), QXColor::qxSecondaryLabelColor());
}
Attrs QXTextAttribute::eventsTitleAttributesUpNext() const
{
    return make(interfaceFont(1), alignLeftStyle(), QXColor::qxQuaternaryLabelColor());
}
Attrs QXTextAttribute::complicationTodayButtonAttribute() const
{
    return make(interfaceFont(3), alignCenterStyle(), QXColor::qxLabelColor());
}
Attrs QXTextAttribute::complicationGoToDateTitle() const
{
    return make(interfaceFont(6), alignCenterStyle(), QXColor::qxLabelColor());
}
Attrs QXTextAttribute::complicationGoToDateDate() const
{
    return make(interfaceFont(0), alignCenterStyle(), QXColor::qxSecondaryLabelColor());
}
Attrs QXTextAttribute::monthTitleAttributes() const
{
    return make(interfaceFont(8), alignLeftStyle(), QXColor::qxLabelColor());
}
Attrs QXTextAttribute::yearTitleAttributes() const
{
    return make(interfaceFont(14), alignLeftStyle(), QXColor::qxLabelColor());
}
Attrs QXTextAttribute::monthTitleBigAttributes() const
{
    return make(interfaceFont(17), alignLeftStyle(), QXColor::qxLabelColor());
}
Attrs QXTextAttribute::yearTitleBigAttributes() const
{
    return make(interfaceFont(18), alignLeftStyle(), QXColor::qxLabelColor());
}
Attrs QXTextAttribute::complicationDigitalClockAMPM() const
{
    return make(interfaceFont(2), std::nullopt, QXColor::qxLabelColor());
}
Attrs QXTextAttribute::complicationDigitalClockAMPMBig() const
{
    return make(interfaceFont(10), std::nullopt, QXColor::qxLabelColor());
}
// Does not go through interfaceMonoFont because the menu bar has its own size category and bold
// setting. The colour likewise comes from QXMenubarColors rather than the window palette, so
// window colour changes must not be expected to reach it this way.
Attrs QXTextAttribute::menuBardigitalClockAttributes() const
{
    // Version 15 picks style 19; version 16 and later pick style 20.
    const QXFontTextStyle style = QXOSVersion::OSVersion() < 16 ? 19 : 20;
    const auto& manager = QXFontManager::sharedInstance();
    const auto font = manager.preferredFontFormacOSTextStyleDynamicFontSizeIsBoldIsMonoTypeIsSystemSizeUsed(
        style, manager.macOSMenubarPreferredContentSizeCategory(), manager.isMenubarBold(), true,
        manager.isSystemSizeUsed());
    return make(font, alignCenterStyle(), QXMenubarColors::sharedInstance().qxStatusLabelColor());
}
// The underline is set afterwards because make fills in font, style and colour alone.
Attrs QXTextAttribute::macOSPreferencesiPhoneiPad() const
{
    Attrs attributes = make(interfaceFont(2), std::nullopt, QXColor::linkColor());
    attributes.underline = true;
    return attributes;
}
// Weight 0, size 15, no bold and plain white are all fixed, so this role ignores the text size,
// the bold setting and the palette.
Attrs QXTextAttribute::complicationStandardAttributeTouchbar() const
{
    return make(
        QXFont::fontForTextWithWeightForSizeIsBold(0, 15, false), alignCenterStyle(), QColor(Qt::white));
}
// Carries no font. Measuring with this set uses a default QFont, so the result need not match a
// text whose font is set elsewhere.
Attrs QXTextAttribute::textAttributesClip() const
{
    return make(std::nullopt, alignClip(), QXColor::qxLabelColor());
}
// Takes the small role for a horizontal row and the right side, which resolves to the left style,
// and replaces just the colour. A change to the Small family's alignment therefore shows here as
// well.
Attrs QXTextAttribute::complicationSliderPanel() const
{
    Attrs attributes = complicationSmallAttributeIsHorizontalIsLeft(true, false);
    attributes.foregroundColor = QXColor::qxTertiaryLabelColor();
    return attributes;
}

// The caller fixes size and weight, so the user's text size has no effect; the bold setting still
// does.
Attrs QXTextAttribute::complicationStandardWideDigitalWithSizeWithWeight(float size, float weight) const
{
    const bool bold = QXFontManager::sharedInstance().isBold();
    return make(QXFont::fontForTextWithWeightForSizeIsBold(weight, size, bold), alignCenterStyle(),
        QXColor::qxLabelColor());
}
// Unlike the wide digital role, this one passes false for bold, so the weight stays at -2 whatever
// the font manager's setting is.
Attrs QXTextAttribute::complicationShieldTimerWithSize(float size) const
{
    return make(QXFont::fontForTextWithWeightForSizeIsBold(-2.0f, size, false), alignCenterStyle(),
        QXColor::qxLabelColor());
}

Attrs QXTextAttribute::complicationStandardAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    return complication(Family::Standard, interfaceFont(10), QXColor::qxLabelColor(), h, l);
}
Attrs QXTextAttribute::complicationMonoStandardAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    return complication(Family::Standard, interfaceMonoFont(10), QXColor::qxLabelColor(), h, l);
}
Attrs QXTextAttribute::complicationSmallerStandardAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    return complication(Family::Standard, interfaceFont(5), QXColor::qxLabelColor(), h, l);
}
Attrs QXTextAttribute::complicationSmallerMonoStandardAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    return complication(Family::Standard, interfaceMonoFont(5), QXColor::qxLabelColor(), h, l);
}
// Keeps the alignment and colour of the standard role and swaps font style 10 for style 2, so
// changes to the standard role's colour or family carry over.
Attrs QXTextAttribute::complicationStandardAttributeIsHorizontalWidgetIsLeft(bool h, bool l) const
{
    Attrs attributes = complicationStandardAttributeIsHorizontalIsLeft(h, l);
    attributes.font = interfaceFont(2);
    return attributes;
}
Attrs QXTextAttribute::complicationMediumAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    return complication(Family::Medium, interfaceFont(0), QXColor::qxLabelColor(), h, l);
}
Attrs QXTextAttribute::complicationMonoMediumAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    return complication(Family::Medium, interfaceMonoFont(0), QXColor::qxLabelColor(), h, l);
}
Attrs QXTextAttribute::complicationSmallAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    return complication(Family::Small, interfaceFont(5), QXColor::qxQuinaryLabelColor(), h, l);
}
Attrs QXTextAttribute::complicationExtraBigAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    return complication(Family::ExtraBig, interfaceFont(12), QXColor::qxLabelColor(), h, l);
}
// Built from the proportional role so that both share alignment and colour; just the font is
// exchanged for the monospaced one of the same style 12.
Attrs QXTextAttribute::complicationExtraMonoBigAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    Attrs attributes = complicationExtraBigAttributeIsHorizontalIsLeft(h, l);
    attributes.font = interfaceMonoFont(12);
    return attributes;
}
Attrs QXTextAttribute::complicationExtraBigSmallerAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    return complication(Family::ExtraBig, interfaceFont(13), QXColor::qxLabelColor(), h, l);
}
Attrs QXTextAttribute::complicationExtraMonoBigSmallerAttributeIsHorizontalIsLeft(bool h, bool l) const
{
    Attrs attributes = complicationExtraBigSmallerAttributeIsHorizontalIsLeft(h, l);
    attributes.font = interfaceMonoFont(13);
    return attributes;
}

// Changes nothing in this object. Observers must fetch their attribute sets again, since the sets
// they already hold are plain values with the old fonts and colours.
void QXTextAttribute::notifyNeedUIRefresh()
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZVNotices::needRefresh), this);
}

// Scales the font's cap height by the manager's coefficient, rounds up and adds one whole unit. A
// cap height of 9.2 with a coefficient of 1.1 gives 10.12, rounded to 11, and so 12. The extra
// unit is added even when the product is already whole. A set without a font is measured with a
// default QFont.
float QXTextAttribute::correctedCapHeightForAttributes(const Attrs& attributes) const
{
    const QFont font = attributes.font.value_or(QFont());
    const double capHeight
        = QFontMetricsF(font).capHeight() * QXFontManager::sharedInstance().capHeightCoeff();
    return static_cast<float>(std::ceil(capHeight) + 1.0);
}

platform::TextLayer::Alignment QXTextAttribute::textfieldAlignmentForAttributes(const Attrs& attributes)
{
    return calayerAlignmentForAttributes(attributes);
}

// The paragraph styles of this class are mirrored when they are built, so left and right map
// straight across. Mirroring here as well would undo that in a right-to-left interface.
platform::TextLayer::Alignment QXTextAttribute::calayerAlignmentForAttributes(const Attrs& attributes)
{
    switch (styleOf(attributes).alignment) {
    case Alignment::Left:
        return platform::TextLayer::Alignment::Left;
    case Alignment::Right:
        return platform::TextLayer::Alignment::Right;
    case Alignment::Natural:
        return platform::TextLayer::Alignment::Natural;
    // Justified has no case of its own and ends up centred, together with Center.
    case Alignment::Center:
    case Alignment::Justified:
        break;
    }
    return platform::TextLayer::Alignment::Center;
}

platform::TextLayer::Truncation QXTextAttribute::textfieldTrailForAttributes(const Attrs& attributes)
{
    return calayerTrailForAttributes(attributes);
}

// TruncateTail alone yields an ellipsis at the end; wrapping, clipping and a missing paragraph
// style all yield None.
platform::TextLayer::Truncation QXTextAttribute::calayerTrailForAttributes(const Attrs& attributes)
{
    return styleOf(attributes).lineBreak == LineBreak::TruncateTail ? platform::TextLayer::Truncation::End
                                                                    : platform::TextLayer::Truncation::None;
}

float QXTextAttribute::minimumHeightForText(const QString& text, const Attrs& attributes)
{
    // QTextLayout gives an empty text the height of one empty line, which is what callers
    // sizing a row for a text still to come need.
    const QSizeF size = QXAttributedString(text, attributes).boundingSize();
    // Qt reports the descent as a positive distance below the baseline, so the negated value
    // lowers the height. Rounding up a negative number goes towards zero: with a text height of 20
    // and a descent of 3.4, ceil(-3.4) is -3 and the result is 17.
    const double descender = -QFontMetricsF(attributes.font.value_or(QFont())).descent();
    return static_cast<float>(size.height() + std::ceil(descender));
}

// Looks at the first run's font alone. A string with a larger font further on, or one that wraps,
// needs more height than this estimate.
float QXTextAttribute::estimatedHeightForText(const QXAttributedString& text)
{
    return estimatedHeightForFont(text.firstRunAttributes().font.value_or(QFont()));
}

// One line of the font plus 15 percent, rounded to the nearest whole unit: a font height of 16
// gives 18.4 and so 18.
float QXTextAttribute::estimatedHeightForFont(const QFont& font)
{
    const float height = static_cast<float>(QFontMetricsF(font).height()) * 1.15f;
    return std::round(height);
}

// The text mainly acts as a switch. Its characters are used just when no attributed string is
// given; otherwise the result keeps the characters of the given string, even if they differ from
// the text.
std::optional<QXAttributedString> QXTextAttribute::modifyAttributeForTextStyleFromAttributeWithText(
    QXFontTextStyle style, const std::optional<QXAttributedString>& attributed, const QString& text)
{
    if (text.isEmpty())
        return attributed;
    // Works on a copy, so the caller's string keeps its font.
    QXAttributedString result = attributed.value_or(QXAttributedString(text));
    result.setFont(interfaceFont(style));
    return result;
}

// Follows the same rules as the font variant above, changing the colour instead.
std::optional<QXAttributedString> QXTextAttribute::modifyAttributeForTextColorFromAttributeWithText(
    const QColor& color, const std::optional<QXAttributedString>& attributed, const QString& text)
{
    if (text.isEmpty())
        return attributed;
    QXAttributedString result = attributed.value_or(QXAttributedString(text));
    result.setForegroundColor(color);
    return result;
}

// Styles the first occurrence of each text, matching case, and edits the caller's string in place;
// the returned reference is that same string. In "10:10" the text "10" styles just the first two
// characters, and listing it twice hits the same range again. Where ranges overlap, the later text
// in the list is applied last.
QXAttributedString& QXTextAttribute::modifyAttributesForForArrayWithAttributes(
    QXAttributedString& string, const QStringList& texts, const Attrs& attributes)
{
    for (const QString& text : texts) {
        // An empty text would be found at position 0, so it is turned into a miss before the
        // search.
        const qsizetype at = text.isEmpty() ? -1 : string.string().indexOf(text);
        if (at >= 0)
            string.addAttributes(attributes, at, text.size());
    }
    return string;
}
