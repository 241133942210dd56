#pragma once

#include "app/interfacekit/buttons/QXButton.h"

#include <QMimeData>
#include <QPointer>
#include <memory>

class QDrag;
class QXTodayTextButton;

// The planner's text of the planned time in the user's time-stamp format: what the today button
// offers when it is dragged to another program.
class QXTimeStampText {
public:
    QXTimeStampText() = delete;
    static QString stringGoToTodayToCopyPaste();
};

// The pasteboard item of a today-button drag: plain text, produced only when a receiver asks for
// it, from the button's text at that moment. Receivers inside this program refuse it.
class QXTodayDragMimeData : public QMimeData {
    Q_OBJECT
public:
    explicit QXTodayDragMimeData(QXTodayTextButton* provider);
    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    // How many times a receiver asked for the text.
    int requestCount() const { return m_requests; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QPointer<QXTodayTextButton> m_provider;
    mutable int m_requests = 0;
};

// The text button whose title is the word for today. A click sends its action; dragging it out of
// the program drops the planned time as text.
class QXTodayTextButton : public QXButton {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor)
public:
    enum class DraggingContext { WithinApplication, OutsideApplication };

    explicit QXTodayTextButton(QWidget* parent = nullptr);
    ~QXTodayTextButton() override;
    void initControl() override;
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 windowColor);
    void qxUINeedRefresh() override;
    QSizeF intrinsicContentSize() const override;
    void layout() override;
    virtual QString dataToCopy() const;
    QString qxDescription() const override { return dataToCopy(); }
    QString accessibilityLabel() const override;
    bool didDraggedStart() const { return m_didDraggedStart; }

    // The drag of the button: a plain-text item provided by the button, its text as image.
    // The image lies over the button as it stands: the pointer keeps its place on it.
    QDrag* makeDrag(const QPointF& pointer = QPointF());
    void dragAtPoint(QMouseEvent* event);
    static Qt::DropActions draggingSessionSourceOperationMaskForDraggingContext(DraggingContext context);
    // What a receiver gets for a type: the text in UTF-8 for plain text, nothing otherwise.
    QByteArray pasteboardProvideDataForType(const QString& mimeType) const;
    // Replaces running the drag (a nested event loop) in tests; the callback gets the drag.
    static void setDragRunnerForTesting(std::function<void(QDrag*)> runner);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // How a press shows: the button faded to 0.7 while the mouse is down.
    virtual void showPressed(bool pressed);

private:
    qint64 m_windowColor = 0;
    bool m_bound = false;
    bool m_didDraggedStart = false;
    bool m_mouseDown = false;
};

// The OK ("Show") and Cancel buttons of the go-to-date panel.
class QXOkCancelButton : public QXTodayTextButton {
    Q_OBJECT
public:
    using QXTodayTextButton::QXTodayTextButton;
    bool isOkButton() const { return m_isOkButton; }
    void setIsOkButton(bool ok) { m_isOkButton = ok; }
    void initControl() override;
    void qxUINeedRefresh() override;
    QSizeF intrinsicContentSize() const override;
    QString accessibilityLabel() const override { return title(); }

protected:
    // Show darkens its accent fill instead of fading: faded, its title would no longer read.
    void showPressed(bool pressed) override;

private:
    bool m_isOkButton = false;
};

// One swatch of the window-colour choice; its tag is the window colour it stands for.
class KVColorThemeButton : public QXButton {
    Q_OBJECT
public:
    explicit KVColorThemeButton(QWidget* parent = nullptr);
    void awakeFromNib() override;
    void updateThemeGradient();
    QColor backgroundColor() const { return m_backgroundColor; }
    void setState(int state) override;
    QString accessibilityLabel() const override;
    // Whether the button's window is the key window (tests may decide it).
    bool isInKeyWindow() const;
    static void setKeyWindowForTesting(std::optional<bool> key);

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void enabledDidChange() override;

private:
    QColor m_backgroundColor;
};
