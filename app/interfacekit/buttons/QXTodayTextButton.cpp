/*
 * Implements a text button that can be clicked or dragged out as text, its OK and Cancel variants,
 * and a colour swatch that paints itself. The mouse handlers share two flags that decide whether a
 * press ends as a click or a drag. A drag carries a mime object that points back to the button and
 * asks it for the time-stamp text only on request. An application-wide event filter, installed
 * when the first such object is created, turns these drags away from the program's own widgets.
 */
#include "app/interfacekit/buttons/QXTodayTextButton.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/tokens/QXDateTimeFormatterTokens.h"
#include "app/interfacekit/images/QXImage.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/views/QXWindowColorBinding.h"
#include "platform/ui/Layer.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QString plainText = QStringLiteral("text/plain");
// While this is empty, drags run for real; otherwise the callback receives the drag in place of
// exec().
std::function<void(QDrag*)> dragRunner;
std::optional<bool> keyWindowForTesting;

// Every receiver inside this program refuses a today-button drag: the text is meant for other
// programs only. One filter on the application sees the drag before any widget does.
class RefuseTodayDragsInside : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            // The cast holds for all three event types, because Qt derives the enter and move
            // events from QDropEvent.
            auto* drop = static_cast<QDropEvent*>(event);
            // A today drag is recognised by the class of its mime object, not by its format, so
            // other plain-text drags pass through untouched.
            if (qobject_cast<const QXTodayDragMimeData*>(drop->mimeData())) {
                drop->setDropAction(Qt::IgnoreAction);
                drop->ignore();
                // Returning true ends delivery here, so no widget gets the chance to accept the
                // event again.
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

void refuseTodayDragsInside()
{
    // The filter is a child of the application and is destroyed with it; the QPointer then turns
    // null, so a new application gets its own filter. If there is no application yet, nothing is
    // installed and the next mime object tries again.
    static QPointer<RefuseTodayDragsInside> filter;
    if (filter || !qApp)
        return;
    filter = new RefuseTodayDragsInside(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

QString QXTimeStampText::stringGoToTodayToCopyPaste()
{
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    // Without a clock model the default format is used, so there is still a format to work with.
    const QVariantList format
        = model ? model->timeStampFormatInUse() : RBPrefTimeFormatModel::defaultTimeStampFormat();
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    return QXDateTimeFormatterTokens::exportStringForClockNameWithDateFormatterWithFormatForDate(
        QString(), formatter.timeDateFormatter(), format, platform::Date(QXTimer::sharedTimer().date()));
}

QXTodayDragMimeData::QXTodayDragMimeData(QXTodayTextButton* provider)
    : m_provider(provider)
{
    // Installed here so that the filter is in place before a drag carrying this object can start.
    refuseTodayDragsInside();
}

QStringList QXTodayDragMimeData::formats() const
{
    return { plainText };
}

bool QXTodayDragMimeData::hasFormat(const QString& mimeType) const
{
    // The match is exact: "text/plain;charset=utf-8" is not offered, in line with formats() and
    // retrieveData().
    return mimeType == plainText;
}

QVariant QXTodayDragMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    // The button may be destroyed while the mime object lives on; the QPointer is then null and
    // the receiver gets an empty value. Such requests, and those for other types, are not counted.
    if (!m_provider || mimeType != plainText)
        return QVariant();
    ++m_requests;
    return m_provider->pasteboardProvideDataForType(mimeType);
}

// Today button.

QXTodayTextButton::QXTodayTextButton(QWidget* parent)
    : QXButton(parent)
{
}

QXTodayTextButton::~QXTodayTextButton()
{
    if (m_bound)
        qxUnbindWindowColor(this);
}

void QXTodayTextButton::initControl()
{
    QXButton::initControl();
    if (!wantsLayer())
        setWantsLayer(true);
    layer()->setBackgroundColor(QXColor::darkerBackgroundOverlay());
    layer()->setCornerRadius(2.0);
    setBordered(false);
    // Binds once, however often initControl() runs. setWindowColor() calls the virtual
    // qxUINeedRefresh(), so a subclass applies its own colours at this point, when the layer
    // already exists.
    if (!m_bound) {
        m_bound = true;
        setWindowColor(qxBindWindowColor(this));
    }
}

void QXTodayTextButton::setWindowColor(qint64 windowColor)
{
    m_windowColor = windowColor;
    qxUINeedRefresh();
}

void QXTodayTextButton::qxUINeedRefresh()
{
    // The word is fetched again at each refresh, so it follows the formatter's localisation and
    // replaces a title set from elsewhere.
    setTitle(QXDateTimeFormatter::sharedInstance().localizedToday());
    setTitleColor(QXColor::qxLabelColor());
    if (layer())
        layer()->setBackgroundColor(QXColor::darkerBackgroundOverlay());
}

QSizeF QXTodayTextButton::intrinsicContentSize() const
{
    const QSizeF size = QXButton::intrinsicContentSize();
    // Adds room beside the text, as the button has no border of its own: a base width of 40
    // becomes 60.
    return QSizeF(size.width() + 20, size.height());
}

void QXTodayTextButton::layout()
{
    QXButton::layout();
    qxSetAlphaValue(isHighlighted() ? 0.7 : 1.0);
}

QString QXTodayTextButton::dataToCopy() const
{
    return QXTimeStampText::stringGoToTodayToCopyPaste();
}

QString QXTodayTextButton::accessibilityLabel() const
{
    return QXDateTimeFormatter::sharedInstance().localizedToday();
}

Qt::DropActions QXTodayTextButton::draggingSessionSourceOperationMaskForDraggingContext(
    DraggingContext context)
{
    // Copy and delete (the platform's move) for other programs, nothing inside this one.
    if (context == DraggingContext::OutsideApplication)
        return Qt::CopyAction | Qt::MoveAction;
    return Qt::IgnoreAction;
}

QByteArray QXTodayTextButton::pasteboardProvideDataForType(const QString& mimeType) const
{
    if (mimeType != plainText)
        return QByteArray();
    return dataToCopy().toUtf8();
}

void QXTodayTextButton::setDragRunnerForTesting(std::function<void(QDrag*)> runner)
{
    dragRunner = std::move(runner);
}

QDrag* QXTodayTextButton::makeDrag(const QPointF& pointer)
{
    // The button is the parent of the drag, and the drag takes ownership of the mime object.
    auto* drag = new QDrag(this);
    drag->setMimeData(new QXTodayDragMimeData(this));
    // The picture shows the text as it is now, while the dropped text is produced when the
    // receiver asks, so the two can differ if the time has moved on.
    const QImage image = QXImage::imageFromString(dataToCopy());
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        // The pointer position is relative to the button and is rounded to whole pixels, so (12.6,
        // 7.2) becomes (13, 7).
        drag->setHotSpot(pointer.toPoint());
    }
    return drag;
}

void QXTodayTextButton::dragAtPoint(QMouseEvent* event)
{
    QDrag* drag = makeDrag(event ? event->position() : QPointF());
    if (dragRunner) {
        dragRunner(drag);
        // This branch does not call exec(), so the drag is released here, once control is back in
        // the event loop.
        drag->deleteLater();
        return;
    }
    // One set of actions covers the whole drag, so the one for other programs is passed and the
    // event filter does the refusing inside this program. Copy is the default action.
    drag->exec(draggingSessionSourceOperationMaskForDraggingContext(DraggingContext::OutsideApplication),
        Qt::CopyAction);
}

void QXTodayTextButton::mousePressEvent(QMouseEvent* event)
{
    // The platform's own press tracking is not used: a press may turn into a drag.
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_mouseDown = true;
    showPressed(true);
    // Cleared at each press, so that the release judges only the current gesture.
    m_didDraggedStart = false;
}

void QXTodayTextButton::mouseMoveEvent(QMouseEvent* event)
{
    // The first move with the left button held starts the drag; later moves of the same press are
    // ignored.
    if (!m_mouseDown || !(event->buttons() & Qt::LeftButton) || m_didDraggedStart)
        return;
    showPressed(false);
    // Must be set before the drag runs: exec() processes events in a nested loop, and a move
    // arriving there would otherwise start a second drag.
    m_didDraggedStart = true;
    dragAtPoint(event);
}

void QXTodayTextButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_mouseDown || event->button() != Qt::LeftButton)
        return;
    // The press is fully ended before the action is sent, so whatever the action does finds the
    // button at rest.
    m_mouseDown = false;
    showPressed(false);
    if (!m_didDraggedStart)
        sendAction();
}

