#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QFont>
#include <QMimeData>
#include <QPointer>
#include <memory>
#include <variant>

class QDrag;
class QXTokenTextField;

// One token inside a format field: the padded sample text it shows and the token it stands for.
// Its archive holds the name alone (decoding restores the name only).
class QXTokenDragObject {
public:
    QXTokenDragObject() = default;
    QXTokenDragObject(const QString& name, const QString& identifier)
        : m_name(name)
        , m_identifier(identifier)
    {
    }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    std::pair<quint64, quint64> range() const { return m_range; }
    void setRange(std::pair<quint64, quint64> range) { m_range = range; }
    QByteArray archive() const;
    static QXTokenDragObject unarchive(const QByteArray& data);

private:
    QString m_name;
    QString m_identifier;
    std::pair<quint64, quint64> m_range { 0, 0 };
};

// The objects of a format field in order: literal strings and tokens.
using QXTokenFieldObject = std::variant<QString, std::shared_ptr<QXTokenDragObject>>;

// The pasteboard item of a palette drag: the token type, declared with no data (its presence marks
// a palette drag), and the token identifier as plain text.
class QXTokenMimeData : public QMimeData {
    Q_OBJECT
public:
    static constexpr const char* tokenMimeType = "application/x-zonavia-datetime-token";
    explicit QXTokenMimeData(const QString& identifier);
    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    static bool isPaletteDrag(const QMimeData* data);

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QString m_identifier;
};

// Receives every change of a format field.
class QXTokenTextFieldSavingDelegate {
public:
    virtual ~QXTokenTextFieldSavingDelegate() = default;
    virtual void saveChangesFor(QXTokenTextField* field) = 0;
};

// Lies over a format field and receives the drops for it, placing the field's caret under the
// pointer. Clicks pass through to the field.
class QXTokenTextFieldDropView : public QXViewLight {
    Q_OBJECT
public:
    explicit QXTokenTextFieldDropView(const QRectF& frame, QWidget* parent = nullptr);
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled) { m_isEnabled = enabled; }
    QXTokenTextField* delegate() const { return m_delegate; }
    void setDelegate(QXTokenTextField* field) { m_delegate = field; }

    // The drag-destination steps; the point is the pointer in the drop view's coordinates.
    Qt::DropAction draggingEntered(const QMimeData* data, const QPointF& point);
    Qt::DropAction draggingUpdated(const QMimeData* data, const QPointF& point);
    void draggingExited();
    void draggingEnded();
    bool performDragOperation(const QMimeData* data);
    void concludeDragOperation(const QMimeData* data);
    void updateCaretPosition(const QPointF& point);
    bool isFlipped() const override { return true; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::DropAction operationFor(const QMimeData* data) const;
    void forward(QMouseEvent* event);
    bool m_isEnabled = false;
    QPointer<QXTokenTextField> m_delegate;
};

// A palette token: offers one token (its view identifier) and shows its sample. Pressing it with
// the mouse starts a drag at once; pressing it through accessibility (or Space/Return) adds its
// token to the format field being edited.
class QXTokenField : public QXViewLight {
    Q_OBJECT
public:
    static constexpr const char* accessibilityAddTokenNotice = "QXAccessibilityAddToken";

    explicit QXTokenField(const QString& identifier = QString(), QWidget* parent = nullptr);
    void awakeFromNib() { initControl(); }
    void initControl();
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString& text);
    QDrag* makeDrag(const QPointF& point);
    bool accessibilityPerformPress();
    static void setDragRunnerForTesting(std::function<void(QDrag*)> runner);
    QSizeF intrinsicContentSize() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool isFlipped() const override { return true; }
    QString accessibilityLabel() const;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_identifier;
    QString m_stringValue;
};

// A copy format: rounded tokens between literal text, edited with its own caret (each token
// counts as one position), fed by drops on its drop view, re-read from its text after a drop, and
// reporting every change to its saving delegate.
class QXTokenTextField : public QXViewLight {
    Q_OBJECT
public:
    using Object = QXTokenFieldObject;

