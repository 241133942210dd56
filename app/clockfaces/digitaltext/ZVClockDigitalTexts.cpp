/*
 * Shows a world clock's time as text. The format option, taken from the clock's record or the
 * global setting, decides both the string built in timeTextForDate and the font attributes picked
 * in textAttribute. updateComplication stores the string; in the resizable variant refreshLayer
 * then pairs it with cached attributes and puts it into one of two labels, chosen by the view's
 * height. The end-date variant formats a value bound to the shared timer instead of the clock's
 * own date, and skips ticks that cannot alter its text.
 */
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"

#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "platform/core/Dispatch.h"
#include "platform/core/QXBinding.h"

#include <cmath>
#include <utility>

using namespace ZVClockFaceOptions;

ZVClockDigitalRegular::ZVClockDigitalRegular(QWidget* parent)
    : QXComplicationCommon(parent)
{
}

// The record's format counts only while its ClockOverrideActive bit is set; without that bit the
// global option is used for rows too.
quint32 ZVClockDigitalRegular::clockOptionForRecord(const QVariantMap& record) const
{
    const quint32 custom = customTimeFormat(record);
    quint32 field = (custom & ZVTimeFormatOptions::ClockOverrideActive) ? custom : globalClockOption();
    if (isMapPin() || isComplicationLocatedInTouchBar())
        field = globalClockOption();
    // The record's own value is passed along even when the global option has replaced it, so
    // addMarsBits sees both.
    return addMarsBits(field, custom, isOnMars());
}

QString ZVClockDigitalRegular::timeTextForDate(platform::Date date) const
{
    // Without a time object there is no calendar to format in, so the text is empty rather than a
    // time in some other zone.
    auto object = timeZoneObject();
    if (!object)
        return QString(QLatin1String(""));
    return QXDateTimeFormatter::sharedInstance().stringLabelTimeForForCalendarWithOptions(
        date, object->unitClockCalendar(), clockOption());
}

void ZVClockDigitalRegular::updateComplication()
{
    // The Mars sol text takes the unadjusted date(); the other formats take adjustedDate().
    const platform::Date shown
        = (clockOption() & ZVTimeFormatOptions::MarsSolDate) ? platform::Date(date()) : adjustedDate();
    setQxStringValue(timeTextForDate(shown));
}

// The order of the tests matters. Touch Bar and pin come first and ignore the option. The combined
// test must precede the two single ones: Unix time with seconds gets the smaller mono style, while
// testing longText alone first would give it the plain smaller one.
QXTextAttributes ZVClockDigitalRegular::textAttribute() const
{
    auto& text = QXTextAttribute::sharedInstance();
    const bool horizontal = isComplicationForHorizontalView();
    const bool left = isComplicationOnLeftSide();
    const quint32 option = clockOption();
    const bool longText = option & (ZVTimeFormatOptions::UnixTime | ZVTimeFormatOptions::MarsSolDate);
    if (isComplicationLocatedInTouchBar())
        return text.complicationStandardAttributeTouchbar();
    if (isMapPin())
        return text.complicationMediumAttributeIsHorizontalIsLeft(horizontal, left);
    if (longText && (option & ZVTimeFormatOptions::ShowSecondsOverride))
        return text.complicationSmallerMonoStandardAttributeIsHorizontalIsLeft(horizontal, left);
    if (longText)
        return text.complicationSmallerStandardAttributeIsHorizontalIsLeft(horizontal, left);
    if (option & ZVTimeFormatOptions::ShowSecondsOverride)
        return text.complicationMonoStandardAttributeIsHorizontalIsLeft(horizontal, left);
    return text.complicationStandardAttributeIsHorizontalIsLeft(horizontal, left);
}

void ZVClockDigitalRegular::refreshAttributes()
{
    setCachedAttributes(textAttribute());
}

void ZVClockDigitalRegular::resizeSubLayer()
{
    // refreshLayer is virtual: in the resizable variant this call writes the string into the label
    // that suits the new height.
    QXComplicationCommon::resizeSubLayer();
    refreshLayer();
}

