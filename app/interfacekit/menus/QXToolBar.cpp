/*
 * Draws a row of tabs and keeps one chosen by tag. A press reaches changeSelection() through the
 * action attached in awakeFromNib(), which covers only the buttons added by then; setSelectedTab()
 * stores the tag, updates the buttons and then tells the delegate. Positions come from constraints
 * that relayoutItems() rebuilds from the visible buttons, so hiding or showing one needs that
 * call. The subviews themselves are the list of buttons, in row order. Once a bar has been fitted
 * to its titles, each text-size change fits it again.
 */
#include "app/interfacekit/menus/QXToolBar.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/buttons/QXAccessibleControls.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr double titleBand = 14.0;
}

// The side is the smaller of the width and the height left above the title band, and the square
// rests on that band. A 60 × 50 cell gives min(60, 36) = 36 and the rectangle (12, 0, 36, 36); a
// 30 × 50 cell gives side 30 at y = 6.
QRectF QXToolBarButtonCell::imageRectForSize(const QSizeF& size)
{
    const double side = static_cast<float>(std::min(size.width(), size.height() - titleBand));
    return QRectF((size.width() - side) / 2, size.height() - side - titleBand, side, side);
}

QRectF QXToolBarButtonCell::titleRectForSize(const QSizeF& size)
{
    return QRectF(0, size.height() - titleBand, size.width(), titleBand);
}

// Highlighting matters only while the tab is off; a chosen tab takes the accent either way.
QColor QXToolBarButtonCell::tintFor(bool stateOn, bool highlighted, const QColor& ground)
{
    QColor color = QXColor::tintColor();
    if (!stateOn)
        color = highlighted ? QXColor::qxQuinaryLabelColor() : QXColor::qxQuaternaryLabelColor();
    return QXColorContrast::readableOn(color.toRgb(), ground);
}

void QXToolBarButtonCell::drawWithFrameInView(
    QPainter& painter, const QRectF& frame, const QXToolBarButton& button)
{
    const QSizeF size = frame.size();
    if (size.isEmpty())
        return;
    painter.save();
    // Image and title are drawn into a layer of their own, then tinted inside their coverage.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The buffer is sized in device pixels while drawing stays in points: 60 × 50 at ratio 2 makes
    // 120 × 100 pixels.
    QImage content((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    content.setDevicePixelRatio(ratio);
    content.fill(Qt::transparent);
    {
        QPainter p(&content);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!button.image().isNull())
            p.drawImage(imageRectForSize(size), button.image());
        p.setFont(button.titleFont());
        // The pen's colour is replaced by the tint below; only the coverage it leaves counts.
        p.setPen(QXColor::blackColor());
        p.drawText(titleRectForSize(size), Qt::AlignHCenter | Qt::AlignVCenter, button.title());
        // Source-in scales the tint by the alpha already in the buffer, so empty pixels stay
        // clear. Used directly on the view's painter, it would recolour the background as well.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(
            QRectF(QPointF(0, 0), size),
            tintFor(button.state() == QXButton::On, button.isHighlighted(), button.palette().color(QPalette::Window)));
    }
    painter.drawImage(frame.topLeft(), content);
    painter.restore();
}

QXToolBarButton::QXToolBarButton(QWidget* parent)
    : QXButton(parent)
{
    setButtonType(ButtonType::MomentaryChange);
    setBordered(false);
    // The same font a text-size refresh gives, so a refresh never changes the title's size alone.
    setTitleFont(QXFontManager::sharedInstance().qxPreferredFontForTextStyle(titleStyle));
}

void QXToolBarButton::awakeFromNib()
{
    if (!title().isNull())
        setTitle(QXMessagesObject::QXLocalizeString(title()));
    setBordered(false);
    setButtonType(ButtonType::MomentaryChange);
}

void QXToolBarButton::setState(int state)
{
    if (state == On) {
        m_backgroundStyle = BackgroundStyle::Normal;
        qxSetAlphaValue(1.0);
    } else {
        m_backgroundStyle
            = QXColor::isBackgroundDark() ? BackgroundStyle::Emphasized : BackgroundStyle::Normal;
    }
    // The base class takes the state before accessibility is updated, because accessibilityLabel()
    // reads state(). The background style above is judged at this moment, so a later change of
    // window colour shows in it only after another setState().
    QXButton::setState(state);
    updateAccessibility();
}

QString QXToolBarButton::accessibilityLabel() const
{
    if (state() == On)
        return QStringLiteral("%1, %2").arg(title(), QStringLiteral("selected"));
    return title();
}

QSizeF QXToolBarButton::intrinsicContentSize() const
{
    return QSizeF(60, 50);
}

void QXToolBarButton::drawRect(QPainter& painter, const QRectF&)
{
    // Set before the cell draws, so the finished buffer fades as one picture instead of image and
    // title separately.
    if (!isEnabled())
        painter.setOpacity(0.5);
    QXToolBarButtonCell::drawWithFrameInView(painter, bounds(), *this);
    if (hasFocus()) {
        // Keyboard users see which tab Space chooses.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QXColor::tintColor(), 1.5));
        // The inset of 1 point keeps the ring within the bounds: half of the 1.5-point pen reaches
        // 0.75 outwards.
        painter.drawRoundedRect(bounds().adjusted(1, 1, -1, -1), 4, 4);
    }
}

