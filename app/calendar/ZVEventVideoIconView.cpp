/*
 * Shows a link's icon as a small button and opens the link on a click, a key press or an
 * accessibility press. The owner sets the icon id and the link, sizes the view with iconWidth and
 * targetFrameForIcon, and places it. The view is usually given more space than the glyph needs;
 * iconRect centres the glyph in it while the whole view takes clicks. All three ways of pressing
 * go through openLinkWithDefault.
 */
#include "app/calendar/ZVEventVideoIconView.h"

#include "app/calendar/VideoServicesIconsPaths.h"
#include "app/calendar/ZVEventActions.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/views/QXAccessibleLeafButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kIconGrid = 24;

// Gives assistive tools the button's name, with the link itself as the description, so links can
// be told apart.
class AccessibleIcon : public QXAccessibleLeafButton {
public:
    using QXAccessibleLeafButton::QXAccessibleLeafButton;
    QString text(QAccessible::Text t) const override
    {
        auto* icon = static_cast<ZVEventVideoIconView*>(widget());
        if (t == QAccessible::Name)
            return icon->qxDescription();
        if (t == QAccessible::Description)
            return icon->linkStringValue();
        return QXAccessibleLeafButton::text(t);
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<ZVEventVideoIconView*>(widget())->openLinkWithDefault();
    }
};
} // namespace

ZVEventVideoIconView::ZVEventVideoIconView(bool isWhatsUpNext, QWidget* parent)
    : QXViewLight(parent)
    , m_isWhatsUpNext(isWhatsUpNext)
{
    QXAccessibleLeafButton::installFor<ZVEventVideoIconView, AccessibleIcon>();
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

double ZVEventVideoIconView::iconWidth() const
{
    // Read on each call, so the size follows the interface font; Qt's default font stands in when
    // there is none.
    const QFont font = QXTextAttribute::interfaceFont(0).value_or(QFont());
    // Rounded down to whole points: a font height of 19 gives 13 in a list and 12 in the up-next
    // form.
    return std::floor((m_isWhatsUpNext ? 0.65 : 0.7) * QXTextAttribute::estimatedHeightForFont(font));
}

QRectF ZVEventVideoIconView::targetFrameForIcon(const QRectF& icon)
{
    const double w = std::max(icon.width(), kMinimumTarget);
    const double h = std::max(icon.height(), kMinimumTarget);
    // Extra height is shared above and below the icon, but extra width goes to the right only, so
    // the left edge stays where the caller put it.
    return QRectF(icon.left(), icon.center().y() - h / 2, w, h);
}

QRectF ZVEventVideoIconView::iconRect() const
{
    // The glyph stays square and never exceeds the view, even in a frame smaller than iconWidth.
    const double side = std::min({ iconWidth(), double(width()), double(height()) });
    QRectF icon(0, 0, side, side);
    icon.moveCenter(QRectF(rect()).center());
    return icon;
}

void ZVEventVideoIconView::setIconId(int iconId)
{
    m_iconId = iconId;
    setNeedsDisplay();
}

void ZVEventVideoIconView::setLinkStringValue(const QString& link)
{
    m_link = link;
    // Lets the user see where the button leads before pressing it.
    setToolTip(link);
}

bool ZVEventVideoIconView::openLinkWithDefault()
{
    return ZVEventActions::openLink(m_link);
}

QString ZVEventVideoIconView::qxDescription() const
{
    return QXMessagesObject::QXLocalizeString(QStringLiteral("Join"));
}

void ZVEventVideoIconView::refreshLayer()
{
    setNeedsDisplay();
}

void ZVEventVideoIconView::drawRect(QPainter& painter, const QRectF&)
{
    // The glyph is drawn y-up on a 24-point grid and stretched to the icon's square.
    QPainterPath path = VideoServicesIconsPaths::bezierPathFor(m_iconId).painterPath();
    const QRectF icon = iconRect();
    QTransform toView;
    // The origin moves to the square's bottom left and the negative scale turns y upwards. For a
    // 12-point square with its left at 6 and bottom at 18, the grid's (24, 24) lands at (18, 6),
    // the top right corner.
    toView.translate(icon.left(), icon.bottom());
    toView.scale(icon.width() / kIconGrid, -icon.height() / kIconGrid);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_isWhatsUpNext ? 0.6 : 1.0);
    painter.fillPath(toView.map(path), QXColor::qxLabelColor());
    if (hasFocus()) {
        // Restores full strength after the dimmed up-next glyph, so the focus frame looks the same
        // in both forms.
        painter.setOpacity(1);
        painter.setPen(QPen(palette().highlight().color(), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void ZVEventVideoIconView::mousePressEvent(QMouseEvent* event)
{
    // Kept here: the row under the icon must not open the calendar as well.
    event->accept();
}

void ZVEventVideoIconView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The link opens on release and only over the view, so dragging away before letting go cancels
    // it.
    if (rect().contains(event->position().toPoint()))
        openLinkWithDefault();
}

void ZVEventVideoIconView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openLinkWithDefault();
        // Accepted even if the link was refused; otherwise the key would travel on to the row and
        // open the calendar.
        event->accept();
        return;
    default:
        QXViewLight::keyPressEvent(event);
    }
}
