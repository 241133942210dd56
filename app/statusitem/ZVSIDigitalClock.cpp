/*
 * Formats the time as text, sizes the module to fit it and draws it. updateComplication() passes
 * the formatted string to setStringValue(), which measures it, announces a new width and stores
 * the text and rectangle that drawItem() uses. The display options are read again at each step,
 * and each date, update or removal also reports whether the text needs ticks every second.
 */
#include "app/statusitem/ZVSIDigitalClock.h"

#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"
#include "app/interfacekit/text/QXTextAttribute.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

ZVSIDigitalClock::ZVSIDigitalClock(QWidget* parent)
    : ZVSICommonItem(parent)
{
    tellWhetherSecondsShow();
}

void ZVSIDigitalClock::dateProcessing()
{
    tellWhetherSecondsShow();
    if (!(clockOption() & RBPrefTimeFormatModel::FlashSeparators)) {
        ZVSICommonItem::dateProcessing();
        return;
    }
    // Flashing separators change on each tick, so there is no minute test before queueing. The
    // option is read again when the call runs, because it may have been switched off in between;
    // the base gate then decides.
    deferGate([this] {
        if (clockOption() & RBPrefTimeFormatModel::FlashSeparators)
            updateComplication();
        else
            baseGate();
    });
}

void ZVSIDigitalClock::updateComplication()
{
    // Run when the options change too.
    tellWhetherSecondsShow();
    // Done before the base call so that contentDidChange finds the new text and width.
    setStringValue(
        QXDateTimeFormatter::sharedInstance().stringLabelTimeWithDateFormMenubar(platform::Date(date())));
    ZVSICommonItem::updateComplication();
}

QFont ZVSIDigitalClock::textFont() const
{
    // Measuring and drawing both take the font from here; different fonts would make the width
    // wrong for the text.
    const QXTextAttributes attributes = QXTextAttribute::sharedInstance().menuBardigitalClockAttributes();
    return attributes.font.value_or(font());
}

QColor ZVSIDigitalClock::textColor() const
{
    // On a break shield this colour is what appears, because recolours() is false there. In the
    // menu bar render() paints over it.
    if (m_isForScreenSaver)
        return m_isForcedDark ? QColor(Qt::white) : QXColor::qxLabelColor();
    const QXTextAttributes attributes = QXTextAttribute::sharedInstance().menuBardigitalClockAttributes();
    return attributes.foregroundColor.value_or(QXMenubarColors::sharedInstance().qxStatusLabelColor());
}

void ZVSIDigitalClock::setStringValue(const QString& value)
{
    ZVSICommonItem::setStringValue(value);
    const QFontMetricsF metrics(textFont());
    // The huge rectangle gives the text its natural size. A width of 61.3 is rounded up to 62 and
    // becomes a module of 70 points, about 4 free on each side of the centred text.
    m_boundingText = metrics.boundingRect(QRectF(0, 0, 1e9, 1e9), Qt::AlignLeft | Qt::AlignTop, value).size();
    const double width = std::ceil(m_boundingText.width()) + 8;
    // Both widths are whole numbers, so an exact comparison works, and a tick that keeps the width
    // causes no new layout. When widthDidChange is emitted, the drawn text and its rectangle are
    // still the previous ones.
    if (width != m_width) {
        m_width = width;
        invalidateIntrinsicContentSize();
        updateGeometry();
        emit widthDidChange();
    }
    QString shown = value;
    // The width was measured with the separators in place, so blanking them does not move the text.
    if ((clockOption() & RBPrefTimeFormatModel::FlashSeparators) && (qint64(std::floor(date())) % 2 != 0))
        shown.replace(QLatin1Char(':'), QLatin1Char(' '));
    m_titleText = shown;
    const double h = m_boundingText.height();
    // For a text height of 15 the rectangle is 17 high and starts at 2, the floor of 2.5.
    m_titleTextRect = QRectF(0, std::floor(float((menubarHeight - (h + 2)) / 2)), m_width, std::ceil(h + 2));
}

void ZVSIDigitalClock::setIsForScreenSaver(bool value)
{
    m_isForScreenSaver = value;
    updateComplication();
}

void ZVSIDigitalClock::removeCustomControl()
{
    ZVSICommonItem::removeCustomControl();
    // Set before reporting, so that a removed clock stops asking for seconds even if the options
    // still show them.
    m_removed = true;
    tellWhetherSecondsShow();
}

void ZVSIDigitalClock::tellWhetherSecondsShow()
{
    const quint32 option = clockOption();
    // Flashing separators count as seconds here, since they need a tick every second though no
    // seconds are displayed.
    m_secondsShown.set(
        !m_removed && (passesEveryTick(option) || (option & RBPrefTimeFormatModel::FlashSeparators)));
}

void ZVSIDigitalClock::drawItem(QPainter& painter) const
{
    painter.setFont(textFont());
    painter.setPen(textColor());
    platform::View::drawText(painter, m_titleTextRect, Qt::AlignCenter, m_titleText);
}
