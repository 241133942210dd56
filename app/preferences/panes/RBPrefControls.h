#pragma once

#include "app/interfacekit/menus/QXPopUpButton.h"
#include "app/preferences/RBPrefBindings.h"

#include <QCheckBox>
#include <QRadioButton>

class QDialog;
class QFormLayout;
class QLabel;

// A check box whose "value" is the integer a settings model stores (0 off, 1 on). Only a user's
// click announces a change, so a value the model pushes in is never written back.
class RBPrefCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(qint64 value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit RBPrefCheckBox(const QString& text, QWidget* parent = nullptr);
    qint64 value() const { return isChecked() ? 1 : 0; }
    void setValue(qint64 value) { setChecked(value != 0); }

signals:
    void valueChanged(qint64 value);
};

// A radio button of a group of exclusive model flags: choosing it stores 1 in its own flag.
class RBPrefRadioButton : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(qint64 value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit RBPrefRadioButton(const QString& text, QWidget* parent = nullptr);
    qint64 value() const { return isChecked() ? 1 : 0; }
    void setValue(qint64 value);

signals:
    void valueChanged(qint64 value);
};

// The kit's pop-up button with "selectedTag" as a bindable property; only a choice the user makes
// announces a change. It sizes itself like the combo box it wraps, so it sits in form layouts.
class RBPrefPopUp : public QXPopUpButton {
    Q_OBJECT
    Q_PROPERTY(qint64 selectedTag READ selectedTag WRITE selectItemWithTag NOTIFY tagChosen)
public:
    explicit RBPrefPopUp(QWidget* parent = nullptr);
    void addItems(const QStringList& titles, qint64 firstTag = 0);
    void addSeparator();
    void removeAllItems();
    // Chooses the item as a user would (keyboard or menu).
    void chooseTag(qint64 tag);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void tagChosen(qint64 tag);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The settings window keeps the desktop's colours: the clocks' window colour, which the kit's
    // pop-up takes on a refresh, is not the settings window's.
    void qxUINeedRefresh() override {}
};

// A form row whose caption is the control's buddy (mnemonic, accessible name).
QLabel* rbPrefAddRow(QFormLayout* form, const QString& caption, QWidget* control);
// Names a pop-up and its list for a screen reader, as a caption beside it does.
void rbPrefNamePopUp(QXPopUpButton* popUp, const QString& name);

// Runs a dialog of the Settings (a file dialog, an alert) modal to its own window alone, so that
// the program's other windows (a break's shield among them) stay in the user's hands; when it
// ends, however it ends, the window the keyboard was in is active again and the control that had
// the focus has it back. Answers what exec() answers.
int rbPrefExec(QDialog& dialog);

// The desktop's form: captions right-aligned against their controls, as settings pages do.
QFormLayout* rbPrefMakeForm();