void QXTodayTextButton::showPressed(bool pressed)
{
    qxSetAlphaValue(pressed ? 0.7 : 1.0);
}

// OK and Cancel.

void QXOkCancelButton::initControl()
{
    setButtonType(ButtonType::MomentaryChange);
    setBordered(false);
    QFont font = titleFont();
    // Qt reports a pixel size of -1 for a font set in points, so the size is changed in the unit
    // the font already uses.
    if (font.pixelSize() > 0)
        font.setPixelSize(11);
    else
        font.setPointSizeF(11.0);
    setTitleFont(font);
    // The base creates the layer and gives it a corner radius of 2.0, so the radius of 3.0 below
    // has to be set after this call.
    QXTodayTextButton::initControl();
    qxUINeedRefreshDueToDynamicFont();
    qxUINeedRefresh();
    layer()->setCornerRadius(3.0);
}

// setIsOkButton() only stores its flag, so a button switched later keeps its old colours until
// this runs.
void QXOkCancelButton::qxUINeedRefresh()
{
    // The title stays as the panel set it. Show is filled with the accent in a shade its title
    // reads on.
    setTitleColor(m_isOkButton ? QXColor::accentTextColor() : QXColor::qxLabelColor());
    if (layer())
        layer()->setBackgroundColor(
            m_isOkButton ? QXColor::accentFillColor() : QXColor::darkerBackgroundOverlay());
}

