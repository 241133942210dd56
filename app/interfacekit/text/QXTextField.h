#pragma once

#include "platform/ui/View.h"

#include <QLineEdit>
#include <QPointer>

// A one-line text entry: a search field without its search button. While it is being edited it
// shows a 1-point tint border with rounded corners; its appearance follows the window colour.
class QXTextField : public platform::View {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor NOTIFY windowColorChanged)
public:
    // Posted with the field as object when editing of a field ends.
    static constexpr const char* textDidEndEditingNotice = "NSControlTextDidEndEditingNotification";

    explicit QXTextField(QWidget* parent = nullptr);
    ~QXTextField() override;

    void initControl();
    void extraInit();
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 windowColor);
    void qxUINeedRefresh();
    bool isAppearanceDark() const { return m_isAppearanceDark; }
    bool becomeFirstResponder();
    void isFocusedRingDisplayed(bool displayed);
    QString stringValue() const { return m_editor->text(); }
    void setStringValue(const QString& text) { m_editor->setText(text); }
    QLineEdit* editor() const { return m_editor; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void windowColorChanged(qint64 windowColor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<QLineEdit> m_editor;
    qint64 m_windowColor = 0;
    bool m_isAppearanceDark = false;
    bool m_bound = false;
};
