/*
 * Draws and edits a format made of tokens and literal text, and supplies the palette tokens that
 * are dragged or pressed into it. A token fills one editor position and a literal one per
 * character; caret and selection count in these positions. A drop view lies over the field, turns
 * drops into addToken or moveToken and forwards mouse events to the field. A palette token pressed
 * from the keyboard posts a notice instead, which a field being edited answers. Edits end in
 * controlTextDidChange, where the saving delegate is called. Drops and notices need awakeFromNib
 * to have run.
 */
#include "app/interfacekit/tokens/QXTokenTextField.h"

#include "app/core/tokens/ZVTokenIdentifiersObject.h"
#include "app/interfacekit/buttons/QXAccessibleControls.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/images/QXImage.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/core/NotificationCenter.h"

#include <QAccessible>
#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

const QString plainTextMimeType = QStringLiteral("text/plain");
const QString identifierKey = QStringLiteral("identifier");
constexpr double textInset = 4.0;
constexpr double tokenPadding = 2.0;
// These two are shared by the whole process: once one is set, its kind of drag goes to the runner
// and skips QDrag::exec until an empty function is set.
std::function<void(QDrag*)> paletteDragRunner;
std::function<void(QDrag*)> fieldDragRunner;

bool isToken(const QXTokenFieldObject& object)
{
    return std::holds_alternative<std::shared_ptr<QXTokenDragObject>>(object);
}
// Call isToken first, as std::get throws std::bad_variant_access on a literal. Copied object lists
// share the drag object through the shared_ptr, so a change to it would show in every copy.
const QXTokenDragObject& tokenOf(const QXTokenFieldObject& object)
{
    return *std::get<std::shared_ptr<QXTokenDragObject>>(object);
}
QXTokenFieldObject makeToken(const QString& name, const QString& identifier)
{
    return std::make_shared<QXTokenDragObject>(name, identifier);
}

} // namespace

// Drag object.

QByteArray QXTokenDragObject::archive() const
{
    // Only the name is written, so an object read back by unarchive does not get its identifier
    // from the data.
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << m_name;
    return data;
}

QXTokenDragObject QXTokenDragObject::unarchive(const QByteArray& data)
{
    QDataStream stream(data);
    QString name;
    stream >> name;
    QXTokenDragObject object;
    // Truncated or empty data sets an error status, and the caller then gets a default-constructed
    // object.
    if (stream.status() == QDataStream::Ok)
        object.setName(name);
    return object;
}

// Pasteboard item of a palette drag.

QXTokenMimeData::QXTokenMimeData(const QString& identifier)
    : m_identifier(identifier)
{
}

QStringList QXTokenMimeData::formats() const
{
    return { QString::fromLatin1(tokenMimeType), plainTextMimeType };
}

bool QXTokenMimeData::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant QXTokenMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    // The token type only marks the drag; its provider supplies nothing.
    if (mimeType == plainTextMimeType)
        return m_identifier.toUtf8();
    return QVariant();
}

bool QXTokenMimeData::isPaletteDrag(const QMimeData* data)
{
    // Looks at the format list and not at the data, which is empty for the token type.
    return data && data->formats().contains(QString::fromLatin1(tokenMimeType));
}

// Drop view.

QXTokenTextFieldDropView::QXTokenTextFieldDropView(const QRectF& frame, QWidget* parent)
    : QXViewLight(frame, parent)
{
    setAcceptDrops(true);
}

Qt::DropAction QXTokenTextFieldDropView::operationFor(const QMimeData* data) const
{
    // A palette token stays in the palette, so its drag copies; whatever else is dragged counts as
    // the move of a token already in the field.
    return QXTokenMimeData::isPaletteDrag(data) ? Qt::CopyAction : Qt::MoveAction;
}

Qt::DropAction QXTokenTextFieldDropView::draggingEntered(const QMimeData* data, const QPointF& point)
{
    if (!m_isEnabled || !m_delegate)
        return Qt::IgnoreAction;
    m_delegate->setFocusRingShown(false);
    m_delegate->makeFirstResponder();
    // The selection is emptied because addToken replaces selected text: without this, a drop could
    // delete what was selected before the drag.
    m_delegate->setEditorSelection({ 0, 0 });
    updateCaretPosition(point);
    return operationFor(data);
}

Qt::DropAction QXTokenTextFieldDropView::draggingUpdated(const QMimeData* data, const QPointF& point)
{
    if (!m_isEnabled || !m_delegate)
        return Qt::IgnoreAction;
    updateCaretPosition(point);
    return operationFor(data);
}

void QXTokenTextFieldDropView::draggingExited()
{
    if (m_isEnabled && m_delegate)
        m_delegate->setFocusRingShown(true);
}

void QXTokenTextFieldDropView::draggingEnded()
{
    draggingExited();
}

