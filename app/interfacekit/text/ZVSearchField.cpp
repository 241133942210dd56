/*
 * Fills the view with one line edit, passes its edits on as searchTextChanged and tests strings
 * against its current text.
 */
#include "app/interfacekit/text/ZVSearchField.h"

#include "app/core/cities/ZVCitySearch.h"

#include <QResizeEvent>

ZVSearchField::ZVSearchField(QWidget* parent)
    : platform::View(parent)
    , m_editor(new QLineEdit(this))
{
    m_editor->setClearButtonEnabled(true);
    connect(m_editor, &QLineEdit::textChanged, this, &ZVSearchField::searchTextChanged);
}

bool ZVSearchField::matches(const QString& candidate) const
{
    // The text is not trimmed, so a single space does not count as an empty field.
    const QString text = m_editor->text();
    return text.isEmpty() || ZVCitySearch::containsIgnoringCaseAndDiacritics(candidate, text);
}

QStringList ZVSearchField::filtered(const QStringList& candidates) const
{
    QStringList result;
    for (const QString& candidate : candidates) {
        if (matches(candidate))
            result.append(candidate);
    }
    return result;
}

void ZVSearchField::resizeEvent(QResizeEvent* event)
{
    platform::View::resizeEvent(event);
    // No layout holds the editor, so it has to be resized here.
    m_editor->setGeometry(rect());
}
