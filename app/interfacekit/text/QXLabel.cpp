/*
 * Shows a text in the interface font of its style and restyles it whenever the dynamic-font notice
 * arrives. The label keeps a plain text and an optional attributed one; drawing and measuring
 * prefer the latter and otherwise build one from the widget's font. Every font refresh ends in the
 * virtual qxUINeedRefresh, where the colour-bound label recolours its text. Restyling starts only
 * once initControl has run.
 */
#include "app/interfacekit/text/QXLabel.h"

#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXViewTextDrawing.h"
#include "app/interfacekit/views/QXWindowColorBinding.h"
#include "platform/core/NotificationCenter.h"

#include <QPainter>
#include <QtMath>

QXLabel::QXLabel(QWidget* parent)
    : platform::View(parent)
{
}

QXLabel::~QXLabel()
{
    // The registered callback captures this label, so it must not outlive it.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QXLabel::awakeFromNib()
{
    qxLocalization();
    initControl();
}

void QXLabel::qxLocalization()
{
    if (!m_text.isEmpty())
        m_text = QXMessagesObject::QXLocalizeString(m_text);
}

void QXLabel::initControl()
{
    // The style is estimated from the font the label has now, at each call; the observer is added
    // only by the first.
    m_originalNibFontStyle = QXFontManager::sharedInstance().estimatedStyleForFont(font());
    if (!m_isInitComplete) {
        platform::NotificationCenter::defaultCenter().addObserver(this,
            QString::fromLatin1(ZVNotices::needRefreshDueToDynamicFont),
            [this](const platform::Notification&) { qxUINeedRefreshDueToDynamicFont(); });
    }
    // Must be set before the refresh below, which skips the restyling while it is false.
    m_isInitComplete = true;
    qxUINeedRefreshDueToDynamicFont();
}

void QXLabel::qxUINeedRefreshDueToDynamicFont()
{
    if (m_isInitComplete) {
        // Restyles from the style recorded at set-up rather than from the current font, so
        // repeated size changes do not build on each other.
        m_attributed = QXTextAttribute::modifyAttributeForTextStyleFromAttributeWithText(
            m_originalNibFontStyle, m_attributed, m_text);
        const std::optional<QFont> font = QXTextAttribute::interfaceFont(m_originalNibFontStyle);
        m_estimatedMinimumHeight = QXTextAttribute::estimatedHeightForFont(font.value_or(QFont()));
        invalidateIntrinsicContentSize();
        updateGeometry();
        setNeedsDisplay();
    }
    qxUINeedRefresh();
}

void QXLabel::setStringValue(const QString& text)
{
    m_text = text;
    // A new plain text drops the runs of the former one; the restyle gives it the role's font.
    m_attributed.reset();
    updateAccessibility();
    invalidateIntrinsicContentSize();
    updateGeometry();
    setNeedsDisplay();
    qxUINeedRefreshDueToDynamicFont();
}

// Does not call qxUINeedRefresh: the colour-bound label sets its recoloured text through here from
// that method, and the two would call each other without end.
void QXLabel::setAttributedStringValue(const std::optional<QXAttributedString>& text)
{
    m_attributed = text;
    m_text = text ? text->string() : QString();
    updateAccessibility();
    invalidateIntrinsicContentSize();
    updateGeometry();
    setNeedsDisplay();
}

void QXLabel::setEnabled(bool enabled)
{
    m_enabled = enabled;
    QWidget::setEnabled(enabled);
    setAlphaValue(enabled ? 1.0 : 0.75);
    updateAccessibility();
}

void QXLabel::setIsHiddenFromAccessibility(bool hidden)
{
    m_isHiddenFromAccessibility = hidden;
    updateAccessibility();
}

QString QXLabel::accessibilityLabel() const
{
    if (m_isHiddenFromAccessibility)
        return QString(QLatin1String(""));
    if (m_enabled)
        return m_text;
    return QStringLiteral("%1, %2").arg(
        m_text, QXMessagesObject::QXLocalizeString(QString::fromLatin1(dimmedKey)));
}

void QXLabel::updateAccessibility()
{
    setAccessibleName(accessibilityLabel());
}

QXAttributedString QXLabel::plainString() const
{
    QXTextAttributes attributes;
    attributes.font = font();
    return QXAttributedString(m_text, attributes);
}

QSizeF QXLabel::intrinsicContentSize() const
{
    const QXAttributedString shown = m_attributed.value_or(plainString());
    return shown.boundingSize();
}

QSize QXLabel::sizeHint() const
{
    if (m_text.isEmpty())
        return QSize(0, 0);
    // Rounds up and adds a pixel of width, so 40.2 by 15.5 becomes 42 by 16.
    const QSizeF size = intrinsicContentSize();
    return QSize(qCeil(size.width()) + 1, qCeil(size.height()));
}

void QXLabel::drawRect(QPainter& painter, const QRectF&)
{
    if (m_text.isEmpty())
        return;
    QXAttributedString shown = m_attributed.value_or(plainString());
    // The default colour goes into a copy at each paint, so it is looked up afresh and never
    // stored in the label's own text.
    if (!shown.firstRunAttributes().foregroundColor)
        shown.setForegroundColor(QXColor::qxLabelColor());
    QXViewTextDrawing::drawInBox(painter, shown, bounds());
}

QXBCLabel::QXBCLabel(QWidget* parent)
    : QXLabel(parent)
{
}

QXBCLabel::~QXBCLabel()
{
    if (m_bound)
        qxUnbindWindowColor(this);
}

void QXBCLabel::initControl()
{
    QXLabel::initControl();
    // initControl may run again, but the binding is made once, matching the single unbinding in
    // the destructor.
    if (!m_bound) {
        m_bound = true;
        setWindowColor(qxBindWindowColor(this));
    }
}

void QXBCLabel::setWindowColor(qint64 windowColor)
{
    const bool changed = windowColor != m_windowColor;
    m_windowColor = windowColor;
    // Recolours even when the value is the same, since the first bound colour may equal the
    // initial 0; the signal is sent only for a real change.
    qxUINeedRefresh();
    if (changed)
        emit windowColorChanged(windowColor);
}

void QXBCLabel::qxUINeedRefresh()
{
    const std::optional<QXAttributedString> recoloured
        = QXTextAttribute::modifyAttributeForTextColorFromAttributeWithText(
            QXColor::qxQuaternaryLabelColor(), attributedStringValue(), stringValue());
    if (recoloured)
        setAttributedStringValue(recoloured);
}

void QXLabelTitle::qxLocalization()
{
    // Stores the text without restyling, because awakeFromNib calls initControl next and that does
    // the styling.
    if (!stringValue().isEmpty())
        setPlainText(QXMessagesObject::QXLocalizeTitledString(stringValue()));
}

void QXBCLabelTitle::qxLocalization()
{
    if (!stringValue().isEmpty())
        setPlainText(QXMessagesObject::QXLocalizeTitledString(stringValue()));
}
