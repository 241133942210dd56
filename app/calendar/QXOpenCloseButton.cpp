/*
 * Shows a chevron layer whose turn is set from outside through setCollapsingPercentage(), and puts
 * the two end positions into words for assistive tools. The layer holds the percentage, so the
 * button has no copy to keep in step.
 */
#include "app/calendar/QXOpenCloseButton.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/buttons/QXButtonLayers.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/ui/Layer.h"

#include <cmath>

QXOpenCloseButton::QXOpenCloseButton(QWidget* parent)
    : QXButton(parent)
{
    initControl();
}

void QXOpenCloseButton::initControl()
{
    QXButton::initControl();
    setWantsLayer(true);
    setBordered(false);
    setButtonType(ButtonType::MomentaryChange);
    layer()->setBackgroundColor(Qt::transparent);
    if (!m_arrow) {
        m_arrow = new QXOpenCloseButtonLayer;
        layer()->addSublayer(m_arrow);
    }
    m_arrow->setPathColor(QXColor::qxSecondaryLabelColor());
    layout();
}

void QXOpenCloseButton::layout()
{
    QXButton::layout();
    if (!m_arrow)
        return;
    // Set again at each layout, so a changed palette colour is picked up here and not just at
    // creation.
    m_arrow->setPathColor(QXColor::qxSecondaryLabelColor());
    const QSizeF size = bounds().size();
    const double s = std::floor(std::min(size.width(), size.height()) / 2.0);
    m_arrow->setBounds(QRectF(0, 0, s, s));
    // Works out to the button's centre: with a width of 22 and s = 11, 5.5 + 5.5 = 11.
    m_arrow->setPosition(QPointF((size.width() - s) / 2 + s / 2, (size.height() - s) / 2 + s / 2));
    // The chevron's path is built for the layer's size: rebuild it at the new one.
    m_arrow->layoutSublayers();
    setAlphaValue(isHighlighted() ? 0.7 : 1.0);
}

void QXOpenCloseButton::setCollapsingPercentage(float percentage)
{
    // Before the layer exists the value is dropped, and the getter below answers 0.
    if (!m_arrow)
        return;
    m_arrow->setCollapsingPercentage(percentage);
    update();
}

float QXOpenCloseButton::collapsingPercentage() const
{
    return m_arrow ? m_arrow->collapsingPercentage() : 0;
}

QString QXOpenCloseButton::percentageValueForAccessibility(float value)
{
    // The exact comparison is meant for the end positions: 0.5, in mid-turn, gives an empty text,
    // and announceMode() then stays silent.
    if (value == 0)
        return QXMessagesObject::QXLocalizeString(QStringLiteral("Month View activated"));
    if (value == 1)
        return QXMessagesObject::QXLocalizeString(QStringLiteral("Week View activated"));
    return QString();
}

void QXOpenCloseButton::announceMode(float value)
{
    const QString text = percentageValueForAccessibility(value);
    if (!text.isEmpty())
        QXMessagesObject::qxAccessibilityMessage(text);
}

QString QXOpenCloseButton::qxDescription() const
{
    return QXMessagesObject::QXLocalizeString(QStringLiteral("Switch to Full Month or Week View"));
}
