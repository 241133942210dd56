#include "app/interfacekit/text/QXTextLabel.h"

#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXViewTextDrawing.h"
#include "platform/core/NotificationCenter.h"

#include <QPainter>

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

QXTextLabel::QXTextLabel(QWidget* parent)
    : platform::View(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QXTextLabel::~QXTextLabel() = default;

void QXTextLabel::addTextLabelTo(platform::View* view)
{
    if (view)
        view->addSubview(this);
}

bool QXTextLabel::isExistingStringSame(const QXAttributedString& string) const
{
    if (!m_cachedAttributedString || m_cachedAttributedString->string() != string.string())
        return false;
    if (string.isEmpty())
        return true;
    const QXTextAttributes mine = m_cachedAttributedString->firstRunAttributes();
    const QXTextAttributes theirs = string.firstRunAttributes();
    return mine.foregroundColor == theirs.foregroundColor && mine.font == theirs.font;
}

void QXTextLabel::setString(const std::optional<QXAttributedString>& string)
{
    if (!string || isExistingStringSame(*string))
        return;
    const bool sizeMayChange = !m_cachedAttributedString
        || m_cachedAttributedString->string() != string->string()
        || !(m_cachedAttributedString->firstRunAttributes().font == string->firstRunAttributes().font);
    m_cachedAttributedString = string;
    if (sizeMayChange) {
        m_measured.reset();
        invalidateIntrinsicContentSize();
    }
    setNeedsDisplay();
}

void QXTextLabel::removeFromSuperlayer()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    QList<LayoutConstraint*> held;
    for (const auto& constraint : m_held) {
        if (constraint && constraint != m_vertical)
            held.append(constraint);
    }
    LayoutConstraint::deactivate(held);
    for (LayoutConstraint* constraint : held)
        constraint->deleteLater();
    m_leading = nullptr;
    m_trailing = nullptr;
    m_center = nullptr;
    m_held.clear();
    if (m_vertical)
        m_held.append(m_vertical);
    m_cachedAttributedString.reset();
    m_measured.reset();
    removeFromSuperview();
}

void QXTextLabel::setContentsGravity(qint32 gravity)
{
    m_contentsGravity = gravity;
    updateActiveConstraints();
}

void QXTextLabel::setIsComplicationForHorizontalView(bool value)
{
    m_isComplicationForHorizontalView = value;
    updateActiveConstraints();
}

void QXTextLabel::setIsMapPin(bool value)
{
    m_isMapPin = value;
    updateActiveConstraints();
}

void QXTextLabel::setIsComplicationLocatedInTouchBar(bool value)
{
    m_isComplicationLocatedInTouchBar = value;
    updateActiveConstraints();
}

void QXTextLabel::setIsComplicationOnLeftSide(bool value)
{
    m_isComplicationOnLeftSide = value;
    updateActiveConstraints();
}

void QXTextLabel::setIsTestHorizontalWorldClock(bool value)
{
    m_isTestHorizontalWorldClock = value;
    if (value) {
        if (m_leading)
            m_leading->setActive(false);
        if (m_trailing)
            m_trailing->setActive(true);
    }
}

bool QXTextLabel::isOnLeftSideIncludingInterface() const
{
    if (m_isMapPin && !m_isInMeetingPlanner)
        return m_isComplicationOnLeftSide;
    if (m_isComplicationForHorizontalView && m_isComplicationOnLeftSide)
        return true;
    if (QXTextAttribute::isInterfaceRightToLeft())
        return !m_isComplicationOnLeftSide;
    return m_isComplicationOnLeftSide;
}

void QXTextLabel::updateActiveConstraints()
{
    for (LayoutConstraint* constraint : { m_leading.data(), m_trailing.data(), m_center.data() }) {
        if (constraint)
            constraint->setActive(false);
    }
    LayoutConstraint* chosen = nullptr;
    if (m_isComplicationLocatedInTouchBar) {
        chosen = m_center;
    } else {
        const bool left = isOnLeftSideIncludingInterface();
        if (m_isMapPin) {
            chosen = m_isComplicationForHorizontalView ? (left ? m_trailing : m_leading) : m_center;
        } else if (m_isComplicationForHorizontalView) {
            if (m_isTestHorizontalWorldClock)
                chosen = left ? m_leading : m_trailing;
            else
                chosen = left ? m_center : m_leading;
        } else {
            chosen = left ? m_leading : m_trailing;
        }
    }
    if (chosen)
        chosen->setActive(true);
}

