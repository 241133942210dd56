/*
 * Implements check boxes, a two-state button, a tinted cancel button and layer-drawn icon buttons
 * on top of QXButton. The layer-drawn ones are set up by awakeFromNib(), which calls the virtual
 * initCustomControl(). Each override runs its base first, because the base creates the layers that
 * the subclass then configures. Window colour binding is shared by the check boxes and shape
 * buttons: a flag makes it happen once, and the destructor undoes it only if it happened. Colours
 * are read from QXColor again at each refresh, while layout() places the sublayers and sets the
 * opacity for the pressed state.
 */
#include "app/interfacekit/buttons/QXButtonMembers.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/views/QXWindowColorBinding.h"
#include "platform/ui/Layer.h"

#include <QAccessible>
#include <QGuiApplication>
#include <cmath>

namespace {
constexpr qint32 membersArrowIcon = 14;
// While this is unset, the real mouse state is asked; once set, it answers for every cancel button
// in the process.
std::optional<bool> mouseDownForTesting;
bool anyMouseButtonDown()
{
    return mouseDownForTesting ? *mouseDownForTesting : QGuiApplication::mouseButtons() != Qt::NoButton;
}
} // namespace

// Check boxes.

QXBCCheckBox::QXBCCheckBox(QWidget* parent)
    : QXButton(parent)
{
    setButtonType(ButtonType::Switch);
    setBordered(false);
    setProperty("qxAccessibleRole", static_cast<int>(QAccessible::CheckBox));
}

QXBCCheckBox::~QXBCCheckBox()
{
    if (m_bound)
        qxUnbindWindowColor(this);
}

void QXBCCheckBox::initControl()
{
    QXButton::initControl();
    m_originalNibFontStyle = QXFontManager::sharedInstance().estimatedStyleForFont(titleFont());
    // A repeated initControl() must not bind twice, since the destructor unbinds once. The value
    // returned by the binding goes through setWindowColor(), which also does the first refresh.
    if (!m_bound) {
        m_bound = true;
        setWindowColor(qxBindWindowColor(this));
    }
}

qint64 QXBCCheckBox::value() const
{
    // Any state other than On reads as 0.
    return state() == On ? 1 : 0;
}

void QXBCCheckBox::setValue(qint64 value)
{
    // Any nonzero number switches the box on, so after setValue(5) value() gives 1, not 5. No
    // signal is emitted here.
    setState(value != 0 ? On : Off);
}

void QXBCCheckBox::performClick()
{
    // Taken before the base class handles the click, so a click that leaves the state unchanged
    // can be recognised and emits nothing.
    const int before = state();
    QXButton::performClick();
    // Only the user's change announces itself, so a value a model pushes in is not written back.
    if (state() != before)
        emit valueChanged(value());
}

void QXBCCheckBox::setWindowColor(qint64 windowColor)
{
    m_windowColor = windowColor;
    qxUINeedRefresh();
}

void QXBCCheckBox::qxUINeedRefresh()
{
    // The flag comes from the current palette, not from m_windowColor, and must be updated before
    // the redraw is requested.
    m_vibrantDark = QXColor::isBackgroundDark();
    setNeedsDisplay();
}

void QXBCCheckBox::qxUINeedRefreshDueToDynamicFont()
{
    QXButton::qxUINeedRefreshDueToDynamicFont();
    qxUINeedRefresh();
}

void QXBCCheckBox::setStringValue(const QString& text)
{
    QXButton::setStringValue(text);
    qxUINeedRefreshDueToDynamicFont();
}

void QXButtonCheckBox::setIsAccessibilitySpecialLabel(bool special)
{
    m_special = special;
    updateAccessibility();
}

QString QXButtonCheckBox::accessibilityLabel() const
{
    // The help text serves as the lookup key for the localised string, so changing it changes
    // which translation is spoken.
    if (m_special)
        return QXMessagesObject::QXLocalizeString(accessibilityHelp());
    return QXBCCheckBox::accessibilityLabel();
}

// Two-state button.

QXButtonOnOFF::QXButtonOnOFF(QWidget* parent)
    : QXButton(parent)
{
    setButtonType(ButtonType::PushOnPushOff);
}

