#include "app/preferences/RBPrefViewGeneric.h"

#include <QAbstractSpinBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

RBPrefViewGeneric::RBPrefViewGeneric(QWidget* parent)
    : QXViewLight(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

RBPrefViewGeneric::~RBPrefViewGeneric() = default;

void RBPrefViewGeneric::setModel(QObject* model)
{
    m_model = model;
    if (model)
        attachModelToView();
}

void RBPrefViewGeneric::cancelOperation()
{
    setFocus(Qt::OtherFocusReason);
}

void RBPrefViewGeneric::keyPressEvent(QKeyEvent* event)
{
    // Escape ends typing in a text control; any other Escape goes on to the window, which closes.
    // In a sheet every Escape closes the sheet: the view itself shows no focus there.
    QWidget* focused = qobject_cast<QDialog*>(window()) ? nullptr : focusWidget();
    const bool editing = focused
        && (qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused)
            || qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused)
            || focused->testAttribute(Qt::WA_InputMethodEnabled));
    if (event->key() == Qt::Key_Escape && editing && focused != this) {
        cancelOperation();
        event->accept();
        return;
    }
    QXViewLight::keyPressEvent(event);
}