void QXTextLabel::keep(LayoutConstraint* constraint)
{
    if (constraint)
        m_held.append(constraint);
}

void QXTextLabel::createHorizontalConstraints()
{
    platform::View* parent = superview();
    if (!parent)
        return;
    // Absolute edges: a right-to-left interface is handled by choosing among them.
    m_leading = LayoutConstraint::create(
        this, LayoutAttribute::Left, LayoutRelation::Equal, parent, LayoutAttribute::Left);
    m_trailing = LayoutConstraint::create(
        this, LayoutAttribute::Right, LayoutRelation::Equal, parent, LayoutAttribute::Right);
    m_center = LayoutConstraint::create(
        this, LayoutAttribute::CenterX, LayoutRelation::Equal, parent, LayoutAttribute::CenterX);
    keep(m_leading);
    keep(m_trailing);
    keep(m_center);
}

void QXTextLabel::addBasicConstraints()
{
    platform::View* parent = superview();
    if (!parent)
        return;
    createHorizontalConstraints();
    m_vertical = LayoutConstraint::create(
        this, LayoutAttribute::CenterY, LayoutRelation::Equal, parent, LayoutAttribute::CenterY);
    keep(m_vertical);
    m_vertical->setActive(true);
    auto* width = LayoutConstraint::create(
        this, LayoutAttribute::Width, LayoutRelation::LessThanOrEqual, parent, LayoutAttribute::Width);
    keep(width);
    width->setActive(true);
    addCompressHugging();
    updateActiveConstraints();
}

void QXTextLabel::addCompressHugging()
{
    setContentHuggingPriority(750, Qt::Vertical);
    setContentHuggingPriority(200, Qt::Horizontal);
    setContentCompressionResistancePriority(250, Qt::Vertical);
    setContentCompressionResistancePriority(200, Qt::Horizontal);
}

void QXTextLabel::addBasicEventsListConstraints()
{
    platform::View* parent = superview();
    if (!parent)
        return;
    createHorizontalConstraints();
    auto* bottom = LayoutConstraint::create(
        parent, LayoutAttribute::Bottom, LayoutRelation::GreaterThanOrEqual, this, LayoutAttribute::Bottom);
    auto* width = LayoutConstraint::create(
        this, LayoutAttribute::Width, LayoutRelation::LessThanOrEqual, parent, LayoutAttribute::Width);
    keep(bottom);
    keep(width);
    LayoutConstraint::activate({ bottom, width });
    addCompressHugging();
    setContentCompressionResistancePriority(750, Qt::Vertical);
    updateActiveConstraints();
}

void QXTextLabel::addBasicEventsListConstraintsTop()
{
    platform::View* parent = superview();
    if (!parent)
        return;
    auto* top = LayoutConstraint::create(
        this, LayoutAttribute::Top, LayoutRelation::Equal, parent, LayoutAttribute::Top);
    keep(top);
    top->setActive(true);
}

void QXTextLabel::addConstraintForPanel()
{
    if (!m_leading || !m_trailing)
        createHorizontalConstraints();
    if (m_leading && m_trailing)
        LayoutConstraint::activate({ m_leading, m_trailing });
    setContentHuggingPriority(750, Qt::Vertical);
    setContentHuggingPriority(750, Qt::Horizontal);
    setContentCompressionResistancePriority(250, Qt::Vertical);
    setContentCompressionResistancePriority(750, Qt::Horizontal);
}

void QXTextLabel::addConstraintForMenubar()
{
    addConstraintForPanel();
    if (m_vertical)
        m_vertical->setConstant(-1.0);
}

void QXTextLabel::updatePanelLeading(float value)
{
    if (m_leading)
        m_leading->setConstant(value);
    if (m_trailing)
        m_trailing->setConstant(-4.0);
}

void QXTextLabel::updateCenterX(float value)
{
    if (!m_center || m_center->constant() == value)
        return;
    m_center->setConstant(value);
    layoutSubtreeIfNeeded();
}

QSizeF QXTextLabel::intrinsicContentSize() const
{
    if (!m_cachedAttributedString)
        return QSizeF(0, 0);
    if (!m_measured)
        m_measured = m_cachedAttributedString->boundingSize();
    return *m_measured;
}

void QXTextLabel::drawRect(QPainter& painter, const QRectF&)
{
    if (!m_cachedAttributedString || m_cachedAttributedString->isEmpty())
        return;
    QXViewTextDrawing::drawInBox(painter, *m_cachedAttributedString, bounds());
}
