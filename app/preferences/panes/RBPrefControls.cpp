/*
 * Supplies the form controls and helpers the preference panes share. The controls report user
 * actions as valueChanged or tagChosen, while values set from code raise neither, so a bound value
 * is not echoed back. The helpers lay out rows, give controls their accessible names and run
 * dialogs.
 */
#include "app/preferences/panes/RBPrefControls.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

RBPrefCheckBox::RBPrefCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    // The & marks the keyboard shortcut and would be noise when read aloud: "Show &week numbers"
    // is named "Show week numbers".
    setAccessibleName(QString(text).remove(QLatin1Char('&')));
    connect(this, &QCheckBox::clicked, this, [this] { emit valueChanged(value()); });
}

RBPrefRadioButton::RBPrefRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
    setAccessibleName(QString(text).remove(QLatin1Char('&')));
    connect(this, &QRadioButton::clicked, this, [this] { emit valueChanged(value()); });
}

void RBPrefRadioButton::setValue(qint64 value)
{
    // An exclusive group cannot be emptied by unchecking its checked member: the model turns a
    // sibling's flag on, which checks that sibling.
    if (value != 0)
        setChecked(true);
}

RBPrefPopUp::RBPrefPopUp(QWidget* parent)
    : QXPopUpButton(parent)
{
    // activated comes from a user's choice, even of the item already current, and not from
    // setCurrentIndex.
    connect(comboBox(), &QComboBox::activated, this, [this] { emit tagChosen(selectedTag()); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // In the interface font from the start, not only after the next text-size change.
    qxUINeedRefreshDueToDynamicFont();
}

// Tags run on from firstTag: three titles starting at 5 get 5, 6 and 7.
void RBPrefPopUp::addItems(const QStringList& titles, qint64 firstTag)
{
    for (const QString& title : titles)
        addItemWithTitle(title, firstTag++);
    qxUINeedRefreshDueToDynamicFont();
}

// A separator takes up an index but has no tag, so index and tag can differ after it.
void RBPrefPopUp::addSeparator()
{
    comboBox()->insertSeparator(comboBox()->count());
}

void RBPrefPopUp::removeAllItems()
{
    // Keeps clear() from announcing a changed selection while the list is being rebuilt.
    const QSignalBlocker blocker(comboBox());
    comboBox()->clear();
}

// Acts as if the user had picked the item; an unknown tag is ignored. The index is set first
// because the activated handler reads selectedTag(), and activated is emitted by hand because
// setCurrentIndex does not.
void RBPrefPopUp::chooseTag(qint64 tag)
{
    const int index = comboBox()->findData(tag);
    if (index < 0)
        return;
    comboBox()->setCurrentIndex(index);
    emit comboBox()->activated(index);
}

QSize RBPrefPopUp::sizeHint() const
{
    return comboBox()->sizeHint();
}

void RBPrefPopUp::resizeEvent(QResizeEvent* event)
{
    QXPopUpButton::resizeEvent(event);
    comboBox()->setGeometry(rect());
}

// Can be called again to rename: the hidden label is found by its object name and reused.
void rbPrefNamePopUp(QXPopUpButton* popUp, const QString& name)
{
    popUp->setAccessibleName(name);
    popUp->comboBox()->setAccessibleName(name);
    // A screen reader reads a list by its current choice, and names it by a label beside it in
    // its own parent whose buddy it is: the pop-up holds a hidden label with the name.
    auto* label = popUp->findChild<QLabel*>(QStringLiteral("accessibleName"), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(popUp);
        label->setObjectName(QStringLiteral("accessibleName"));
        label->hide();
        label->setBuddy(popUp->comboBox());
    }
    label->setText(name);
}

int rbPrefExec(QDialog& dialog)
{
    dialog.setWindowModality(Qt::WindowModal);
    // Weak pointers, because the dialog's own event loop may destroy the window or the focused
    // widget before exec() returns.
    const QPointer<QWidget> window = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const int result = dialog.exec();
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    if (focused && focused->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
    return result;
}

QLabel* rbPrefAddRow(QFormLayout* form, const QString& caption, QWidget* control)
{
    auto* label = new QLabel(caption);
    label->setBuddy(control);
    // A name the control already has is kept; otherwise "&Days in the first week:" gives "Days in
    // the first week". The label is returned so that callers can hide it or bind its enabled
    // state.
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    if (auto* popUp = qobject_cast<QXPopUpButton*>(control))
        rbPrefNamePopUp(popUp, control->accessibleName());
    form->addRow(label, control);
    return label;
}

// The layout has no parent yet; the caller must add it to one. Fields stay at their size hint,
// which for a pop-up is that of its inner combo box.
QFormLayout* rbPrefMakeForm()
{
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignHCenter | Qt::AlignTop);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}