ZVClockDigitalResizable::ZVClockDigitalResizable(QWidget* parent)
    : ZVClockDigitalRegular(parent)
{
    m_textLabelBig = new QXTextLabel;
    m_textLabelBig->addTextLabelTo(this);
    m_textLabelBig->addBasicConstraints();
    // Both labels start invisible; addExternalAnimDuringBoundsChangeWithAnim later raises the one
    // that suits the height.
    textLabel()->qxSetAlphaValue(0);
    m_textLabelBig->qxSetAlphaValue(0);
}

// The comparison is strict: with a city line of 20, a height of 20.5 still counts as small and
// 20.6 as big.
bool ZVClockDigitalResizable::isBigSize() const
{
    // Laid out at the city's height, the solver's and the animation's sums may leave the height a
    // hair above it: only a box clearly taller takes the big text.
    return oldbounds().height() > QXLayoutContraintsForTextAttribute::sharedInstance()
                                          .heightConstraintForComplicationCityNameAttributes()
            + 0.5;
}

// Can return null once removeCustomControl has cleared the big label, which is why refreshLayer
// tests the result.
QXTextLabel* ZVClockDigitalResizable::activeLayer() const
{
    return isBigSize() ? m_textLabelBig.data() : textLabel();
}

// Each size has its own cache, filled on first use, so crossing the height limit back and forth
// computes nothing again. The caches do not notice a new option, side or orientation by
// themselves: refreshAttributes has to empty them first.
QXTextAttributes ZVClockDigitalResizable::textAttributeDynamic()
{
    if (!isBigSize()) {
        if (!cachedAttributes())
            setCachedAttributes(textAttribute());
        return *cachedAttributes();
    }
    if (!m_cachedAttributesBig) {
        auto& text = QXTextAttribute::sharedInstance();
        const bool horizontal = isComplicationForHorizontalView();
        const bool left = isComplicationOnLeftSide();
        const quint32 option = clockOption();
        // Same order of tests as in textAttribute, but with no separate case for pins or the Touch
        // Bar.
        const bool longText = option & (ZVTimeFormatOptions::UnixTime | ZVTimeFormatOptions::MarsSolDate);
        if (longText && (option & ZVTimeFormatOptions::ShowSecondsOverride))
            m_cachedAttributesBig
                = text.complicationExtraMonoBigSmallerAttributeIsHorizontalIsLeft(horizontal, left);
        else if (longText)
            m_cachedAttributesBig
                = text.complicationExtraBigSmallerAttributeIsHorizontalIsLeft(horizontal, left);
        else if (option & ZVTimeFormatOptions::ShowSecondsOverride)
            m_cachedAttributesBig
                = text.complicationExtraMonoBigAttributeIsHorizontalIsLeft(horizontal, left);
        else
            m_cachedAttributesBig = text.complicationExtraBigAttributeIsHorizontalIsLeft(horizontal, left);
    }
    return *m_cachedAttributesBig;
}

QXTextAttributes ZVClockDigitalResizable::textAttributeAMPMDynamic()
{
    auto& text = QXTextAttribute::sharedInstance();
    if (isBigSize()) {
        if (!m_cachedAttributesAMPMBig)
            m_cachedAttributesAMPMBig = text.complicationDigitalClockAMPMBig();
        return *m_cachedAttributesAMPMBig;
    }
    if (!m_cachedAttributesAMPM)
        m_cachedAttributesAMPM = text.complicationDigitalClockAMPM();
    return *m_cachedAttributesAMPM;
}

void ZVClockDigitalResizable::setIsComplicationOnLeftSide(bool value)
{
    ZVClockDigitalRegular::setIsComplicationOnLeftSide(value);
    // The big label is null after removeCustomControl, so this setter and the three below check it
    // before passing the value on.
    if (m_textLabelBig)
        m_textLabelBig->setIsComplicationOnLeftSide(value);
}

void ZVClockDigitalResizable::setIsComplicationForHorizontalView(bool value)
{
    ZVClockDigitalRegular::setIsComplicationForHorizontalView(value);
    if (m_textLabelBig)
        m_textLabelBig->setIsComplicationForHorizontalView(value);
}

void ZVClockDigitalResizable::setIsMapPin(bool value)
{
    ZVClockDigitalRegular::setIsMapPin(value);
    if (m_textLabelBig)
        m_textLabelBig->setIsMapPin(value);
}

