/*
 * Paints the whole-widget backdrop of a quotes shield and stacks a quote above a countdown on it.
 * Text setters pass straight through to the quotation child, while the picture is kept here and
 * painted underneath both children. The children's places follow from the screen height given at
 * construction and are worked out again on each resize.
 */
#include "app/takeabreak/ZVTakeABreakQuotesView.h"

#include "app/takeabreak/ZVTakeBreakShieldQuotationView.h"
#include "app/takeabreak/ZVTakeBreakShieldTimerView.h"

#include <QPainter>

ZVTakeABreakQuotesView::ZVTakeABreakQuotesView(double screenHeight, const QColor& panelColor, QWidget* parent)
    : QWidget(parent)
    , m_screenHeight(screenHeight)
    , m_panelColor(panelColor)
{
    setAccessibleName(QStringLiteral("Quotes Screen Saver"));
    m_quotationView = new ZVTakeBreakShieldQuotationView(this);
    m_timerView = new ZVTakeBreakShieldTimerView(this);
    m_timerView->setIsForcedDark(true);
}

void ZVTakeABreakQuotesView::setQuotationTextString(const QString& text)
{
    m_quotationView->setQuotationTextString(text);
}

void ZVTakeABreakQuotesView::setQuotationAuthorString(const QString& author)
{
    m_quotationView->setQuotationAuthorString(author);
}

void ZVTakeABreakQuotesView::setDesktopPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void ZVTakeABreakQuotesView::resizeEvent(QResizeEvent*)
{
    // A screen height of zero or less falls back to the widget's own height. With both at 1000, a
    // is 400 and b is 350, so the timer spans 450 to 650 and the quote 250 to 450.
    const double screen = m_screenHeight > 0 ? m_screenHeight : height();
    const double a = double(float(0.4 * screen));
    const double b = double(float(0.35 * screen));
    // The timer's bottom edge sits b above the bottom, the quote directly above the timer.
    const double timerTop = height() - b - a * 0.5;
    m_timerView->setGeometry(QRectF(0, timerTop, width(), a * 0.5).toRect());
    m_quotationView->setGeometry(QRectF(0, timerTop - a * 0.5, width(), a * 0.5).toRect());
}

void ZVTakeABreakQuotesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The picture is stretched to the widget, so it keeps its proportions only when it has the
    // same shape.
    if (m_picture.isNull())
        painter.fillRect(rect(), m_panelColor);
    else
        painter.drawImage(rect(), m_picture);
    // The dark veil keeps white text readable on a light picture or panel colour.
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
}
