/*
 * Sets up a borderless button with one arrow sublayer; initControl() settles which way it points,
 * and each layout() redoes its colour, size and place.
 */
#include "app/calendar/QXLeftArrowButton.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/buttons/QXButtonLayers.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/ui/Layer.h"

#include <cmath>

QXLeftArrowButton::QXLeftArrowButton(bool facingLeft, QWidget* parent)
    : QXButton(parent)
    , m_facingLeft(facingLeft)
{
    initControl();
}

void QXLeftArrowButton::initControl()
{
    QXButton::initControl();
    setWantsLayer(true);
    setBordered(false);
    setButtonType(ButtonType::MomentaryChange);
    layer()->setBackgroundColor(Qt::transparent);
    // A repeated initControl() keeps the first arrow and only works out its direction again.
    if (!m_arrow) {
        m_arrow = new QXArrowButtonLayer;
        m_arrow->setIconPath(14);
        layer()->addSublayer(m_arrow);
    }
    // The arrow points the way the calendar moves on screen.
    m_arrow->setIsFacingLeft(m_facingLeft != QXViewLight::isInterfaceRightToLeft());
    layout();
}

void QXLeftArrowButton::layout()
{
    QXButton::layout();
    if (!m_arrow)
        return;
    m_arrow->setPathColor(QXColor::qxSecondaryLabelColor());
    // Half the shorter side, rounded down: a 22 x 22 button gets an 11 x 11 arrow.
    const double s = std::floor(std::min(width(), height()) / 2.0);
    m_arrow->setBounds(QRectF(0, 0, s, s));
    m_arrow->setPosition(QPointF(width() / 2.0, height() / 2.0));
    setAlphaValue(isHighlighted() ? 0.7 : 1.0);
}

QString QXLeftArrowButton::qxDescription() const
{
    // The text follows m_facingLeft, not the mirrored arrow, so "previous" stays "previous" in a
    // right-to-left interface.
    return QXMessagesObject::QXLocalizeString(
        m_facingLeft ? QStringLiteral("Previous Week/Month") : QStringLiteral("Next Week/Month"));
}