bool QXTokenTextFieldDropView::performDragOperation(const QMimeData* data)
{
    if (!m_isEnabled || !data)
        return false;
    // Other kinds of data are let through while they hover; the filter is here, at the drop.
    return QXTokenMimeData::isPaletteDrag(data) || data->hasFormat(plainTextMimeType);
}

void QXTokenTextFieldDropView::concludeDragOperation(const QMimeData* data)
{
    if (!m_isEnabled || !m_delegate || !data)
        return;
    // No leave event follows a drop, so the ring hidden by draggingEntered is restored here, or by
    // draggingEnded when the drop is refused.
    m_delegate->setFocusRingShown(true);
    // For a palette drag the text is an identifier, for a drag out of the field a padded token
    // name. The two are not interchangeable, as addToken checks keys and moveToken compares names.
    // Text from elsewhere that names no token in the field changes nothing.
    const QString text = QString::fromUtf8(data->data(plainTextMimeType));
    if (QXTokenMimeData::isPaletteDrag(data))
        m_delegate->addToken(text);
    else
        m_delegate->moveToken(text);
}

void QXTokenTextFieldDropView::updateCaretPosition(const QPointF& point)
{
    if (!m_isEnabled || !m_delegate)
        return;
    // The pointer's x in the field: the drop view covers the field edge to edge.
    const double localX = point.x() + frame().x() - m_delegate->frame().x();
    // The loop ends on the last boundary left of the pointer: with boundaries at 4, 12 and 20, a
    // pointer at 19 gives 1. Clicks differ, since editorPositionAtX takes the nearest boundary and
    // would give 2 there.
    int caret = 0;
    for (int g = 0; g <= m_delegate->editorLength(); ++g) {
        if (m_delegate->xForEditorPosition(g) < localX)
            caret = g;
    }
    m_delegate->setEditorSelection({ caret, 0 });
}

void QXTokenTextFieldDropView::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction action = draggingEntered(event->mimeData(), event->position());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void QXTokenTextFieldDropView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = draggingUpdated(event->mimeData(), event->position());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void QXTokenTextFieldDropView::dragLeaveEvent(QDragLeaveEvent*)
{
    draggingExited();
}

void QXTokenTextFieldDropView::dropEvent(QDropEvent* event)
{
    if (!performDragOperation(event->mimeData())) {
        event->ignore();
        draggingEnded();
        return;
    }
    event->setDropAction(operationFor(event->mimeData()));
    event->accept();
    concludeDragOperation(event->mimeData());
}

// The drop view covers the field and receives its mouse events, so they are rebuilt in the field's
// coordinates and sent on. sendEvent delivers before it returns, which lets the copy live on the
// stack.
void QXTokenTextFieldDropView::forward(QMouseEvent* event)
{
    if (!m_delegate)
        return;
    const QPointF local = m_delegate->mapFromGlobal(event->globalPosition());
    QMouseEvent copy(
        event->type(), local, event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    QApplication::sendEvent(m_delegate, &copy);
}

void QXTokenTextFieldDropView::mousePressEvent(QMouseEvent* event)
{
    forward(event);
}
void QXTokenTextFieldDropView::mouseMoveEvent(QMouseEvent* event)
{
    forward(event);
}
void QXTokenTextFieldDropView::mouseReleaseEvent(QMouseEvent* event)
{
    forward(event);
}

// Palette token.

QXTokenField::QXTokenField(const QString& identifier, QWidget* parent)
    : QXViewLight(parent)
    , m_identifier(identifier)
{
    qxInstallAccessibleControls();
    setProperty("qxAccessibleRole", static_cast<int>(QAccessible::Button));
    setFocusPolicy(Qt::StrongFocus);
}

// Has to run after construction for the token to get its name and label. A null display name
// leaves the string value as it was.
void QXTokenField::initControl()
{
    const QString name = ZVTokenIdentifiersObject::displaynameForIdentifier(m_identifier);
    if (!name.isNull())
        setStringValue(name);
    // The platform's disable-enable pair ends any editing it may have begun.
    QWidget::setEnabled(false);
    QWidget::setEnabled(true);
    // Comes after setStringValue because accessibilityLabel falls back to the string value when
    // the dictionary has no label.
    setAccessibleName(accessibilityLabel());
}

QString QXTokenField::accessibilityLabel() const
{
    const QString label
        = ZVTokenIdentifiersObject::validLabelTokenDictionary().value(m_identifier).toString();
    return label.isEmpty() ? m_stringValue : label;
}

void QXTokenField::setStringValue(const QString& text)
{
    m_stringValue = text;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

QSizeF QXTokenField::intrinsicContentSize() const
{
    const QFontMetricsF metrics(QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0));
    // Rounded up so that the text is not cut: a text 40.3 wide asks for ceil(56.3) = 57.
    return QSizeF(std::ceil(metrics.horizontalAdvance(m_stringValue) + 16), std::ceil(metrics.height() + 6));
}

QSize QXTokenField::sizeHint() const
{
    const QSizeF size = intrinsicContentSize();
    return QSize(static_cast<int>(size.width()), static_cast<int>(size.height()));
}

void QXTokenField::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 leaves room for the focus stroke, which is 1.5 wide and so reaches 0.75
    // beyond the path.
    const QRectF rect = bounds().adjusted(1, 1, -1, -1);
    QPainterPath pill;
    pill.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    QColor fill = QXColor::tintColor();
    fill.setAlphaF(0.25);
    painter.fillPath(pill, fill);
    if (hasFocus())
        painter.strokePath(pill, QPen(QXColor::tintColor(), 1.5));
    painter.setFont(QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0));
    // Tokens are the desktop's rounded tokens: drawn in the colours of the window they sit in.
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect, Qt::AlignCenter, m_stringValue);
}