void QXButtonOnOFF::awakeFromNib()
{
    QXButton::awakeFromNib();
    // Done here rather than in the constructor, where virtual calls would not reach a subclass.
    // The lambda calls changeState() on the final class, and completeInit() runs after the action
    // is registered.
    addTargetWithActionForControlEvents(this, [this](QXButton* sender) { changeState(sender); });
    completeInit();
}

void QXButtonTitle::qxLocalization()
{
    // Only a null title is skipped; an empty but non-null one still goes through the lookup.
    if (!title().isNull())
        setTitle(QXMessagesObject::QXLocalizeMoreString(title()));
}

// Cancel button.

QXCancelButton::QXCancelButton(QWidget* parent)
    : QXButton(parent)
{
    updateAccessibility();
}

void QXCancelButton::setMouseButtonDownForTesting(std::optional<bool> down)
{
    mouseDownForTesting = down;
}

void QXCancelButton::qxUINeedRefreshDueToDynamicFont()
{
    QXButton::qxUINeedRefreshDueToDynamicFont();
    qxUINeedRefresh();
}

void QXCancelButton::qxUINeedRefresh()
{
    // The tint says which button ends the panel; over the dark bezels it is lightened until it
    // reads.
    const QColor bezel = QXColor::backgroundColorColoredNoTransparency();
    // The overlay is translucent, so the contrast check needs the opaque colour that results from
    // laying it over the bezel. Each channel moves from bezel to overlay by the overlay's alpha: a
    // bezel of 0.8 under an overlay of 0.0 with alpha 0.25 gives 0.8 + (0.0 - 0.8) * 0.25 = 0.6.
    // If either colour is invalid, the plain bezel is used.
    const QColor over = QXColor::darkerBackgroundOverlay();
    QColor shown = bezel;
    if (over.isValid() && bezel.isValid())
        shown = QColor::fromRgbF(bezel.redF() + (over.redF() - bezel.redF()) * over.alphaF(),
            bezel.greenF() + (over.greenF() - bezel.greenF()) * over.alphaF(),
            bezel.blueF() + (over.blueF() - bezel.blueF()) * over.alphaF());
    setTitleColor(QXColorContrast::readableOn(QXColor::tintColor(), shown));
}

void QXCancelButton::layout()
{
    QXButton::layout();
    // A layout with no mouse button down, or with the visibility flag off, leaves the opacity as
    // it is.
    if (qxIsVisible() && anyMouseButtonDown())
        qxSetAlphaValue(isHighlighted() ? 0.7 : 1.0);
}

// Shape buttons.

QXButtonWithShape::QXButtonWithShape(QWidget* parent)
    : QXButton(parent)
{
    setBordered(false);
}

QXButtonWithShape::~QXButtonWithShape()
{
    if (m_bound)
        qxUnbindWindowColor(this);
}

platform::ShapeLayer* QXButtonWithShape::makeLayer()
{
    // Subclasses override this to supply another layer type; initCustomControl() attaches the
    // result and sets its fill.
    return new QXShapeLayer;
}

void QXButtonWithShape::initCustomControl()
{
    // The view needs a layer of its own before a sublayer can be added. On a repeated call the old
    // shape layer is detached first, so that two shapes are never stacked.
    if (!wantsLayer())
        setWantsLayer(true);
    // The shape layer fills the view's own layer and carries the icon layers.
    if (m_shapeLayer)
        m_shapeLayer->removeFromSuperlayer();
    m_shapeLayer = makeLayer();
    m_shapeLayer->setFillColor(QXColor::qxSecondaryLabelColor());
    layer()->addSublayer(m_shapeLayer);
    updateContentScale();
}

void QXButtonWithShape::bindWindowColor()
{
    if (m_bound)
        return;
    m_bound = true;
    setWindowColor(qxBindWindowColor(this));
}

void QXButtonWithShape::awakeFromNib()
{
    QXButton::awakeFromNib();
    // The layers are built before binding, so the setWindowColor() call made by the binding
    // already finds a shape layer to recolour.
    initCustomControl();
    bindWindowColor();
}

void QXButtonWithShape::setWindowColor(qint64 windowColor)
{
    m_windowColor = windowColor;
    if (m_shapeLayer) {
        // The number stored above does not select the fill; the palette is asked again, as its
        // answer may have changed with the window colour.
        m_shapeLayer->setFillColor(QXColor::qxSecondaryLabelColor());
        m_shapeLayer->setNeedsDisplay();
    }
}

