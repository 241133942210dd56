/*
 * Shows the time left as minutes and seconds around a fixed colon. bindToEngine ties this view's
 * remainingTime to the engine's property of that name; a new value is turned into text, and a
 * repaint is requested only if that text differs. Painting splits the stored text again to place
 * its two halves.
 */
#include "app/takeabreak/ZVTakeBreakShieldTimerView.h"

#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/takeabreak/ZVTakeABreak.h"
#include "platform/core/QXBinding.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

ZVTakeBreakShieldTimerView::ZVTakeBreakShieldTimerView(QWidget* parent)
    : QWidget(parent)
    , m_text(notifierTimeRemaining(0))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(m_text);
}

ZVTakeBreakShieldTimerView::~ZVTakeBreakShieldTimerView()
{
    // Undoes the binding under the same key path that bindToEngine uses, so the two names must be
    // changed together.
    qxunbindToObjectWithKeyPath(this, QStringLiteral("remainingTime"));
}

void ZVTakeBreakShieldTimerView::bindToEngine(ZVTakeABreak* engine)
{
    // Without an engine nothing is bound and the view keeps showing zero, the text it was built
    // with.
    if (engine)
        qxbindToObjectWithKeyPath(
            this, QStringLiteral("remainingTime"), engine, QStringLiteral("remainingTime"));
}

void ZVTakeBreakShieldTimerView::setRemainingTime(double seconds)
{
    m_remainingTime = seconds;
    const QString text = notifierTimeRemaining(seconds);
    // Values within one second give the same text, such as 61.9 and 61.2, so frequent updates cost
    // neither a repaint nor an accessibility change.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    update();
}

void ZVTakeBreakShieldTimerView::setIsForcedDark(bool value)
{
    if (value == m_isForcedDark)
        return;
    m_isForcedDark = value;
    update();
}

QString ZVTakeBreakShieldTimerView::notifierTimeRemaining(double seconds)
{
    // A break that ran over (a late tick) shows zero rather than a negative time.
    const double remaining = std::max(0.0, std::floor(seconds));
    // Fractions are dropped, so 125.7 gives 2 minutes and 5 seconds. Minutes do not roll over into
    // hours: 3700 gives 61 minutes and 40 seconds.
    const qint64 minutes = qint64(std::floor(remaining / 60));
    const qint64 secs = qint64(remaining) - 60 * minutes;
    QXDateTimeFormatter& formatter = QXDateTimeFormatter::sharedInstance();
    return QStringLiteral("%1:%2").arg(
        formatter.convertDigitToLocaleTwoDigit(minutes), formatter.convertDigitToLocaleTwoDigit(secs));
}

void ZVTakeBreakShieldTimerView::paintEvent(QPaintEvent*)
{
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = this->font();
    // The digits take four fifths of the height, and at least 1 pixel because a font's pixel size
    // must be positive.
    font.setPixelSize(std::max(1, int(std::ceil(0.8 * h))));
    font.setWeight(QFont::Light);
    painter.setFont(font);
    painter.setPen(m_isForcedDark ? QColor(Qt::white) : QXColor::qxLabelColor());
    const QFontMetricsF metrics(font);
    const double colonWidth = metrics.horizontalAdvance(QLatin1Char(':'));
    // Minutes end at the colon and seconds start after it, whatever the direction of the text:
    // a time reads left to right in every locale.
    painter.setLayoutDirection(Qt::LeftToRight);
    // The colon is centred by itself, so it stays still while the digits beside it change width.
    painter.drawText(QRectF(w / 2 - colonWidth / 2, 0, colonWidth, h), Qt::AlignCenter, QStringLiteral(":"));
    // The split relies on the colon that notifierTimeRemaining puts between the two numbers;
    // changing that separator means changing it here too.
    const QStringList parts = m_text.split(QLatin1Char(':'));
    if (parts.size() >= 2) {
        // With a width of 400 and a colon 20 wide, minutes are right-aligned in 0 to 190 and
        // seconds left-aligned in 210 to 400.
        painter.drawText(
            QRectF(0, 0, w / 2 - colonWidth / 2, h), Qt::AlignRight | Qt::AlignVCenter, parts.first());
        painter.drawText(QRectF(w / 2 + colonWidth / 2, 0, w / 2 - colonWidth / 2, h),
            Qt::AlignLeft | Qt::AlignVCenter, parts.last());
    }
}