void QXTokenField::setDragRunnerForTesting(std::function<void(QDrag*)> runner)
{
    paletteDragRunner = std::move(runner);
}

QDrag* QXTokenField::makeDrag(const QPointF& point)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(new QXTokenMimeData(m_identifier));
    const QImage image = QXImage::imageFromToken(this);
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        // The image is centred under the pointer.
        const QSizeF size = image.deviceIndependentSize();
        drag->setHotSpot(QPoint(qRound(size.width() / 2), qRound(size.height() / 2)));
    }
    Q_UNUSED(point);
    return drag;
}

void QXTokenField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QDrag* drag = makeDrag(event->position());
    if (paletteDragRunner) {
        paletteDragRunner(drag);
        // exec leaves the disposal of the drag to Qt; without exec it has to be released here.
        drag->deleteLater();
        return;
    }
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void QXTokenField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accessibilityPerformPress();
        event->accept();
        return;
    }
    QXViewLight::keyPressEvent(event);
}

bool QXTokenField::accessibilityPerformPress()
{
    // The notice names no field: all observing fields receive it, and accessibilityAddToken lets
    // it through only where editing is on, which focusOutEvent preserves when the focus goes to a
    // palette token.
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(accessibilityAddTokenNotice), this, { { identifierKey, m_identifier } });
    return true;
}

// Format field.

QXTokenTextField::QXTokenTextField(QWidget* parent)
    : QXViewLight(parent)
{
    qxInstallAccessibleControls();
    setProperty("qxAccessibleRole", static_cast<int>(QAccessible::EditableText));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    m_font = QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0);
}

QXTokenTextField::~QXTokenTextField()
{
    // The drop view is a child of the superview and the observer captures this, so both could
    // outlive the field if they were not removed here.
    removeDropView();
}

void QXTokenTextField::awakeFromNib()
{
    // The drop view has to exist before setEnabled, which passes the state on to it.
    addDropView();
    setEnabled(true);
}

void QXTokenTextField::viewDidMoveToSuperview()
{
    QXViewLight::viewDidMoveToSuperview();
    // The drop view lies above the field in the same superview.
    if (m_dropView && superview() && m_dropView->superview() != superview()) {
        superview()->addSubview(m_dropView);
        syncDropView();
    }
}

void QXTokenTextField::syncDropView()
{
    if (!m_dropView || m_dropView->parentWidget() != parentWidget())
        return;
    m_dropView->setGeometry(geometry());
    // Visibility is copied at this moment only, so showEvent and hideEvent have to call this
    // again.
    m_dropView->setVisible(isVisible());
    m_dropView->raise();
}

void QXTokenTextField::moveEvent(QMoveEvent* event)
{
    QXViewLight::moveEvent(event);
    syncDropView();
}

void QXTokenTextField::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    syncDropView();
}

void QXTokenTextField::showEvent(QShowEvent* event)
{
    QXViewLight::showEvent(event);
    syncDropView();
}

void QXTokenTextField::hideEvent(QHideEvent* event)
{
    QXViewLight::hideEvent(event);
    syncDropView();
}

void QXTokenTextField::addDropView()
{
    if (m_dropView)
        return;
    m_dropView = new QXTokenTextFieldDropView(frame());
    m_dropView->setDelegate(this);
    // Pinned to the field's edges: it follows every move and resize of the field, whether
    // constraints or a Qt layout place the field.
    if (superview()) {
        superview()->addSubview(m_dropView);
        syncDropView();
    }
    m_dropView->setIsEnabled(isEnabled());
    // The flag keeps one observer per field even if addDropView runs again after the drop view has
    // gone.
    if (!m_observing) {
        m_observing = true;
        platform::NotificationCenter::defaultCenter().addObserver(this,
            QString::fromLatin1(QXTokenField::accessibilityAddTokenNotice),
            [this](const platform::Notification& notice) {
                accessibilityAddToken(notice.userInfo.value(identifierKey).toString());
            });
    }
}

