/*
 * Wraps a QLineEdit in a view that draws its own well, focus border and colours. The editor does
 * the typing, while the view passes it focus and font and gives it a palette that suits the window
 * colour. Focus entering the editor switches the border on; the end of editing is posted as a
 * notice, which the field itself observes to switch it off. Construction binds the field to the
 * window colour, and destruction has to undo both that binding and the observation.
 */
#include "app/interfacekit/text/QXTextField.h"

#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/views/QXWindowColorBinding.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Layer.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

// The editor is a child of the field, so Qt deletes it; the QPointer does not own it. It must
// exist before initControl runs, which configures it.
QXTextField::QXTextField(QWidget* parent)
    : platform::View(parent)
    , m_editor(new QLineEdit(this))
{
    initControl();
}

QXTextField::~QXTextField()
{
    // The observer's callback captures this, so it must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_bound)
        qxUnbindWindowColor(this);
}

// Run once, by the constructor: another run would connect editingFinished again and post the end
// notice twice.
void QXTextField::initControl()
{
    extraInit();
    m_bound = true;
    setWindowColor(qxBindWindowColor(this));
}

void QXTextField::extraInit()
{
    m_editor->setPlaceholderText(QString());
    m_editor->setFrame(false);
    m_editor->installEventFilter(this);
    // Focus and accessibility reach the editor through the field.
    setFocusProxy(m_editor);
    setFocusPolicy(m_editor->focusPolicy());
    setWantsLayer(true);
    connect(m_editor, &QLineEdit::editingFinished, this, [this] {
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(textDidEndEditingNotice), this);
    });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(textDidEndEditingNotice), [this](const platform::Notification& notice) {
            // Every field posts under the same name. Without this comparison, ending the edit in
            // one field would remove the border of another.
            if (notice.object == this)
                isFocusedRingDisplayed(false);
        });
}

// Refreshes even for an equal value, because the colours are read from QXColor and not from this
// number. The signal is kept for real changes.
void QXTextField::setWindowColor(qint64 windowColor)
{
    const bool changed = windowColor != m_windowColor;
    m_windowColor = windowColor;
    qxUINeedRefresh();
    if (changed)
        emit windowColorChanged(windowColor);
}

void QXTextField::qxUINeedRefresh()
{
    m_isAppearanceDark = QXColor::isBackgroundDark();
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Text, m_isAppearanceDark ? Qt::white : Qt::black);
    // Lets the well painted by drawRect show through the editor.
    palette.setColor(QPalette::Base, Qt::transparent);
    // The empty field's hint and the selection read on the window colour as well.
    palette.setColor(QPalette::PlaceholderText,
        QXColorContrast::readableOn(
            QXColor::qxSecondaryLabelColor(), QXColor::backgroundColorColoredNoTransparency()));
    // Must follow the general Text colour above, which sets all groups and would overwrite the
    // disabled one.
    palette.setColor(QPalette::Disabled, QPalette::Text,
        QXColorContrast::readableOn(
            QXColor::qxTertiaryLabelColor(), QXColor::backgroundColorColoredNoTransparency(), 3.0));
    m_editor->setPalette(palette);
    setNeedsDisplay();
}

// The added 4 units cover the margins set in resizeEvent: an editor hint of 100 by 20 gives 104 by
// 24, which leaves the editor 100 by 22.
QSize QXTextField::sizeHint() const
{
    const QSize editor = m_editor->sizeHint();
    return QSize(editor.width() + 4, editor.height() + 4);
}

QSize QXTextField::minimumSizeHint() const
{
    const QSize editor = m_editor->minimumSizeHint();
    return QSize(editor.width() + 4, editor.height() + 4);
}

void QXTextField::drawRect(QPainter& painter, const QRectF&)
{
    // The field's well: a rounded shade of the window colour with a frame that stands out on it,
    // so the field shows where to type.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QXColorContrast::controlOutline(), 1));
    painter.setBrush(QXColor::darkerBackgroundOverlay());
    painter.drawRoundedRect(bounds().adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void QXTextField::changeEvent(QEvent* event)
{
    platform::View::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_editor->setFont(font());
        // The size hints derive from the editor's font, so the layout has to ask for them again.
        updateGeometry();
    }
}

// Does not move the focus itself; it brings the look up to date when eventFilter sees the editor
// gain focus.
bool QXTextField::becomeFirstResponder()
{
    qxUINeedRefresh();
    isFocusedRingDisplayed(true);
    return true;
}

void QXTextField::isFocusedRingDisplayed(bool displayed)
{
    if (displayed) {
        layer()->setBorderWidth(1.0);
        layer()->setBorderColor(QXColor::tintColor());
    } else {
        layer()->setBorderWidth(0);
        layer()->setBorderColor(Qt::transparent);
    }
    layer()->setCornerRadius(4.0);
}

bool QXTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::FocusIn)
        becomeFirstResponder();
    // The focus event is just observed here; the base class decides whether it goes on to the
    // editor.
    return platform::View::eventFilter(watched, event);
}

void QXTextField::resizeEvent(QResizeEvent* event)
{
    platform::View::resizeEvent(event);
    m_editor->setGeometry(rect().adjusted(2, 1, -2, -1));
}