void ZVClockDigitalResizable::setIsComplicationLocatedInTouchBar(bool value)
{
    ZVClockDigitalRegular::setIsComplicationLocatedInTouchBar(value);
    if (m_textLabelBig)
        m_textLabelBig->setIsComplicationLocatedInTouchBar(value);
}

void ZVClockDigitalResizable::refreshLayer()
{
    if (!hasStringValue() || !activeLayer())
        return;
    // The whole string first gets the time's attributes, then the AM/PM symbols found in it get
    // theirs. Both lookups and activeLayer rest on isBigSize, so the styles match the label that
    // receives them.
    QXAttributedString string(qxStringValue(), textAttributeDynamic());
    QXTextAttribute::modifyAttributesForForArrayWithAttributes(
        string, QXDateTimeFormatter::sharedInstance().ampmSymbolsArray(), textAttributeAMPMDynamic());
    activeLayer()->setString(string);
}

// Only empties the caches, unlike the base version, which computes at once: the right attributes
// depend on the height at the time of drawing, so the next refreshLayer fills what it needs.
void ZVClockDigitalResizable::refreshAttributes()
{
    setCachedAttributes(std::nullopt);
    m_cachedAttributesBig.reset();
    m_cachedAttributesAMPMBig.reset();
    m_cachedAttributesAMPM.reset();
}

void ZVClockDigitalResizable::addExternalAnimDuringBoundsChangeWithAnim()
{
    if (!textLabel() || !m_textLabelBig)
        return;
    // Only the alphas change here. The text of the label that becomes visible has to come from
    // refreshLayer.
    const bool big = isBigSize();
    textLabel()->qxSetAlphaValue(big ? 0 : 1);
    m_textLabelBig->qxSetAlphaValue(big ? 1 : 0);
}

void ZVClockDigitalResizable::removeCustomControl()
{
    ZVClockDigitalRegular::removeCustomControl();
    if (m_textLabelBig) {
        m_textLabelBig->removeFromSuperlayer();
        m_textLabelBig->deleteLater();
    }
    // deleteLater leaves the object alive until the event loop gets to it. Clearing the pointer
    // now makes the setters, activeLayer and the animation treat the label as gone at once.
    m_textLabelBig = nullptr;
    refreshAttributes();
}

ZVClockDigitalEndDate::ZVClockDigitalEndDate(QWidget* parent)
    : ZVClockDigitalRegular(parent)
{
    qxbindToObjectWithKeyPath(this, QStringLiteral("dateIncludingTimeScrubRightValue"),
        &QXTimer::sharedTimer(), QStringLiteral("dateIncludingTimeScrubRightValue"));
}

void ZVClockDigitalEndDate::setDateIncludingTimeScrubRightValue(double value)
{
    // The value is stored before any early return, so a later update formats the newest one even
    // if this tick is skipped. The previous value serves the minute comparison below: going from
    // 60 to 119 stays in minute 1 and is skipped, going from 119 to 120 enters minute 2 and
    // updates. Without a string yet, the first text is made whatever the minute.
    const double previous = std::exchange(m_dateIncludingTimeScrubRightValue, value);
    if (isRemoved() || !isActiveVisible())
        return;
    // The end moves with every tick; a text without seconds changes only with its minute.
    if (hasStringValue() && std::floor(previous / 60) == std::floor(value / 60)
        && !(clockOption() & ZVTimeFormatOptions::ShowSecondsOverride) && !isOnMars())
        return;
    // The control can be removed between queuing and running, so isRemoved is asked again inside
    // the block.
    platform::Dispatch::mainQueue(this, [this] {
        if (!isRemoved())
            runUpdateComplication();
    });
}

void ZVClockDigitalEndDate::updateComplication()
{
    // Reads the member when it runs, so several queued updates all format the latest value.
    setQxStringValue(timeTextForDate(adjustedDateForDate(m_dateIncludingTimeScrubRightValue)));
}

void ZVClockDigitalEndDate::removeCustomControl()
{
    ZVClockDigitalRegular::removeCustomControl();
    // Ends the binding made in the constructor, so the timer no longer drives this text.
    qxunbindToObjectWithKeyPath(this, QStringLiteral("dateIncludingTimeScrubRightValue"));
}
