#pragma once

#include "app/interfacekit/fonts/QXDynamicFontCommon.h"
#include "app/interfacekit/text/QXAttributedString.h"
#include "platform/ui/TextLayer.h"

#include <QObject>
#include <QStringList>

// The attributes of every text of the program by the role it plays. Each call builds a fresh
// set from the font manager and the palette, so asking again after a refresh notice gives the
// current fonts and colours; nothing is cached.
class QXTextAttribute : public QObject {
    Q_OBJECT
public:
    // Created on first use (once, from any thread) and kept until the process ends.
    static QXTextAttribute& sharedInstance();

    // Paragraph styles; left and right swap in a right-to-left interface.
    static QXParagraphStyle alignLeftStyle();
    static QXParagraphStyle alignLeftStyleNoTail();
    static QXParagraphStyle alignCenterStyle();
    static QXParagraphStyle alignRightStyle();
    static QXParagraphStyle alignClip();

    // Fixed roles.
    QXTextAttributes weekdayHeaderAttributes() const;
    QXTextAttributes weekdayHeaderWeekAttributes() const;
    QXTextAttributes primaryRegularWeekAttributes() const;
    QXTextAttributes primaryRegularDayAttributes() const;
    QXTextAttributes primaryRegularDayOffAttributes() const;
    QXTextAttributes primaryRegularDayAttributesOutOfMonth() const;
    QXTextAttributes primaryRegularDayOffAttributesOutOfMonth() const;
    QXTextAttributes secondaryRegularDayAttributes() const;
    QXTextAttributes eventsTitleAttributes() const;
    QXTextAttributes eventsTitleAttributesUpNext() const;
    QXTextAttributes complicationTodayButtonAttribute() const;
    QXTextAttributes complicationGoToDateTitle() const;
    QXTextAttributes complicationGoToDateDate() const;
    QXTextAttributes monthTitleAttributes() const;
    QXTextAttributes yearTitleAttributes() const;
    QXTextAttributes monthTitleBigAttributes() const;
    QXTextAttributes yearTitleBigAttributes() const;
    QXTextAttributes complicationDigitalClockAMPM() const;
    QXTextAttributes complicationDigitalClockAMPMBig() const;
    QXTextAttributes menuBardigitalClockAttributes() const;
    QXTextAttributes macOSPreferencesiPhoneiPad() const;
    QXTextAttributes complicationStandardAttributeTouchbar() const;
    QXTextAttributes textAttributesClip() const;
    QXTextAttributes complicationSliderPanel() const;

    // Sized roles.
    QXTextAttributes complicationStandardWideDigitalWithSizeWithWeight(float size, float weight) const;
    QXTextAttributes complicationShieldTimerWithSize(float size) const;

    // Complication roles by row orientation and dial side.
    QXTextAttributes complicationStandardAttributeIsHorizontalIsLeft(bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationMonoStandardAttributeIsHorizontalIsLeft(
        bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationSmallerStandardAttributeIsHorizontalIsLeft(
        bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationSmallerMonoStandardAttributeIsHorizontalIsLeft(
        bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationStandardAttributeIsHorizontalWidgetIsLeft(
        bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationMediumAttributeIsHorizontalIsLeft(bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationMonoMediumAttributeIsHorizontalIsLeft(bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationSmallAttributeIsHorizontalIsLeft(bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationExtraBigAttributeIsHorizontalIsLeft(bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationExtraMonoBigAttributeIsHorizontalIsLeft(
        bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationExtraBigSmallerAttributeIsHorizontalIsLeft(
        bool isHorizontal, bool isLeft) const;
    QXTextAttributes complicationExtraMonoBigSmallerAttributeIsHorizontalIsLeft(
        bool isHorizontal, bool isLeft) const;

    void notifyNeedUIRefresh();
    float correctedCapHeightForAttributes(const QXTextAttributes& attributes) const;

    static bool isInterfaceRightToLeft();
    static platform::TextLayer::Alignment textfieldAlignmentForAttributes(const QXTextAttributes& attributes);
    static platform::TextLayer::Alignment calayerAlignmentForAttributes(const QXTextAttributes& attributes);
    static platform::TextLayer::Truncation textfieldTrailForAttributes(const QXTextAttributes& attributes);
    static platform::TextLayer::Truncation calayerTrailForAttributes(const QXTextAttributes& attributes);

    // Measuring. An empty text measures as one empty line of the set's font.
    static float minimumHeightForText(const QString& text, const QXTextAttributes& attributes);
    static float estimatedHeightForText(const QXAttributedString& text);
    static float estimatedHeightForFont(const QFont& font);

    // Restyling. An absent or empty text answers the given string unchanged.
    static std::optional<QXAttributedString> modifyAttributeForTextStyleFromAttributeWithText(
        QXFontTextStyle style, const std::optional<QXAttributedString>& attributed, const QString& text);
    static std::optional<QXAttributedString> modifyAttributeForTextColorFromAttributeWithText(
        const QColor& color, const std::optional<QXAttributedString>& attributed, const QString& text);
    static QXAttributedString& modifyAttributesForForArrayWithAttributes(
        QXAttributedString& string, const QStringList& texts, const QXTextAttributes& attributes);

    // The interface font of a style, absent for a font family without a source.
    static std::optional<QFont> interfaceFont(QXFontTextStyle style);
    static std::optional<QFont> interfaceMonoFont(QXFontTextStyle style);

private:
    QXTextAttribute() = default;
};
