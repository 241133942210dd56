/*
 * Turns a clock and a date into the text of two labels, and a face width into their fonts. A date
 * enters through setDate, where the throttle decides whether the shown time needs a redraw; the
 * redraw ends in updateComplication, which fills both labels. Fonts take the other path, from
 * refreshLayer through rebuildAttributes, and are cached until the next rebuild. Styles override
 * the layout, the font sizes, the widest text or the main label, and the shared code calls these
 * overrides. Once removeCustomControl has run, nothing is drawn any more.
 */
#include "app/clockfaces/digital/QXDigitalClockCommon.h"

#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/clockfaces/base/ZVClockFaceTime.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXTextLabel.h"

#include <cmath>

using namespace ZVClockFaceOptions;
using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

namespace {
void activate(LayoutConstraint* constraint)
{
    // A null constraint is passed over, so callers can hand in the result of create unchecked.
    if (constraint)
        constraint->setActive(true);
}
} // namespace

QXDigitalClockCommon::QXDigitalClockCommon(QWidget* parent)
    : QXViewLight(parent)
{
    // Both labels are held by QPointer, which turns null when a label is deleted; that is why the
    // drawing code tests them first.
    m_textLabelMain = new QXTextLabel;
    m_textLabelMain->addTextLabelTo(this);
    m_textLabelSub = new QXTextLabel;
    m_textLabelSub->addTextLabelTo(this);
    // Both labels take their natural size; the face places them.
    m_textLabelMain->setTranslatesAutoresizingMaskIntoConstraints(false);
    m_textLabelSub->setTranslatesAutoresizingMaskIntoConstraints(false);
}

void QXDigitalClockCommon::setClock(const ZVShownClock& clock)
{
    // The new clock has to be in place before the drawing below, which reads its record and time
    // zone from m_clock.
    m_clock.take(clock);
    updateComplication();
    // The date came before the clock, when nothing could be decided for it: the minute it shows
    // is settled now, not on the next tick.
    setDate(m_date);
}

void QXDigitalClockCommon::setDate(double date)
{
    // The date is kept even when there is no record yet, so that setClock can pass it in again
    // later.
    m_date = date;
    const std::optional<QVariantMap>& record = modelData();
    if (!record)
        return;
    // The options are handed over as a callback for the throttle to ask. It reads the record
    // already at hand, while clockOption() would make a map of its own first.
    if (m_throttle.needsDecision(date, m_clock.generation(), [this, &record] {
            return ZVClockFaceOptions::showsSeconds(clockOptionForRecord(*record),
                WorldClockRecord::boolValue(*record, WorldClockRecord::isOnMarsKey));
        }))
        throttledRedraw();
}

void QXDigitalClockCommon::throttledRedraw()
{
    if (m_isRemoving)
        return;
    // The redraw may run later than this call, so updateComplication tests m_isRemoving once more.
    m_throttle.decide(m_date, showsSeconds(), [this] { updateComplication(); });
}

bool QXDigitalClockCommon::showsSeconds() const
{
    return ZVClockFaceOptions::showsSeconds(clockOption(), isOnMars());
}

void QXDigitalClockCommon::updateComplication()
{
    if (m_isRemoving)
        return;
    ++m_updateCount;
    // A first drawing can come before any layout pass. The fonts made here leave m_attributesWidth
    // at -1, so the next qxlayout still does a full refresh for the real width.
    if (!m_cachedAttributes)
        rebuildAttributes(bounds().width());
    updateMainLabel();
    updateSubLabel();
}

void QXDigitalClockCommon::refreshLayer()
{
    const double width = bounds().width();
    // The fonts are rebuilt even at an unchanged width, because the font settings may have
    // changed. Storing the width afterwards lets qxlayout skip passes that keep it.
    rebuildAttributes(width);
    m_attributesWidth = width;
    updateComplication();
}