void QXButtonWithShape::updateContentScale()
{
    // Layer contents are drawn at the device's own pixel ratio, so a scale change only redraws.
    if (m_shapeLayer)
        m_shapeLayer->setNeedsDisplay();
}

void QXButtonWithShape::layout()
{
    QXButton::layout();
    resizeSublayers();
    qxSetAlphaValue(isHighlighted() ? 0.7 : 1.0);
}

void QXButtonWithShape::resizeSublayers()
{
    if (!m_shapeLayer)
        return;
    // Rounds outward to whole units, so bounds of 40.5 by 20.2 at the origin give a layer of 41 by
    // 21 and no edge is cut off. Only the size is used; the layer starts at the origin.
    const QRectF integral = bounds().toAlignedRect();
    m_shapeLayer->setFrame(QRectF(QPointF(0, 0), integral.size()));
    for (platform::Layer* sublayer : m_shapeLayer->sublayers())
        sublayer->setBounds(QRectF(QPointF(0, 0), integral.size()));
}

// Arrow buttons.

void QXArrowButtonView::initCustomControl()
{
    QXButtonWithShape::initCustomControl();
    // The pointer is a QPointer, so it is null if the old icon layer was destroyed along with the
    // shape layer, and then there is nothing to detach.
    if (m_iconLayer)
        m_iconLayer->removeFromSuperlayer();
    m_iconLayer = new QXArrowButtonLayer;
    shapeLayer()->addSublayer(m_iconLayer);
    m_iconLayer->setIconPath(membersArrowIcon);
}

void QXArrowButtonView::setIsFacingLeft(bool facingLeft)
{
    // The flag is kept even without an icon layer. Subclasses call this after the base
    // initCustomControl(), so that a newly created layer receives the direction too.
    m_isFacingLeft = facingLeft;
    if (m_iconLayer)
        m_iconLayer->setIsFacingLeft(facingLeft);
    // The direction also decides which edge the icon sits at, so the icon has to be placed again.
    resizeSublayers();
}

void QXArrowButtonView::setIsLargeButton(bool large)
{
    // Besides the look, this flag raises the icon inset from 11 to 14, which the next
    // resizeSublayers() applies.
    m_isLargeButton = large;
    if (m_iconLayer)
        m_iconLayer->setIsLargeButton(large);
    if (large) {
        changeLayerColorLargeButton();
        if (layer())
            layer()->setCornerRadius(2.0);
    }
}

void QXArrowButtonView::changeLayerColorLargeButton()
{
    // Layers here never animate implicitly, so no transaction is needed.
    if (layer())
        layer()->setBackgroundColor(QXColor::darkerBackgroundOverlay());
}

void QXArrowButtonView::setWindowColor(qint64 windowColor)
{
    QXButtonWithShape::setWindowColor(windowColor);
    // The overlay behind a large button also comes from the palette, so it must be renewed
    // together with the fill.
    if (m_isLargeButton)
        changeLayerColorLargeButton();
}

void QXArrowButtonView::resizeSublayers()
{
    // setIsFacingLeft() calls this directly, possibly before the layers exist.
    if (!m_iconLayer || !shapeLayer())
        return;
    const QRectF frame = this->frame();
    shapeLayer()->setFrame(QRectF(QPointF(0, 0), bounds().toAlignedRect().size()));
    // The icon is a square, centred vertically, instead of filling the bounds as in the base
    // class. In a frame of 40 by 25 the side is 25 - 11 = 14 and y is 5.5; x is 0 facing right and
    // 40 - 14 = 26 facing left. A large button gets a side of 11 and y of 7.
    const double side = static_cast<float>(frame.height() - (m_isLargeButton ? 14 : 11));
    const double x = m_isFacingLeft ? frame.width() - side : 0;
    m_iconLayer->setIconFrame(QRectF(x, (frame.height() - side) / 2, side, side));
}

void QXRightArrowButton::initCustomControl()
{
    QXArrowButtonView::initCustomControl();
    setIsFacingLeft(false);
}

QString QXRightArrowButton::qxDescription() const
{
    return QStringLiteral("%1").arg(QStringLiteral("Next Week/Month"));
}

void QXLeftArrowButton::initCustomControl()
{
    QXArrowButtonView::initCustomControl();
    setIsFacingLeft(true);
}

