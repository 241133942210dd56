/*
 * Wraps a plain text editor and converts between its document and an attributed string. Writing
 * replaces the whole document using the first run's font, colour and underline; reading returns
 * all the text with the format of its first character, so differences between runs are not kept.
 */
#include "app/interfacekit/text/QXTextView.h"

#include <QResizeEvent>
#include <QTextCursor>

QXTextView::QXTextView(QWidget* parent)
    : platform::View(parent)
    , m_editor(new QPlainTextEdit(this))
{
    connect(m_editor, &QPlainTextEdit::textChanged, this, &QXTextView::textDidChange);
}

void QXTextView::setAttributedString(const QXAttributedString& text)
{
    // A separate cursor on the document replaces the text as an edit, which keeps the undo history
    // that setPlainText() would clear.
    QTextCursor cursor(m_editor->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    const QXTextAttributes attributes = text.firstRunAttributes();
    if (attributes.font)
        format.setFont(*attributes.font);
    if (attributes.foregroundColor)
        format.setForeground(*attributes.foregroundColor);
    format.setFontUnderline(attributes.underline);
    cursor.insertText(text.string(), format);
}

QXAttributedString QXTextView::attributedString() const
{
    QTextCursor cursor(m_editor->document());
    // charFormat() describes the character before the cursor, so step past the first one to read
    // its format.
    cursor.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = cursor.charFormat();
    QXTextAttributes attributes;
    attributes.font = format.font();
    // With no explicit brush the colour stays unset, so a default colour is not read back as a
    // chosen one.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes.foregroundColor = format.foreground().color();
    attributes.underline = format.fontUnderline();
    return QXAttributedString(m_editor->toPlainText(), attributes);
}

void QXTextView::resizeEvent(QResizeEvent* event)
{
    platform::View::resizeEvent(event);
    m_editor->setGeometry(rect());
}
