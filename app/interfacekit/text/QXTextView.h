#pragma once

#include "app/interfacekit/text/QXAttributedString.h"
#include "platform/ui/View.h"

#include <QPlainTextEdit>
#include <QPointer>

// A multi-line text editor (the per-clock notes). Setting its text goes through the same
// insertion path as typing, so the editor's change handling runs as for typed text.
class QXTextView : public platform::View {
    Q_OBJECT
public:
    explicit QXTextView(QWidget* parent = nullptr);

    void setAttributedString(const QXAttributedString& text);
    QXAttributedString attributedString() const;
    QPlainTextEdit* editor() const { return m_editor; }

signals:
    void textDidChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QPlainTextEdit> m_editor;
};
