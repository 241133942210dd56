/*
 * Shows one attributed string and positions itself in its parent by switching between prepared
 * constraints. The label must be added to a parent before a constraint set is built, since the
 * builders return or skip creation without one. Flags about orientation, side and place then
 * decide which horizontal constraint is active, and changing most of them repeats that choice. The
 * text is measured lazily and the size is kept until the characters or the first font change.
 * Drawing may scale the text down when it is too wide and an ancestor view permits it.
 */
#include "app/interfacekit/text/QXTextLabel.h"

#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXViewTextDrawing.h"
#include "platform/core/NotificationCenter.h"

#include <QPainter>
#include <algorithm>

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

QXTextLabel::QXTextLabel(QWidget* parent)
    : platform::View(parent)
{
    // Clicks go to whatever lies beneath, so a label does not block the view it decorates.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QXTextLabel::~QXTextLabel() = default;

void QXTextLabel::addTextLabelTo(platform::View* view)
{
    if (view)
        view->addSubview(this);
}

// Compares the characters and the colour and font of the first run. Strings that differ just in
// paragraph style or in a later run count as the same, and setString then keeps the old one. Two
// empty strings are equal whatever their attributes.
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

// An absent string leaves the present text in place; to blank the label, pass an empty one.
void QXTextLabel::setString(const std::optional<QXAttributedString>& string)
{
    if (!string || isExistingStringSame(*string))
        return;
    // A change of colour alone keeps the measured size and repaints without a new layout pass.
    // This has to be worked out before the cached string is replaced below.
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

// Takes the label out of its parent and drops its text. The constraints collected by keep are
// deactivated before they are scheduled for deletion, so none acts on the layout in between. The
// vertical one is spared and put back into the emptied list.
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

// The choice is made again at once. Before the constraints exist this has no effect on the layout,
// and the builder that creates them later reads the stored flag.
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

// Unlike the other flags, this one does not run updateActiveConstraints. True moves the label
// straight from the leading to the trailing edge; false is just stored and counts at the next
// choice.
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

// Answers on which physical side the label counts as lying. A map pin outside the meeting planner
// uses its flag as it stands. Otherwise a right-to-left interface flips the side, except for a
// horizontal label flagged left, which stays left; in such an interface a horizontal label
// therefore answers true for both flag values.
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

// Switches all three off before activating one, because two active edges would stretch the label
// across its parent. A run after addConstraintForPanel thus ends its two-edge state and leaves a
// single constraint.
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
            // A horizontal pin label sits at the edge opposite its side: left gives the trailing
            // constraint. A vertical one is centred.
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

// Records a constraint so that removeFromSuperlayer can release it; one that is not kept would
// stay behind.
void QXTextLabel::keep(LayoutConstraint* constraint)
{
    if (constraint)
        m_held.append(constraint);
}

// Prepares the three alternatives without activating any; the caller does that next. Without a
// parent the members stay as they were, which is why later code tests them for null.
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
    // Caps the width at the parent's, so a long text is cut or scaled rather than widening the
    // label past it.
    auto* width = LayoutConstraint::create(
        this, LayoutAttribute::Width, LayoutRelation::LessThanOrEqual, parent, LayoutAttribute::Width);
    keep(width);
    width->setActive(true);
    addCompressHugging();
    updateActiveConstraints();
}

// Holds the height close to that of the text, while the low horizontal values let the label be
// stretched or squeezed in width.
void QXTextLabel::addCompressHugging()
{
    setContentHuggingPriority(750, Qt::Vertical);
    setContentHuggingPriority(200, Qt::Horizontal);
    setContentCompressionResistancePriority(250, Qt::Vertical);
    setContentCompressionResistancePriority(200, Qt::Horizontal);
}

// Leaves out the vertical centring, so the position from the top has to come from elsewhere, for
// instance addBasicEventsListConstraintsTop. The bottom constraint makes the parent at least tall
// enough to contain the label.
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
    // Must come after addCompressHugging, which sets 250. The higher value protects wrapped lines
    // from being squeezed vertically.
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

// Ties both edges to the parent and gives the width a high priority, so the parent tends to fit
// the text instead of cutting it. Edge constraints from an earlier builder are reused rather than
// created twice.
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
    // The vertical constraint comes from addBasicConstraints; if that has not run, the offset is
    // skipped.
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
    // Skipping an equal value avoids the immediate layout pass below.
    if (!m_center || m_center->constant() == value)
        return;
    m_center->setConstant(value);
    layoutSubtreeIfNeeded();
}