void QXOkCancelButton::showPressed(bool pressed)
{
    if (!m_isOkButton) {
        QXTodayTextButton::showPressed(pressed);
        return;
    }
    // Calling this with false on release brings back the unpressed shade.
    if (layer())
        layer()->setBackgroundColor(QXColor::accentFillColor(pressed));
}

QSizeF QXOkCancelButton::intrinsicContentSize() const
{
    const QSizeF size = QXTodayTextButton::intrinsicContentSize();
    // Comes on top of the widening in the base class: a text size of 40 by 16 becomes 60 by 16
    // there and 68 by 24 here.
    return QSizeF(size.width() + 8, size.height() + 8);
}

// Colour-theme swatch.

KVColorThemeButton::KVColorThemeButton(QWidget* parent)
    : QXButton(parent)
{
    setButtonType(ButtonType::PushOnPushOff);
    setBordered(false);
}

void KVColorThemeButton::awakeFromNib()
{
    // The tag must be set by now, because it selects the colour; a tag changed later needs another
    // updateThemeGradient() call.
    updateThemeGradient();
}

void KVColorThemeButton::updateThemeGradient()
{
    m_backgroundColor = QXColor::backgroundColorWithoutTransparency(tag());
    setNeedsDisplay();
}

void KVColorThemeButton::setState(int state)
{
    QXButton::setState(state);
    // The shadow and the ring depend on the state, so every change needs a repaint.
    setNeedsDisplay();
}

QString KVColorThemeButton::accessibilityLabel() const
{
    // A selected swatch titled "Blue" reads "Blue, selected"; without a title the label stays
    // empty even when selected.
    if (state() == On && !title().isEmpty())
        return QStringLiteral("%1, %2").arg(title(), QStringLiteral("selected"));
    return title();
}

void KVColorThemeButton::setKeyWindowForTesting(std::optional<bool> key)
{
    keyWindowForTesting = key;
}

bool KVColorThemeButton::isInKeyWindow() const
{
    if (keyWindowForTesting)
        return *keyWindowForTesting;
    return window() && window()->isActiveWindow();
}

void KVColorThemeButton::enabledDidChange()
{
    qxSetAlphaValue(isEnabled() ? 1.0 : 0.7);
    setNeedsDisplay();
}

void KVColorThemeButton::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = bounds().width();
    const double h = bounds().height();
    painter.save();
    QPainterPath swatch;
    // The swatch keeps 4 units free on each side for the ring and shadow: in a button of 40 by 30
    // it measures 32 by 22.
    swatch.addRoundedRect(QRectF(4, 4, w - 8, h - 8), 4, 4);
    if (state() == Off) {
        // A soft shadow one point below the swatch.
        QPainterPath shadow = swatch.translated(0, 1);
        painter.fillPath(shadow, QColor::fromRgbF(0, 0, 0, 0.2));
    }
    // Painted after the shadow, so that only the shadow's lower edge shows.
    painter.fillPath(swatch, m_backgroundColor);
    if (state() == On) {
        QPainterPath ring;
        // The ring's line runs 2 units from the edge and is 2 wide, so it covers 1 to 3 and leaves
        // a gap of 1 before the swatch at 4.
        ring.addRoundedRect(QRectF(2, 2, w - 4, h - 4), 5, 5);
        // In an inactive window the ring is a faint black instead of the tint; this is decided at
        // paint time.
        const QColor color = isInKeyWindow() ? QXColor::tintColor() : QColor::fromRgbF(0, 0, 0, 0.2);
        painter.strokePath(ring, QPen(color, 2.0));
    }
    painter.restore();
}