void QXToolBarButton::keyPressEvent(QKeyEvent* event)
{
    // The arrows move between the tabs of the row in reading order.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        auto* bar = qobject_cast<QXToolBar*>(parentWidget());
        if (bar) {
            // Hidden tabs are left out, so a step goes to the next visible one and focus never
            // lands on a hidden button.
            QList<QXToolBarButton*> items;
            for (QXToolBarButton* item : bar->items()) {
                if (!item->isHidden())
                    items << item;
            }
            const int index = items.indexOf(this);
            int step = event->key() == Qt::Key_Right ? 1 : -1;
            // In a right-to-left row the next tab lies to the left, so the Left key steps forward.
            if (isInterfaceRightToLeft())
                step = -step;
            const int next = index + step;
            // The row does not wrap: with three tabs, Right on index 2 gives 3 and focus stays.
            // Only focus moves here; the selected tab does not change.
            if (index >= 0 && next >= 0 && next < items.size())
                items[next]->setFocus(Qt::TabFocusReason);
        }
        // Accepted even at the ends of the row, so the arrow key does not travel on to the parent
        // widget.
        event->accept();
        return;
    }
    QXButton::keyPressEvent(event);
}

QXToolBar::QXToolBar(QWidget* parent)
    : QXViewLight(parent)
{
    qxInstallAccessibleControls();
    setProperty("qxAccessibleRole", static_cast<int>(QAccessible::ToolBar));
}

void QXToolBar::addItem(QXToolBarButton* button)
{
    // Must come before the layout, which finds the buttons through subviews().
    addSubview(button);
    relayoutItems();
}

QList<QXToolBarButton*> QXToolBar::items() const
{
    QList<QXToolBarButton*> buttons;
    for (platform::View* view : subviews()) {
        if (auto* button = qobject_cast<QXToolBarButton*>(view))
            buttons << button;
    }
    return buttons;
}

void QXToolBar::awakeFromNib()
{
    for (QXToolBarButton* item : items())
        item->addTargetWithActionForControlEvents(
            this, [this](QXButton* sender) { changeSelection(sender); });
}

void QXToolBar::changeSelection(QXButton* sender)
{
    if (sender)
        setSelectedTab(sender->tag());
}

// The delegate is told after the buttons show the new state, and also when the tag is unchanged or
// set from code. A delegate that calls this again from its callback without a condition would
// recurse endlessly.
void QXToolBar::setSelectedTab(qint64 index)
{
    m_selectedTab = index;
    updateButtonState();
    if (m_delegate)
        m_delegate->toolbarSelectionDidChange();
}

// A tag that no button carries turns them all off.
void QXToolBar::updateButtonState()
{
    for (QXToolBarButton* item : items())
        item->setState(item->tag() == m_selectedTab ? QXButton::On : QXButton::Off);
}

void QXToolBar::layout()
{
    QXViewLight::layout();
}

void QXToolBar::relayoutItems()
{
    using platform::LayoutAttribute;
    using platform::LayoutConstraint;
    using platform::LayoutRelation;
    QList<LayoutConstraint*> old;
    // A constraint destroyed in the meantime reads as null through its QPointer and is skipped.
    for (const QPointer<LayoutConstraint>& constraint : m_itemConstraints) {
        if (constraint)
            old << constraint.data();
    }
    // The old set goes before the new one is activated; otherwise two sets would place the same
    // buttons at different offsets.
    LayoutConstraint::deactivate(old);
    m_itemConstraints.clear();
    // Visible buttons side by side, all as wide, centred; leading and trailing follow the
    // reading direction.
    QList<QXToolBarButton*> visible;
    for (QXToolBarButton* item : items()) {
        if (!item->isHidden())
            visible << item;
    }
    const double width = m_itemWidth;
    // Offset of the row's leading edge from the bar's centre. Three visible buttons of 60 start at
    // -90, so their leading edges lie at -90, -30 and 30 and the row ends at 90.
    const double start = -width * visible.size() / 2;
    QList<LayoutConstraint*> created;
    for (int i = 0; i < visible.size(); ++i) {
        QXToolBarButton* item = visible[i];
        created << LayoutConstraint::create(
            item, LayoutAttribute::Top, LayoutRelation::Equal, this, LayoutAttribute::Top, 1, 0)
                << LayoutConstraint::create(item, LayoutAttribute::Bottom, LayoutRelation::Equal, this,
                       LayoutAttribute::Bottom, 1, 0)
                << LayoutConstraint::create(item, LayoutAttribute::Width, LayoutRelation::Equal, nullptr,
                       LayoutAttribute::NotAnAttribute, 1, width)
                << LayoutConstraint::create(item, LayoutAttribute::Leading, LayoutRelation::Equal, this,
                       LayoutAttribute::CenterX, 1, start + i * width);
    }
    LayoutConstraint::activate(created);
    for (LayoutConstraint* constraint : created)
        m_itemConstraints << constraint;
}

void QXToolBar::setItemWidth(double width)
{
    if (qFuzzyCompare(m_itemWidth, width))
        return;
    m_itemWidth = width;
    relayoutItems();
}

void QXToolBar::qxUINeedRefreshDueToDynamicFont()
{
    // Stays 0 until fitItemWidthToTitles() has been called, so a bar that was never fitted keeps
    // its width.
    if (m_fitMinimum <= 0)
        return;
    // The buttons hear the same notice: fit once they all have their new fonts.
    QMetaObject::invokeMethod(
        this,
        [this] {
            fitItemWidthToTitles(m_fitMinimum);
            emit itemsDidFit();
        },
        Qt::QueuedConnection);
}

// Remembers the minimum for later refits. Hidden buttons are measured too, so showing one needs no
// new fit. A widest title of 70.3 points becomes 82.3 with the 12 points of room and is rounded up
// to 83.
void QXToolBar::fitItemWidthToTitles(double minimum)
{
    m_fitMinimum = minimum;
    double widest = minimum;
    for (const QXToolBarButton* item : items())
        widest = std::max(widest, QFontMetricsF(item->titleFont()).horizontalAdvance(item->title()) + 12);
    setItemWidth(std::ceil(widest));
}
