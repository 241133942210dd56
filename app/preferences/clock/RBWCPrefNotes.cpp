/*
 * A plain-text editor for a clock's notes, tied to the model's dataText by a key-path binding.
 * Bytes from the model arrive in setDataText, which decodes them and fills the editor; edits go
 * the other way through textDidChange, which encodes the text and sets it on the model. The
 * m_showing flag keeps the first path from setting off the second.
 */
#include "app/preferences/clock/RBWCPrefNotes.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelNotes.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/text/QXTextView.h"
#include "platform/core/QXBinding.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

RBWCPrefNotes::RBWCPrefNotes(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
    , m_textview(new QXTextView(this))
{
    QPlainTextEdit* editor = m_textview->editor();
    editor->setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Notes")));
    // Tab moves on to the next control instead of typing a tab, so the editor can be left from the
    // keyboard.
    editor->setTabChangesFocus(true);
    editor->setFrameShape(QFrame::NoFrame);
    editor->document()->setDocumentMargin(6);
    m_textview->setFocusProxy(editor);
    m_textview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column()->addWidget(m_textview, 1);
    connect(m_textview, &QXTextView::textDidChange, this, &RBWCPrefNotes::textDidChange);
    qxUINeedRefresh();
}

void RBWCPrefNotes::qxUINeedRefresh()
{
    RBPrefCommonViewGeneric::qxUINeedRefresh();
    QPlainTextEdit* editor = m_textview->editor();
    QPalette colours = editor->palette();
    const QColor background = QXColor::backgroundColorColoredNoTransparency();
    QColor well = QXColor::grayColorTransparencyOverlay();
    // The well shades the window colour; the text reads on the result.
    well = QColor::fromRgbF(background.redF() + (well.redF() - background.redF()) * well.alphaF(),
        background.greenF() + (well.greenF() - background.greenF()) * well.alphaF(),
        background.blueF() + (well.blueF() - background.blueF()) * well.alphaF());
    colours.setColor(QPalette::Base, well);
    colours.setColor(QPalette::Text, QXColorContrast::readableOn(QXColor::qxLabelColor(), well));
    colours.setColor(QPalette::Highlight, QXColor::tintColor());
    editor->setPalette(colours);
}

void RBWCPrefNotes::attachModelToView()
{
    RBPrefCommonViewGeneric::attachModelToView();
    qxbindToObjectWithKeyPath(this, QStringLiteral("dataText"), model(), QStringLiteral("dataText"));
}

void RBWCPrefNotes::removeCustomControl()
{
    RBPrefCommonViewGeneric::removeCustomControl();
    qxunbindToObjectWithKeyPath(this, QStringLiteral("dataText"));
}

void RBWCPrefNotes::setDataText(const QByteArray& data)
{
    m_dataText = data;
    // Data that cannot be decoded gives a null result here and shows as an empty editor.
    const auto notes = RBWorldClockPrefModelNotes::nsDataToNotesContent(data);
    const QString text = notes ? notes->string : QString();
    // The text written from here comes back through the binding: leave the editor (and its
    // cursor) alone when it already shows it.
    if (m_textview->editor()->toPlainText() == text)
        return;
    // A textDidChange raised while the text is being replaced is ignored, so showing stored notes
    // does not write them back.
    m_showing = true;
    m_textview->editor()->setPlainText(text);
    m_showing = false;
}

void RBWCPrefNotes::textDidChange()
{
    if (m_showing)
        return;
    auto* notes = modelAs<RBWorldClockPrefModelNotes>();
    if (!notes)
        return;
    platform::AttributedString text;
    text.string = m_textview->editor()->toPlainText();
    // One run without attributes covers the whole text: "abc" gives { 0, 3, {} }. An empty text
    // has no run at all.
    if (!text.string.isEmpty())
        text.runs = { { 0, text.string.size(), {} } };
    notes->setDataText(RBWorldClockPrefModelNotes::notesAttributedStringToNSData(text));
}