void QXTokenTextField::removeDropView()
{
    if (m_observing) {
        m_observing = false;
        platform::NotificationCenter::defaultCenter().removeObserver(this);
    }
    if (m_dropView) {
        // With the delegate cleared first, events that still reach the view during its removal do
        // nothing to the field.
        m_dropView->setDelegate(nullptr);
        if (m_dropView->superview())
            m_dropView->removeFromSuperview();
        delete m_dropView.data();
    }
}

// QWidget::setEnabled is not virtual, so a call through a QWidget pointer does not reach the drop
// view.
void QXTokenTextField::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    if (m_dropView)
        m_dropView->setIsEnabled(enabled);
    setNeedsDisplay();
}

// A token's name is its display name with a space on both sides: "City" becomes " City ". Null
// stays null while an empty text becomes two spaces, so callers can take an empty result to mean
// that the identifier has no display name.
QString QXTokenTextField::addExtraTokenStringFor(const QString& text)
{
    if (text.isNull())
        return QString();
    return QStringLiteral(" %1 ").arg(text);
}

// Loads tokens without calling controlTextDidChange, so the saving delegate is not asked to store
// what was just read. Duplicates are kept; addToken is what refuses them.
void QXTokenTextField::setTokens(const QVariantList& tokens)
{
    m_tokens = tokens;
    updateFieldWithTokenArray(tokens);
}

void QXTokenTextField::updateFieldWithTokenArray(const QVariantList& tokens)
{
    QList<Object> objects;
    for (const QVariant& element : tokens) {
        const QString text = element.toString();
        const QString padded
            = addExtraTokenStringFor(ZVTokenIdentifiersObject::displaynameForIdentifier(text));
        if (!padded.isEmpty())
            objects << makeToken(padded, text);
        else
            objects << text; // not a token: shown and kept as literal text
    }
    setObjects(objects);
}

QVariantList QXTokenTextField::tokenstosave() const
{
    QVariantList stored;
    for (const Object& object : m_objects)
        stored << (isToken(object) ? tokenOf(object).identifier() : std::get<QString>(object));
    return stored;
}