QString QXLeftArrowButton::qxDescription() const
{
    return QStringLiteral("%1").arg(QStringLiteral("Previous Week/Month"));
}

void QXRightArrowButtonLarge::initCustomControl()
{
    QXRightArrowButton::initCustomControl();
    setIsLargeButton(true);
}

void QXLeftArrowButtonLarge::initCustomControl()
{
    QXLeftArrowButton::initCustomControl();
    setIsLargeButton(true);
}

void QXBackButton::initCustomControl()
{
    QXArrowButtonView::initCustomControl();
    // The reading direction is sampled only here, so a later change needs another
    // setIsFacingLeft() call.
    setIsFacingLeft(!isInterfaceRightToLeft());
}

void QXBackButton::resizeSublayers()
{
    if (!m_iconLayer || !shapeLayer())
        return;
    const QRectF frame = this->frame();
    shapeLayer()->setFrame(QRectF(QPointF(0, 0), bounds().toAlignedRect().size()));
    const double side = static_cast<float>(frame.height() - 11);
    // The edges are swapped compared with QXArrowButtonView: facing left puts the icon at x 0, and
    // facing right in a frame of 60 by 25 puts it at 60 - 14 = 46.
    const double x = m_isFacingLeft ? 0 : frame.width() - side;
    m_iconLayer->setIconFrame(QRectF(x, (frame.height() - side) / 2, side, side));
}

QString QXBackButton::accessibilityLabel() const
{
    const QString back = QStringLiteral("Back");
    // Without a title only "Back" is spoken; a title of "Inbox" gives "Inbox, Back".
    if (title().isEmpty())
        return back;
    return QStringLiteral("%1, %2").arg(title(), back);
}

// More-options button.

QXGearPrefButton::QXGearPrefButton(QWidget* parent)
    : QXButtonWithShape(parent)
{
}

QXGearPrefButton::~QXGearPrefButton() = default;

platform::ShapeLayer* QXGearPrefButton::makeLayer()
{
    return new QXGearPrefButtonLayer;
}

void QXGearPrefButton::awakeFromNib()
{
    QXButtonWithShape::awakeFromNib();
    // The window's activation events stand for the window-key notices of the button's window.
    m_observing = true;
    // Activation events are ignored until m_observing is set, so the starting state has to be read
    // from the window.
    m_isKey = window() && window()->isActiveWindow();
    updateButtonLookAsPerWindowState();
}

bool QXGearPrefButton::event(QEvent* event)
{
    // The event is only watched, not consumed: it still goes on to the base class.
    if (m_observing && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
        windowKeyDidChange(event->type() == QEvent::WindowActivate);
    return QXButtonWithShape::event(event);
}

void QXGearPrefButton::windowKeyDidChange(bool isKey)
{
    m_isKey = isKey;
    updateButtonLookAsPerWindowState();
}

void QXGearPrefButton::updateButtonLookAsPerWindowState()
{
    // Pressing dims the button in both cases, from 0.7 to 0.4 in the active window and from 0.4 to
    // 0.2 elsewhere.
    if (m_isKey)
        qxSetAlphaValue(isHighlighted() ? 0.4 : 0.7);
    else
        qxSetAlphaValue(isHighlighted() ? 0.2 : 0.4);
}

void QXGearPrefButton::layout()
{
    // Calls QXButton directly, bypassing QXButtonWithShape::layout() with its 0.7 or 1.0 opacity.
    // The resize comes before qxlayout(), so the gear path is updated when the layer already has
    // its new frame.
    QXButton::layout();
    resizeSublayers();
    qxlayout();
}

void QXGearPrefButton::qxlayout()
{
    // The cast gives null before the layer is built, and then only the opacity is refreshed.
    if (auto* gear = qobject_cast<QXGearPrefButtonLayer*>(shapeLayer()))
        gear->updateShapePath();
    updateButtonLookAsPerWindowState();
}

QString QXGearPrefButton::qxDescription() const
{
    return QXMessagesObject::QXLocalizeString(QStringLiteral("More options menu"));
}

bool QXGearPrefButton::isAccessibilityElement() const
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    // Compared afresh at each query, so the answer follows a change of mode; without a menu model
    // the button is not an element.
    return menus && static_cast<qint64>(menus->appCLMode()) == tag();
}
