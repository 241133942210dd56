/*
 * Draws a calendar page in two layers: a bitmap with the border and top band, and text laid over
 * it at paint time. updateComplication() refreshes the strings, the bitmap and both text
 * rectangles together, then lets the base class announce the change. drawItem() puts the bitmap
 * down first, because the band's title is cut out of what is already painted. The icon type steers
 * nearly all of it: band height, fonts, text positions and whether there is a title.
 */
#include "app/statusitem/ZVSICalendar.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/shell/QXOSVersion.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {
QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    // A pixel size counts in the painter's own units, which are points here, so text follows the
    // scale of render(): size 12 covers 24 image pixels at scale 2.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QString bandText(QString text)
{
    return text.toUpper().remove(QLatin1Char('.'));
}
} // namespace

ZVSICalendar::ZVSICalendar(QWidget* parent)
    : ZVSICommonItem(parent)
{
}

// Read afresh at each use, whereas the bitmap and text rectangles date from the last
// updateComplication(). A change of this setting must therefore be followed by an update, or the
// fonts and title would no longer match the stored layout. Without a model the type is 0, a page
// with no title.
qint64 ZVSICalendar::iconType()
{
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    return model ? model->showDateAsIconType() : 0;
}

void ZVSICalendar::dateProcessing()
{
    deferMinuteRuleGate();
}

void ZVSICalendar::updateComplication()
{
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    const platform::Date when(date());
    m_month = bandText(formatter.stringLabelShortMonthFromDate(when));
    m_weekday = bandText(formatter.stringLabelShortWeekDate(when));
    m_day = formatter.convertDigitToLocale(QXDateCalendarTimeZone::sharedInstance().dayForDate(when));
    setImageToDraw(updateImage());
    updateTitleTextText();
    updateCalendarText();
    ZVSICommonItem::updateComplication();
}

QString ZVSICalendar::titleText() const
{
    switch (iconType()) {
    case 1:
        return m_month;
    case 2:
        return m_weekday;
    default:
        return QString();
    }
}

QString ZVSICalendar::accessibilityLabel() const
{
    return QStringLiteral("%1 %2").arg(titleText(), m_day);
}

QFont ZVSICalendar::titleFont() const
{
    if (QXColor::isSystemDarkTheme() && QXOSVersion::OSVersion() < 16)
        return systemFont(6, QFont::Normal);
    return systemFont(6, QFont::Medium);
}

QFont ZVSICalendar::dayFont() const
{
    return systemFont(iconType() == 0 ? 12 : 11, QFont::Normal);
}

void ZVSICalendar::updateTitleTextText()
{
    const QFontMetricsF metrics(titleFont());
    const double h = std::min(7.0, metrics.height());
    // Centres the line in the 7-point band that starts at y = 13: a height of 6 gives 13.5 to
    // 19.5. Taller metrics are capped at 7 so that the rectangle stays within the band.
    m_titleTextRect = QRectF(5, 13 + (7 - h) / 2, 20, h);
}

void ZVSICalendar::updateCalendarText()
{
    const QFontMetricsF metrics(dayFont());
    const double h = std::min(11.0, metrics.height());
    // The day gets an 11-point slot below the band. Without a title the band is thinner, so the
    // slot starts higher, at 4 instead of 2.5, and the font is one size larger. A line height of 9
    // then spans 5 to 14.
    const double b = iconType() == 0 ? 4.0 : 2.5;
    m_calendarTextRect = QRectF(5, b + (11 - h) / 2, 20, h);
}

QImage ZVSICalendar::updateImage() const
{
    const qreal s = itemContentScale();
    QImage image = newBitmap(moduleSize(), s, 1.0);
    if (image.isNull())
        return image;
    QPainter painter;
    beginBitmapPainter(painter, image, s);
    const QColor label = QXMenubarColors::sharedInstance().qxStatusLabelColor();

    const double r = QXOSVersion::OSVersion() < 16 ? 1.0 : 2.0;
    QPainterPath border;
    border.addRoundedRect(QRectF(5, 2, 20, 17), r + 0.5, r + 0.5);
    // The second rectangle lies one point inside the first, and odd-even filling turns the pair
    // into a one-point outline.
    border.addRoundedRect(QRectF(6, 3, 18, 15), r, r);
    painter.fillPath(border, label);

    // The band always ends at y = 20, so it is 5 points high without a title and 7 with one.
    const double y = iconType() == 0 ? 15 : 13;
    const double h = 20 - y;
    const double radius = QXOSVersion::OSVersion() <= 15 ? 1.5 : 2.5;
    QPainterPath band;
    // The outline runs along the bottom edge, up the right side, over both rounded top corners and
    // back down the left. With a radius of 1.5 the first arc goes from (25, 18.5) to (23.5, 20).
    // arcTo() adds the straight pieces between the corners itself.
    band.moveTo(5, y);
    band.lineTo(25, y);
    // Qt's arc angles run the other way round once y grows upwards.
    band.arcTo(QRectF(25 - 2 * radius, y + h - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    band.arcTo(QRectF(5, y + h - 2 * radius, 2 * radius, 2 * radius), -90, -90);
    band.closeSubpath();
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    const bool colored = appearance && appearance->calendarIconColored();
    painter.fillPath(band, colored ? QXColor::ledRedColor() : label);
    return image;
}

void ZVSICalendar::drawItem(QPainter& painter) const
{
    drawBitmap(painter, QRectF(QPointF(0, 0), moduleSize()), imageToDraw());
    painter.setFont(dayFont());
    painter.setPen(QXMenubarColors::sharedInstance().qxStatusLabelColor());
    platform::View::drawText(painter, m_calendarTextRect, Qt::AlignCenter, m_day);
    if (iconType() == 0)
        return;
    // Current systems cut the band's title out of the band so the bar shows through its letters.
    painter.save();
    painter.setFont(titleFont());
    // With DestinationOut only the opacity of the pen counts, not its colour. The letters become
    // transparent pixels, which the source-atop recolouring in render() leaves transparent.
    painter.setPen(Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    platform::View::drawText(painter, m_titleTextRect, Qt::AlignCenter, titleText());
    painter.restore();
}