void QXTokenTextField::setObjects(const QList<Object>& objects)
{
    m_objects = objects;
    const int length = editorLength();
    // The start is clamped before the length, which depends on it: a selection of (5, 3) in a new
    // length of 6 becomes (5, 1). Saving is left to the caller.
    m_selection.first = std::min(m_selection.first, length);
    m_selection.second = std::min(m_selection.second, length - m_selection.first);
    m_anchor = std::min(m_anchor, length);
    updateAccessibleText();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

QString QXTokenTextField::stringValue() const
{
    QString text;
    for (const Object& object : m_objects)
        text += displayStringForRepresentedObject(object);
    return text;
}

void QXTokenTextField::setStringValue(const QString& text)
{
    // No character ends a token, so a text set as a whole is one literal.
    setObjects(text.isEmpty() ? QList<Object>() : QList<Object> { text });
}

// A token counts as one position whatever the length of its name: the literal "at", a token and
// the literal "x" give 2 + 1 + 1 = 4.
int QXTokenTextField::editorLength() const
{
    int length = 0;
    for (const Object& object : m_objects)
        length += isToken(object) ? 1 : std::get<QString>(object).size();
    return length;
}

void QXTokenTextField::setEditorSelection(std::pair<int, int> selection)
{
    const int length = editorLength();
    const int start = std::clamp(selection.first, 0, length);
    m_selection = { start, std::clamp(selection.second, 0, length - start) };
    // The anchor moves to the start here; keyPressEvent therefore sets m_selection directly when
    // it extends a selection.
    m_anchor = start;
    setNeedsDisplay();
}

bool QXTokenTextField::isBeingEdited() const
{
    return m_editing;
}

void QXTokenTextField::makeFirstResponder()
{
    m_editing = true;
    setFocus(Qt::OtherFocusReason);
}

void QXTokenTextField::setFocusRingShown(bool shown)
{
    m_focusRing = shown;
    setNeedsDisplay();
}

QString QXTokenTextField::displayStringForRepresentedObject(const Object& object) const
{
    return isToken(object) ? tokenOf(object).name() : std::get<QString>(object);
}

QList<QXTokenTextField::Object> QXTokenTextField::shouldAddObjectsAtIndex(
    const QList<Object>& objects, int) const
{
    QList<Object> result = objects;
    for (Object& object : result) {
        if (displayStringForRepresentedObject(object).isEmpty()) {
            object
                = makeToken(QString(""), ZVTokenIdentifiersObject::keyIdentifierForDisplayname(QString("")));
            break;
        }
    }
    return result;
}

bool QXTokenTextField::isTokenAlreadyPresent(const QString& identifier) const
{
    const QString padded
        = addExtraTokenStringFor(ZVTokenIdentifiersObject::displaynameForIdentifier(identifier));
    return std::any_of(m_objects.begin(), m_objects.end(),
        [&](const Object& object) { return isToken(object) && tokenOf(object).name() == padded; });
}

// Refuses keys that isKeyValidated rejects and a second copy of a token. If text is selected, the
// token replaces it.
void QXTokenTextField::addToken(const QString& identifier)
{
    if (!ZVTokenIdentifiersObject::isKeyValidated(identifier) || isTokenAlreadyPresent(identifier))
        return;
    addTokenAtPositionAtCaretPosition(
        ZVTokenIdentifiersObject::displaynameForIdentifier(identifier), m_selection.first);
}

void QXTokenTextField::addTokenAtPositionAtCaretPosition(const QString& displayName, int caret)
{
    const QString padded = addExtraTokenStringFor(displayName);
    // This call comes before stringValue() because it may delete the selected text. Inserting goes
    // by way of the plain string: with "at" before the token " City " and the caret at 2, " Time "
    // gives "at Time  City ", which is parsed back into a literal and two tokens. The caret then
    // goes to 3, behind the new token.
    const std::pair<int, int> range = adjustObjectRangeToStringRange(m_selection);
    const QString text = stringValue();
    const QString newText = text.left(range.first) + padded + text.mid(range.first);
    updateFieldTokensForString(newText);
    rePositionCaretAtPos(caret + 1);
}

// Maps editor positions to offsets in stringValue(), where a token takes the length of its name.
// With "at" and the token " City ", position 3 maps to 2 + 6 = 8. A non-empty range is also
// deleted, which flattens all objects to one literal, so the caller has to parse the string again
// to get the tokens back.
std::pair<int, int> QXTokenTextField::adjustObjectRangeToStringRange(std::pair<int, int> editorRange)
{
    const auto map = [this](int target) {
        int editor = 0;
        int text = 0;
        for (const Object& object : m_objects) {
            if (editor == target)
                return text;
            if (isToken(object)) {
                editor += 1;
                text += tokenOf(object).name().size();
            } else {
                const int k = std::get<QString>(object).size();
                if (editor + k >= target)
                    return text + (target - editor);
                editor += k;
                text += k;
            }
        }
        return text;
    };
    const int start = map(editorRange.first);
    const int end = map(editorRange.first + editorRange.second);
    if (end != start) {
        QString text = stringValue();
        text.remove(start, end - start);
        setStringValue(text);
    }
    return { start, 0 };
}

// Rebuilds the objects from the plain string by searching it for the padded name of each valid key
// and cutting it at the matches: "at City " has " City " at 2 with length 6, which gives the
// literal "at" and one token. Literal text that equals a padded name turns into a token as well.
void QXTokenTextField::updateFieldTokensForString(const QString& s)
{
    struct Record {
        QString identifier;
        qsizetype start;
        qsizetype length;
    };
    QList<Record> records;
    for (const QString& identifier : ZVTokenIdentifiersObject::validKeys()) {
        const QString padded
            = addExtraTokenStringFor(ZVTokenIdentifiersObject::displaynameForIdentifier(identifier));
        // An empty pattern matches with length 0, so from would not advance and the loop below
        // would not end.
        if (padded.isEmpty())
            continue;
        qsizetype from = 0;
        while (true) {
            const qsizetype at = s.indexOf(padded, from);
            if (at < 0)
                break;
            records << Record { identifier, at, padded.size() };
            from = at + padded.size();
        }
    }
    // Matches were collected key by key; the cutting below needs them in the order of the text.
    std::stable_sort(
        records.begin(), records.end(), [](const Record& a, const Record& b) { return a.start < b.start; });
    QList<Object> objects;
    qsizetype pos = 0;
    for (const Record& record : records) {
        if (pos < record.start)
            objects << s.mid(pos, record.start - pos);
        objects << makeToken(s.mid(record.start, record.length), record.identifier);
        pos = record.start + record.length;
    }
    if (pos < s.size())
        objects << s.mid(pos);
    setObjects(objects);
    controlTextDidChange();
}

void QXTokenTextField::rePositionCaretAtPos(int position)
{
    // A position past the end is ignored, not clamped.
    if (position <= editorLength())
        setEditorSelection({ position, 0 });
}

void QXTokenTextField::moveToken(const QString& text)
{
    for (qsizetype i = 0; i < m_objects.size(); ++i) {
        if (isToken(m_objects[i]) && tokenOf(m_objects[i]).name() == text) {
            // The dragged text is the token's padded name, which names no token by itself: the
            // token is put back by its own identifier so that moving it never loses it.
            const QString identifier = tokenOf(m_objects[i]).identifier();
            // Taking out a token that lies before the caret shifts the caret one position left:
            // with "at", the token and "x", a drop at the end goes from 4 to 3.
            int caret = m_selection.first;
            if (editorPositionOfObject(i) < caret)
                --caret;
            QList<Object> objects = m_objects;
            // The token has to leave before addToken runs, which refuses one already present.
            objects.removeAt(i);
            setObjects(objects);
            setEditorSelection({ caret, 0 });
            controlTextDidChange();
            const QString byName = ZVTokenIdentifiersObject::keyIdentifierForDisplayname(text);
            addToken(byName.isEmpty() ? identifier : byName);
            return;
        }
    }
}

int QXTokenTextField::editorPositionOfObject(qsizetype index) const
{
    int editor = 0;
    for (qsizetype i = 0; i < index && i < m_objects.size(); ++i)
        editor += isToken(m_objects[i]) ? 1 : std::get<QString>(m_objects[i]).size();
    return editor;
}

void QXTokenTextField::accessibilityAddToken(const QString& identifier)
{
    if (isBeingEdited() && !identifier.isEmpty())
        addToken(identifier);
}

// Callers put the objects in place first, because the saving delegate may read them through
// tokenstosave before this returns. A delegate may in turn call setTokens on this field.
void QXTokenTextField::controlTextDidChange()
{
    updateOjectValue();
    updateDelegateControlTextDidChange();
}

void QXTokenTextField::updateDelegateControlTextDidChange()
{
    if (m_savingDelegate)
        m_savingDelegate->saveChangesFor(this);
}

// Editing.

double QXTokenTextField::widthOfObject(const Object& object) const
{
    const QFontMetricsF metrics(m_font);
    if (isToken(object))
        return metrics.horizontalAdvance(tokenOf(object).name()) + 2 * tokenPadding;
    return metrics.horizontalAdvance(std::get<QString>(object));
}

// Returns widget coordinates, with the scroll already taken off. Inside a literal the whole prefix
// is measured rather than added up by character, since kerning can make the two differ. A position
// past the end gives the right end of the text.
double QXTokenTextField::xForEditorPosition(int position) const
{
    const QFontMetricsF metrics(m_font);
    double x = textInset - m_scrollX;
    int editor = 0;
    for (const Object& object : m_objects) {
        if (editor >= position)
            break;
        if (isToken(object)) {
            x += widthOfObject(object);
            editor += 1;
        } else {
            const QString& literal = std::get<QString>(object);
            const int take = std::min<int>(literal.size(), position - editor);
            x += metrics.horizontalAdvance(literal.left(take));
            editor += take;
        }
    }
    return x;
}

int QXTokenTextField::editorPositionAtX(double x) const
{
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int g = 0; g <= editorLength(); ++g) {
        const double distance = std::abs(xForEditorPosition(g) - x);
        // With the strict comparison a tie goes to the left boundary. For boundaries at 4 and 12,
        // x = 8 gives the first and x = 9 the second.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = g;
        }
    }
    return best;
}

