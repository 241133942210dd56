#include "app/preferences/clock/RBWCPrefNotes.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelNotes.h"
#include "platform/core/QXBinding.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

RBWCPrefNotes::RBWCPrefNotes(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
    , m_textview(new QPlainTextEdit(this))
{
    m_textview->setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Notes")));
    m_textview->setTabChangesFocus(true);
    column()->addWidget(m_textview, 1);
    connect(m_textview, &QPlainTextEdit::textChanged, this, &RBWCPrefNotes::textDidChange);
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
    const auto notes = RBWorldClockPrefModelNotes::nsDataToNotesContent(data);
    const QString text = notes ? notes->string : QString();
    // The text written from here comes back through the binding: leave the editor (and its
    // cursor) alone when it already shows it.
    if (m_textview->toPlainText() == text)
        return;
    m_showing = true;
    m_textview->setPlainText(text);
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
    text.string = m_textview->toPlainText();
    if (!text.string.isEmpty())
        text.runs = { { 0, text.string.size(), {} } };
    notes->setDataText(RBWorldClockPrefModelNotes::notesAttributedStringToNSData(text));
}