void QXDigitalClockCommon::rebuildAttributes(double width)
{
    // This call and widestMainText are virtual, so the fitting below works with the sizes and the
    // text of the style at hand. The fonts must be built before the text is measured.
    buildAttributesForWidth(width);
    // The sizes follow the width on the assumption of narrow digits; with wider ones the widest
    // time would run into the face's edges (and into the next card), so then every size follows a
    // narrower width in proportion, leaving the inset free on both sides.
    const double room = std::max(0.0, width - 2 * digitsInset);
    double needed = widestMainText().boundingSize().width();
    if (needed <= room)
        return;
    // At width 300 the room is 280; if the text needs 350, the fitted width is 300 * 280 / 350 =
    // 240. A face 20 wide or less has no room, so text with any width gives a fitted width of 0
    // and the loop below does not run.
    double fitted = width * room / needed;
    buildAttributesForWidth(fitted);
    // Glyph widths do not grow exactly in proportion to the size: step down to what fits.
    for (int step = 0; step < 10 && fitted > 3; ++step) {
        // The loop takes at most ten steps of 3, so it ends even if the text still does not fit.
        needed = widestMainText().boundingSize().width();
        if (needed <= room)
            break;
        // In the common sizes one step lowers the main font by about one: 240 gives floor(85.7) =
        // 85, 237 gives floor(84.6) = 84.
        fitted -= 3;
        buildAttributesForWidth(fitted);
    }
}

QXAttributedString QXDigitalClockCommon::widestMainText() const
{
    // Two zeros on each side take the place of the real digits, so the font size does not jump as
    // the time changes.
    return QXAttributedString(QStringLiteral("00") + shownSeparator() + QStringLiteral("00"),
        m_cachedAttributes.value_or(QXTextAttributes()));
}

QString QXDigitalClockCommon::shownSeparator() const
{
    // Hidden separators make the widest text narrower, so the fonts need a rebuild when that
    // option changes.
    return (clockOption() & ZVTimeFormatOptions::HideSeparators) ? QString() : separator();
}

void QXDigitalClockCommon::buildAttributesForWidth(double width)
{
    auto& text = QXTextAttribute::sharedInstance();
    // At width 300 the main size is floor(107.1) = 107 and the sub label's floor(107 / 4.5) = 23.
    const float main = std::floor(width / 2.8);
    m_cachedAttributes = text.complicationStandardWideDigitalWithSizeWithWeight(main, -0.6f);
    m_cachedSubAttributes
        = text.complicationStandardWideDigitalWithSizeWithWeight(std::floor(main / 4.5), -0.5f);
}

void QXDigitalClockCommon::removeCustomControl()
{
    // Set first, so that a redraw still waiting in the throttle finds it and leaves the labels
    // alone.
    m_isRemoving = true;
    QXViewLight::removeView(m_textLabelMain);
    QXViewLight::removeView(m_textLabelSub);
    if (m_textLabelMain)
        m_textLabelMain->deleteLater();
    if (m_textLabelSub)
        m_textLabelSub->deleteLater();
}

bool QXDigitalClockCommon::isOnMars() const
{
    return WorldClockRecord::boolValue(modelData().value_or(QVariantMap()), WorldClockRecord::isOnMarsKey);
}

QString QXDigitalClockCommon::marsTimeZone() const
{
    return WorldClockRecord::stringValue(modelData().value_or(QVariantMap()), WorldClockRecord::timeZoneKey);
}

float QXDigitalClockCommon::longitude() const
{
    // The result is 0 when there is no record, no such entry or no number in it, so 0 alone does
    // not tell a missing longitude from a real one.
    return modelData()
        .value_or(QVariantMap())
        .value(QString::fromLatin1(WorldClockRecord::longitudeKey))
        .toFloat();
}

quint32 QXDigitalClockCommon::clockOptionForRecord(const QVariantMap& record) const
{
    // The clock's own options count only while their override bit is set. The two bits are cleared
    // from those options alone; the global ones pass unchanged.
    const quint32 custom = customTimeFormat(record);
    // The face shows hours and minutes only: a clock's own Unix-time and seconds choices are for
    // its text complications.
    const quint32 field = (custom & ZVTimeFormatOptions::ClockOverrideActive)
        ? (custom & ~(ZVTimeFormatOptions::UnixTime | ZVTimeFormatOptions::ShowSecondsOverride))
        : globalClockOption();
    // The clock's own options go in here even when the global ones were chosen above, so its Mars
    // bits do not depend on the override.
    return addMarsBits(field, custom, WorldClockRecord::boolValue(record, WorldClockRecord::isOnMarsKey));
}