// Leaves no empty literal and no two literals side by side, so that text joined by an edit is one
// object again.
void QXTokenTextField::mergeLiterals(QList<Object>& objects) const
{
    QList<Object> merged;
    for (const Object& object : objects) {
        if (!isToken(object) && std::get<QString>(object).isEmpty())
            continue;
        if (!isToken(object) && !merged.isEmpty() && !isToken(merged.last()))
            std::get<QString>(merged.last()) += std::get<QString>(object);
        else
            merged << object;
    }
    objects = merged;
}

// The range is half-open: a token goes if its position is at least start and below end. Nothing is
// saved here; callers do that once the edit is complete.
void QXTokenTextField::deleteEditorRange(int start, int end)
{
    QList<Object> objects;
    int editor = 0;
    for (const Object& object : m_objects) {
        if (isToken(object)) {
            if (editor < start || editor >= end)
                objects << object;
            editor += 1;
        } else {
            const QString& literal = std::get<QString>(object);
            // Clamping makes one formula serve all cases. For "hello" at position 3 and the range
            // 4 to 6, from is 1 and to is 3, which leaves "hlo". A literal wholly before or after
            // the range gets equal bounds and is kept whole.
            const int from = std::clamp(start - editor, 0, static_cast<int>(literal.size()));
            const int to = std::clamp(end - editor, 0, static_cast<int>(literal.size()));
            objects << QString(literal.left(from) + literal.mid(to));
            editor += literal.size();
        }
    }
    mergeLiterals(objects);
    setObjects(objects);
    setEditorSelection({ start, 0 });
}

void QXTokenTextField::insertTypedText(const QString& typed)
{
    if (typed.isEmpty())
        return;
    const int start = m_selection.first;
    // This replaces m_objects, so the loop below has to come after it; start stays valid because
    // the deleted range begins there.
    if (m_selection.second > 0)
        deleteEditorRange(start, start + m_selection.second);
    // Typed text joins the literal at the caret; it never becomes a token by itself.
    QList<Object> objects;
    int editor = 0;
    bool inserted = false;
    for (const Object& object : m_objects) {
        if (isToken(object)) {
            // Reached when a token follows the caret and no literal ends there, as at the start of
            // the field or between two tokens.
            if (!inserted && editor == start) {
                objects << typed;
                inserted = true;
            }
            objects << object;
            editor += 1;
        } else {
            const QString& literal = std::get<QString>(object);
            if (!inserted && start >= editor && start <= editor + literal.size()) {
                objects << QString(literal.left(start - editor) + typed + literal.mid(start - editor));
                inserted = true;
            } else {
                objects << literal;
            }
            editor += literal.size();
        }
    }
    if (!inserted)
        objects << typed;
    mergeLiterals(objects);
    setObjects(objects);
    // The caret is set before saving, so that a reload by the delegate finds it in place.
    setEditorSelection({ start + static_cast<int>(typed.size()), 0 });
    controlTextDidChange();
}