    explicit QXTokenTextField(QWidget* parent = nullptr);
    ~QXTokenTextField() override;
    // Set-up once the field sits in its superview (creates and pins the drop view).
    void awakeFromNib();
    void addDropView();
    void removeDropView();
    QXTokenTextFieldDropView* dropView() const { return m_dropView; }

    QString viewIdentifier() const { return m_viewIdentifier; }
    void setViewIdentifier(const QString& identifier) { m_viewIdentifier = identifier; }
    void setEnabled(bool enabled);
    QXTokenTextFieldSavingDelegate* savingDelegate() const { return m_savingDelegate; }
    void setSavingDelegate(QXTokenTextFieldSavingDelegate* delegate) { m_savingDelegate = delegate; }

    // The stored form in and out.
    QVariantList tokens() const { return m_tokens; }
    void setTokens(const QVariantList& tokens);
    void updateFieldWithTokenArray(const QVariantList& tokens);
    QVariantList tokenstosave() const;
    QList<Object> dataToSave() const { return m_objects; }
    QList<Object> objects() const { return m_objects; }
    void setObjects(const QList<Object>& objects);
    static QString addExtraTokenStringFor(const QString& text);

    // The field's text (tokens as their names) and the platform's plain setter (one literal).
    QString stringValue() const;
    void setStringValue(const QString& text);

    // The field editor: positions count a token as one.
    int editorLength() const;
    std::pair<int, int> editorSelection() const { return m_selection; }
    void setEditorSelection(std::pair<int, int> selection);
    bool isBeingEdited() const;
    // The x of the empty range at an editor position, in the field's coordinates.
    double xForEditorPosition(int position) const;

    void addToken(const QString& identifier);
    bool isTokenAlreadyPresent(const QString& identifier) const;
    void addTokenAtPositionAtCaretPosition(const QString& displayName, int caret);
    std::pair<int, int> adjustObjectRangeToStringRange(std::pair<int, int> editorRange);
    void updateFieldTokensForString(const QString& text);
    void rePositionCaretAtPos(int position);
    void moveToken(const QString& text);
    void accessibilityAddToken(const QString& identifier);

    // Token-field answers.
    QString displayStringForRepresentedObject(const Object& object) const;
    QList<Object> shouldAddObjectsAtIndex(const QList<Object>& objects, int index) const;
    void controlTextDidChange();
    void updateOjectValue() { }
    void updateDelegateControlTextDidChange();

    bool isFlipped() const override { return true; }
    QSizeF intrinsicContentSize() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QFont font() const { return m_font; }
    bool isFocusRingShown() const { return m_focusRing; }
    void setFocusRingShown(bool shown);
    void makeFirstResponder();
    // The index of the object under an x in the field, or -1.
    qsizetype objectIndexAtX(double x) const;
    // Replaces running a drag of one of the field's tokens (a nested event loop) in tests.
    static void setDragRunnerForTesting(std::function<void(QDrag*)> runner);

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void viewDidMoveToSuperview() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Editor-level edits, each followed by the change report.
    void insertTypedText(const QString& text);
    void deleteEditorRange(int start, int end);
    int editorPositionAtX(double x) const;
    int editorPositionOfObject(qsizetype index) const;
    double widthOfObject(const Object& object) const;
    void mergeLiterals(QList<Object>& objects) const;
    void updateAccessibleText();
    // Keeps the drop view exactly over the field, wherever a layout puts the field.
    void syncDropView();
    // Scrolls a text longer than the field so that the caret (the moving end of a selection)
    // shows, and no further than the text's end.
    void keepCaretInView();

    QList<Object> m_objects;
    QVariantList m_tokens;
    QXTokenTextFieldSavingDelegate* m_savingDelegate = nullptr;
    QPointer<QXTokenTextFieldDropView> m_dropView;
    QString m_viewIdentifier;
    std::pair<int, int> m_selection { 0, 0 };
    int m_anchor = 0;
    // How far the text is scrolled to the left, in points.
    double m_scrollX = 0;
    qsizetype m_pressedToken = -1;
    QPointF m_pressPoint;
    bool m_editing = false;
    bool m_focusRing = true;
    bool m_observing = false;
    QFont m_font;
};