platform::Date QXDigitalClockCommon::adjustedDate() const
{
    const platform::Date earth(m_date);
    if (!isOnMars())
        return earth;
    // The labels format this converted date, while the throttle goes on working with the Earth
    // date in m_date.
    return ZVClockFaceTime::marsDateForEarthDate(earth, clockOption(), modelData().value_or(QVariantMap()));
}

QString QXDigitalClockCommon::qxDescription() const
{
    // The temporary shared pointer lives until the call returns, so the raw pointer is good for
    // the call but must not be kept.
    return ZVClockFaceTime::faceDescription(timeZoneObject().get(), clockOption(), m_date, adjustedDate());
}

QString QXDigitalClockCommon::digits(const QString& separator, quint32 options) const
{
    auto object = timeZoneObject();
    // Without a time zone there is no calendar to format with, and the main label gets an empty
    // time.
    if (!object)
        return QString();
    // The false argument leaves the seconds out. The separator parameter hides the virtual method
    // of the same name, so what the caller passes is used.
    return QXDateTimeFormatter::sharedInstance()
        .digitTimeForForCalendarWithOptionsIncludeSecondsWithSeparator(
            adjustedDate(), object->unitClockCalendar(), options, false, separator);
}

void QXDigitalClockCommon::updateMainLabel()
{
    if (!m_textLabelMain)
        return;
    m_textLabelMain->setString(QXAttributedString(
        digits(QStringLiteral(":"), clockOption()), m_cachedAttributes.value_or(QXTextAttributes())));
}

void QXDigitalClockCommon::updateSubLabel()
{
    if (!m_textLabelSub)
        return;
    const quint32 option = clockOption();
    auto object = timeZoneObject();
    QString text;
    // AM/PM wins when both options are set; the zone letter is then not shown.
    if (object && (option & ZVTimeFormatOptions::ShowAMPM))
        text = QXDateTimeFormatter::sharedInstance().ampmForForCalendarWithOptions(
            adjustedDate(), object->unitClockCalendar(), option);
    else if (object && (option & ZVTimeFormatOptions::MilitaryTimeZone))
        text = QXDateTimeFormatter::sharedInstance().fromTimeZoneToMilitaryZone(
            object->unitClockCalendar().timeZone());
    else {
        // With neither option, or without a time zone, the label is hidden and keeps its old text.
        m_textLabelSub->setHidden(true);
        return;
    }
    // An earlier drawing may have hidden the label, so it has to be shown again.
    m_textLabelSub->setHidden(false);
    m_textLabelSub->setString(QXAttributedString(text, m_cachedSubAttributes.value_or(QXTextAttributes())));
}

void QXDigitalRegular::initCustomControl()
{
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::CenterX, this, textLabelMain());
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::CenterY, this, textLabelMain());
    // The sub label is centred on the top edge of the main label, so half of it stands above that
    // edge.
    activate(LayoutConstraint::create(textLabelSub(), LayoutAttribute::CenterY, LayoutRelation::Equal,
        textLabelMain(), LayoutAttribute::Top));
    activate(LayoutConstraint::create(textLabelSub(), LayoutAttribute::Left, LayoutRelation::Equal, this,
        LayoutAttribute::Left, 1.0, 10.0));
}

void QXDigitalDot::initCustomControl()
{
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::CenterX, this, textLabelMain());
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::CenterY, this, textLabelMain());
    activate(LayoutConstraint::create(textLabelSub(), LayoutAttribute::CenterY, LayoutRelation::Equal,
        textLabelMain(), LayoutAttribute::Top));
    // The constant is negative because it is added to the face's right edge: -10 puts the label 10
    // inside.
    activate(LayoutConstraint::create(textLabelSub(), LayoutAttribute::Right, LayoutRelation::Equal, this,
        LayoutAttribute::Right, 1.0, -10.0));
}

void QXDigitalDot::updateMainLabel()
{
    if (!textLabelMain())
        return;
    // The "." here has to match separator(), which goes into the widest text the fonts are fitted
    // to.
    textLabelMain()->setString(QXAttributedString(
        digits(QStringLiteral("."), clockOption()), m_cachedAttributes.value_or(QXTextAttributes())));
}