void QXTokenTextField::keyPressEvent(QKeyEvent* event)
{
    const int length = editorLength();
    const int start = m_selection.first;
    const int end = start + m_selection.second;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const auto moveTo = [&](int position) {
        position = std::clamp(position, 0, length);
        if (shift) {
            // The anchor is the end that stays put: with the anchor at 3, moving to 1 selects (1,
            // 2), and moving on to 5 selects (3, 2).
            const int anchor = m_anchor;
            m_selection = { std::min(anchor, position), std::abs(position - anchor) };
            m_anchor = anchor;
            setNeedsDisplay();
        } else {
            setEditorSelection({ position, 0 });
        }
    };
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool forward = (event->key() == Qt::Key_Right) != rtl;
        // Without Shift an arrow collapses a selection to its edge on that side. With Shift the
        // end opposite the anchor moves: for anchor 3 and the selection 3 to 5, a step forward
        // gives 6 and a step back gives 4. moveTo stops at either end of the text.
        if (!shift && m_selection.second > 0)
            moveTo(forward ? end : start);
        else
            moveTo(forward ? (shift && m_anchor == start ? end : start) + 1
                           : (shift && m_anchor == start && m_selection.second > 0 ? end : start) - 1);
        break;
    }
    case Qt::Key_Home:
        moveTo(0);
        break;
    case Qt::Key_End:
        moveTo(length);
        break;
    case Qt::Key_Backspace:
        if (m_selection.second > 0)
            deleteEditorRange(start, end);
        else if (start > 0)
            deleteEditorRange(start - 1, start);
        controlTextDidChange();
        break;
    case Qt::Key_Delete:
        if (m_selection.second > 0)
            deleteEditorRange(start, end);
        else if (start < length)
            deleteEditorRange(start, start + 1);
        controlTextDidChange();
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        QXViewLight::keyPressEvent(event);
        return;
    default:
        if (event->matches(QKeySequence::SelectAll)) {
            m_selection = { 0, length };
            m_anchor = 0;
            setNeedsDisplay();
            break;
        }
        // Control characters, such as the one Return produces, are not printable and go on to the
        // base class.
        if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            insertTypedText(event->text());
            break;
        }
        QXViewLight::keyPressEvent(event);
        return;
    }
    event->accept();
}

void QXTokenTextField::inputMethodEvent(QInputMethodEvent* event)
{
    // An event that carries just composition text has an empty commit string, on which
    // insertTypedText returns at once.
    insertTypedText(event->commitString());
    event->accept();
}

void QXTokenTextField::setDragRunnerForTesting(std::function<void(QDrag*)> runner)
{
    fieldDragRunner = std::move(runner);
}

qsizetype QXTokenTextField::objectIndexAtX(double x) const
{
    double left = textInset;
    for (qsizetype i = 0; i < m_objects.size(); ++i) {
        const double width = widthOfObject(m_objects[i]);
        if (x >= left && x < left + width)
            return i;
        left += width;
    }
    return -1;
}

void QXTokenTextField::mousePressEvent(QMouseEvent* event)
{
    makeFirstResponder();
    const qsizetype index = objectIndexAtX(event->position().x());
    m_pressedToken = index >= 0 && isToken(m_objects[index]) ? index : -1;
    m_pressPoint = event->position();
    setEditorSelection({ editorPositionAtX(event->position().x()), 0 });
}