QSizeF QXTextLabel::intrinsicContentSize() const
{
    if (!m_cachedAttributedString)
        return QSizeF(0, 0);
    // Measured on first demand and reused until setString or removeFromSuperlayer clears it.
    if (!m_measured)
        m_measured = m_cachedAttributedString->boundingSize();
    return *m_measured;
}

namespace {
// How far the current text size lets a text shrink: to the size the default text size gives.
double defaultSizeScale()
{
    const QXFontManager& fonts = QXFontManager::sharedInstance();
    const auto font = [&fonts](const QString& category) {
        return fonts.preferredFontFormacOSTextStyleDynamicFontSizeIsBoldIsMonoTypeIsSystemSizeUsed(
            0, category, false, false, false);
    };
    const std::optional<QFont> current = font(fonts.macOSPreferredContentSizeCategory());
    const std::optional<QFont> standard = font(QStringLiteral("NSCTContentSizeCategoryL"));
    if (!current || !standard)
        return 1;
    // The fonts are sized in pixels or in points, both of the same kind.
    const auto size = [](const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); };
    if (size(*current) <= 0)
        return 1;
    // Capped at 1, so a text size below the default does not enlarge anything. A current size of
    // 20 against a default of 13 gives 0.65.
    return std::min(1.0, size(*standard) / size(*current));
}
} // namespace

// Gives 1 when the text fits or no ancestor permits shrinking. Otherwise the text shrinks just
// enough to fit, but not below the default text size. With a natural width of 120 and a limit of
// 0.65, a label 90 wide gets 0.75, while one 60 wide gets 0.65 and still overflows.
double QXTextLabel::shownTextScale() const
{
    const double natural = intrinsicContentSize().width();
    const double width = bounds().width();
    // A label without width has not been laid out; returning 1 also keeps a zero scale out of the
    // division in drawRect.
    if (natural <= width || width <= 0)
        return 1;
    bool shrinks = false;
    // The search starts at the parent, so the property on the label itself has no effect.
    for (const QWidget* view = parentWidget(); view && !shrinks; view = view->parentWidget())
        shrinks = view->property(shrinksTextToDefaultSizeProperty).toBool();
    if (!shrinks)
        return 1;
    return std::max(width / natural, defaultSizeScale());
}

bool QXTextLabel::isTextCut() const
{
    if (!m_cachedAttributedString || m_cachedAttributedString->isEmpty())
        return false;
    // Tests the width after shrinking and allows one unit for rounding. A natural width of 120 at
    // 0.65 takes 78, which is cut in a label 60 wide.
    return intrinsicContentSize().width() * shownTextScale() > bounds().width() + 1;
}

void QXTextLabel::drawRect(QPainter& painter, const QRectF&)
{
    if (!m_cachedAttributedString || m_cachedAttributedString->isEmpty())
        return;
    const double scale = shownTextScale();
    if (scale >= 1) {
        QXViewTextDrawing::drawInBox(painter, *m_cachedAttributedString, bounds());
        return;
    }
    // Smaller about the label's middle line, in a box as much wider as the text is smaller, so
    // its alignment still holds.
    const QRectF box = bounds();
    painter.save();
    // At scale 0.75 a box 90 by 20 moves down by 2.5 and is drawn 15 high. Its width is passed as
    // 120, which the painter scales back to 90.
    painter.translate(box.left(), box.top() + box.height() * (1 - scale) / 2);
    painter.scale(scale, scale);
    QXViewTextDrawing::drawInBox(
        painter, *m_cachedAttributedString, QRectF(0, 0, box.width() / scale, box.height()));
    painter.restore();
}
