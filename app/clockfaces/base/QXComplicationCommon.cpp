/*
 * Adds one text label to the base complication and keeps it in step: placement flags are stored by
 * the base and passed on, and text reaches the label through refreshLayer, which the base calls
 * whenever the string is set. The text attributes are cached, so a changed orientation or side
 * shows only after refreshAttributes has run again. Once removeCustomControl has dropped the
 * label, the other methods do without it.
 */
#include "app/clockfaces/base/QXComplicationCommon.h"

#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXTextLabel.h"

QXComplicationCommon::QXComplicationCommon(QWidget* parent)
    : QXComplicationCommonNoTextLayer(parent)
{
    m_textLabel = new QXTextLabel;
    m_textLabel->addTextLabelTo(this);
    m_textLabel->addBasicConstraints();
}

QXComplicationCommon::~QXComplicationCommon() = default;

void QXComplicationCommon::setIsComplicationForHorizontalView(bool value)
{
    QXComplicationCommonNoTextLayer::setIsComplicationForHorizontalView(value);
    if (m_textLabel)
        m_textLabel->setIsComplicationForHorizontalView(value);
}

void QXComplicationCommon::setIsComplicationOnLeftSide(bool value)
{
    QXComplicationCommonNoTextLayer::setIsComplicationOnLeftSide(value);
    if (m_textLabel)
        m_textLabel->setIsComplicationOnLeftSide(value);
}

void QXComplicationCommon::setIsMapPin(bool value)
{
    QXComplicationCommonNoTextLayer::setIsMapPin(value);
    if (m_textLabel)
        m_textLabel->setIsMapPin(value);
}

void QXComplicationCommon::setIsInMeetingPlanner(bool value)
{
    QXComplicationCommonNoTextLayer::setIsInMeetingPlanner(value);
    if (m_textLabel)
        m_textLabel->setIsInMeetingPlanner(value);
}

void QXComplicationCommon::setIsComplicationLocatedInTouchBar(bool value)
{
    QXComplicationCommonNoTextLayer::setIsComplicationLocatedInTouchBar(value);
    if (m_textLabel)
        m_textLabel->setIsComplicationLocatedInTouchBar(value);
}

void QXComplicationCommon::setIsTestHorizontalWorldClock(bool value)
{
    QXComplicationCommonNoTextLayer::setIsTestHorizontalWorldClock(value);
    if (m_textLabel)
        m_textLabel->setIsTestHorizontalWorldClock(value);
}

void QXComplicationCommon::removeCustomControl()
{
    QXComplicationCommonNoTextLayer::removeCustomControl();
    if (m_textLabel) {
        // The label leaves its superlayer at once, while its deletion waits for the event loop, so
        // a call still running in it can finish.
        m_textLabel->removeFromSuperlayer();
        m_textLabel->deleteLater();
    }
    // The QPointer would stay set until the deferred deletion happens; clearing it now makes the
    // null checks elsewhere work immediately.
    m_textLabel = nullptr;
    m_cachedAttributes.reset();
}

QSizeF QXComplicationCommon::minimumBoundingSize() const
{
    return m_textLabel ? m_textLabel->minimumBoundingSize() : QSizeF(0, 0);
}

void QXComplicationCommon::refreshAttributes()
{
    m_cachedAttributes = QXTextAttribute::sharedInstance().complicationSmallAttributeIsHorizontalIsLeft(
        isComplicationForHorizontalView(), isComplicationOnLeftSide());
}

void QXComplicationCommon::refreshLayer()
{
    // An empty string still counts as a value and replaces the old text; only a string that was
    // never set stops here.
    if (!hasStringValue() || !m_textLabel)
        return;
    // If an override of refreshAttributes leaves the cache empty, the text is set with default
    // attributes.
    if (!m_cachedAttributes)
        refreshAttributes();
    m_textLabel->setString(
        QXAttributedString(qxStringValue(), m_cachedAttributes.value_or(QXTextAttributes())));
}

void QXComplicationCommon::resizeSubLayer()
{
    addExternalAnimDuringBoundsChangeWithAnim();
}