void QXTokenTextField::mouseMoveEvent(QMouseEvent* event)
{
    // A token pressed and moved is dragged out as its name in plain text; dropped back on this
    // field it moves to the caret under the pointer.
    if (m_pressedToken < 0 || m_pressedToken >= m_objects.size() || !(event->buttons() & Qt::LeftButton)
        || (event->position() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    const QString name = tokenOf(m_objects[m_pressedToken]).name();
    // Reset before the drag because the drop can reorder m_objects, and because further moves must
    // not start a second drag.
    m_pressedToken = -1;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(name);
    drag->setMimeData(data);
    if (fieldDragRunner) {
        fieldDragRunner(drag);
        drag->deleteLater();
        return;
    }
    // The result is not used: a token dropped elsewhere stays in the field, and a drop on the
    // field has already been carried out by moveToken.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void QXTokenTextField::focusInEvent(QFocusEvent* event)
{
    m_editing = true;
    QXViewLight::focusInEvent(event);
    setNeedsDisplay();
}

void QXTokenTextField::focusOutEvent(QFocusEvent* event)
{
    // Moving to a palette token keeps the editing, so that pressing the token adds it here.
    QWidget* next = QApplication::focusWidget();
    // The cast of a null widget is null, so editing also ends when no widget of the application
    // has the focus.
    m_editing = qobject_cast<QXTokenField*>(next) != nullptr;
    QXViewLight::focusOutEvent(event);
    setNeedsDisplay();
}

void QXTokenTextField::updateAccessibleText()
{
    setAccessibleDescription(stringValue());
}

QSizeF QXTokenTextField::intrinsicContentSize() const
{
    const QFontMetricsF metrics(m_font);
    return QSizeF(-1, std::ceil(metrics.height() + 8));
}

QSize QXTokenTextField::sizeHint() const
{
    // The width does not depend on the content, so typing does not change the hint.
    const QFontMetricsF metrics(m_font);
    return QSize(static_cast<int>(std::ceil(metrics.averageCharWidth() * 30)),
        static_cast<int>(intrinsicContentSize().height()));
}

QSize QXTokenTextField::minimumSizeHint() const
{
    return QSize(static_cast<int>(std::ceil(QFontMetricsF(m_font).averageCharWidth() * 10)),
        static_cast<int>(intrinsicContentSize().height()));
}

void QXTokenTextField::keepCaretInView()
{
    // The caret is the moving end of a selection, the one opposite the anchor.
    const int caret = m_anchor == m_selection.first ? m_selection.first + m_selection.second : m_selection.first;
    const double visible = std::max(0.0, width() - 2 * textInset);
    // Positions in the text, from its start.
    const double caretX = xForEditorPosition(caret) + m_scrollX - textInset;
    const double textWidth = xForEditorPosition(editorLength()) + m_scrollX - textInset;
    double scroll = m_scrollX;
    // With 100 visible, a caret at 130 moves the scroll from 0 to 30, and a caret at 20 then
    // brings it back to 20.
    if (caretX - scroll > visible)
        scroll = caretX - visible;
    if (caretX - scroll < 0)
        scroll = caretX;
    // Shortened text pulls the scroll back: 150 of text in 100 allows at most 50, and text that
    // fits gives 0.
    m_scrollX = std::clamp(scroll, 0.0, std::max(0.0, textWidth - visible));
}

void QXTokenTextField::drawRect(QPainter& painter, const QRectF&)
{
    // Every change of text, selection or size repaints the field: it scrolls here, so that clicks
    // and drops find the text where it was drawn.
    keepCaretInView();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = bounds();
    QPainterPath frame;
    frame.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // The desktop's text field: its base colour, its text colour, the tint for focus and tokens.
    const QColor text = palette().color(QPalette::Text);
    painter.fillPath(frame, palette().color(QPalette::Base));
    QColor edge = text;
    edge.setAlphaF(0.3f);
    painter.strokePath(frame, QPen(edge, 1));
    if (hasFocus() && m_focusRing)
        painter.strokePath(frame, QPen(QXColor::tintColor(), 1.5));
    // Set after the frame is drawn, so what fades is the content and not the frame.
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font);
    // Centres the line: with the centre at 11, ascent 12 and descent 4, the baseline is 15 and the
    // text spans 3 to 19.
    const double baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    // A text longer than the field shows within its frame.
    painter.setClipRect(rect.adjusted(2, 1, -2, -1));
    // Selection behind the text.
    if (m_selection.second > 0) {
        QColor selection = QXColor::tintColor();
        selection.setAlphaF(0.3);
        const double x0 = xForEditorPosition(m_selection.first);
        const double x1 = xForEditorPosition(m_selection.first + m_selection.second);
        painter.fillRect(QRectF(x0, rect.top() + 3, x1 - x0, rect.height() - 6), selection);
    }
    // Has to begin and advance as xForEditorPosition does, or caret and selection would miss the
    // text.
    double x = textInset - m_scrollX;
    for (const Object& object : m_objects) {
        const double width = widthOfObject(object);
        if (isToken(object)) {
            const QRectF pill(x + 1, rect.top() + 3, width - 2, rect.height() - 6);
            QPainterPath path;
            path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
            QColor fill = QXColor::tintColor();
            fill.setAlphaF(0.25);
            painter.fillPath(path, fill);
            painter.setPen(text);
            painter.drawText(QPointF(x + tokenPadding, baseline), tokenOf(object).name());
        } else {
            painter.setPen(text);
            painter.drawText(QPointF(x, baseline), std::get<QString>(object));
        }
        x += width;
    }
    if (hasFocus() && m_selection.second == 0) {
        // Rounding and the half pixel put the line on one pixel column instead of blurring it over
        // two.
        const double caretX = std::round(xForEditorPosition(m_selection.first)) + 0.5;
        painter.setPen(QPen(text, 1));
        painter.drawLine(QPointF(caretX, rect.top() + 4), QPointF(caretX, rect.bottom() - 4));
    }
}