void QXDigitalBigSmall::initCustomControl()
{
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::CenterX, this, textLabelMain());
    QXViewLight::addEdgeConstraintSuperviewSubview(LayoutAttribute::CenterY, this, textLabelMain());
    // Kept because its constant follows the font sizes. buildAttributesForWidth skips it while it
    // is null, so initCustomControl has to run before the first drawing.
    m_subBottomConstraint = LayoutConstraint::create(
        textLabelSub(), LayoutAttribute::Top, LayoutRelation::Equal, textLabelMain(), LayoutAttribute::Top);
    activate(m_subBottomConstraint);
    activate(LayoutConstraint::create(textLabelSub(), LayoutAttribute::Right, LayoutRelation::Equal, this,
        LayoutAttribute::Right, 1.0, -10.0));
}

QXAttributedString QXDigitalBigSmall::widestMainText() const
{
    const QString separator = shownSeparator();
    QXAttributedString text(QStringLiteral("00") + separator + QStringLiteral("00"),
        m_cachedAttributes.value_or(QXTextAttributes()));
    // Positions count characters: in "00:00" the separator is at 2 and the minutes start at 3;
    // without a separator they start at 2.
    if (!separator.isEmpty())
        text.setAttributes(m_cachedAttributesSeparator.value_or(QXTextAttributes()), 2, separator.size());
    text.setAttributes(m_cachedAttributesSmall.value_or(QXTextAttributes()), 2 + separator.size(), 2);
    return text;
}

void QXDigitalBigSmall::buildAttributesForWidth(double width)
{
    auto& text = QXTextAttribute::sharedInstance();
    // At width 300 the hours get floor(136.4) = 136, the minutes floor(71.4) = 71 and the
    // separator 100.
    const float hours = std::floor(width / 2.2);
    const float minutes = std::floor(width / 4.2);
    m_cachedAttributes = text.complicationStandardWideDigitalWithSizeWithWeight(hours, -0.6f);
    m_cachedAttributesSmall = text.complicationStandardWideDigitalWithSizeWithWeight(minutes, -0.5f);
    m_cachedAttributesSeparator
        = text.complicationStandardWideDigitalWithSizeWithWeight(std::floor(width / 3.0), -0.6f);
    // The sub label is sized as in the common style, 23 at width 300, and not from the larger
    // hours.
    m_cachedSubAttributes = text.complicationStandardWideDigitalWithSizeWithWeight(
        std::floor(std::floor(width / 2.8) / 4.5), -0.5f);
    // With sizes 136 and 71 the sub label moves down by floor(32.5) = 32. Every fitting step comes
    // through here, so the offset matches the fonts finally kept.
    if (m_subBottomConstraint)
        m_subBottomConstraint->editConstant(std::floor((hours - minutes) * 0.5));
}

void QXDigitalBigSmall::updateMainLabel()
{
    if (!textLabelMain())
        return;
    const quint32 option = clockOption();
    // The separator is asked for even when the options hide it, because the text is split there.
    // "09:41" gives "09" and "41", which are joined again as "0941" if separators are hidden.
    const QStringList pieces
        = digits(QStringLiteral(":"), option & ~ZVTimeFormatOptions::HideSeparators).split(QLatin1Char(':'));
    // An empty time splits into one piece, not two, and leaves both parts empty.
    const QString hours = pieces.size() == 2 ? pieces[0] : QString();
    const QString minutes = pieces.size() == 2 ? pieces[1] : QString();
    const QString separator
        = (option & ZVTimeFormatOptions::HideSeparators) ? QString() : QStringLiteral(":");
    const QString text = hours + separator + minutes;
    QXAttributedString string(text, m_cachedAttributes.value_or(QXTextAttributes()));
    if (!separator.isEmpty())
        string.setAttributes(
            m_cachedAttributesSeparator.value_or(QXTextAttributes()), hours.size(), separator.size());
    // The ranges are counted from the real lengths, as the hours may have one digit: in "9:41" the
    // minutes start at 2, in "09:41" at 3.
    string.setAttributes(m_cachedAttributesSmall.value_or(QXTextAttributes()),
        hours.size() + separator.size(), minutes.size());
    textLabelMain()->setString(string);
}
