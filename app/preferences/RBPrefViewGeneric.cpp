#include "app/preferences/RBPrefViewGeneric.h"

#include <QKeyEvent>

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
    if (event->key() == Qt::Key_Escape && focusWidget() && focusWidget() != this) {
        cancelOperation();
        event->accept();
        return;
    }
    QXViewLight::keyPressEvent(event);
}
