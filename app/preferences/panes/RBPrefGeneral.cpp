/*
 * Lays out the general options as a form and ties each control to a property of the settings model
 * through one table of bindings. The same table serves attaching and detaching, so a control added
 * to it is handled in both. The pane also binds itself to the window mode, which decides whether
 * the workspace option can be used. The hot key goes its own way, through a recorder object set up
 * on attaching.
 */
#include "app/preferences/panes/RBPrefGeneral.h"

#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/preferences/RBPrefLocalized.h"
#include "app/preferences/panes/JTWShortcutsRecorderObject.h"

#include "platform/ui/hotkey/ShortcutRecorder.h"

#include <QFormLayout>
#include <QVBoxLayout>

RBPrefGeneral::RBPrefGeneral(QWidget* parent)
    : RBPrefViewGeneric(parent)
{
    setObjectName(QStringLiteral("General"));
    auto* form = rbPrefMakeForm();

    // The tag given with each title is the number stored as detachWindowMode. Titles may be
    // reworded or reordered, but a changed tag gives existing settings another meaning.
    buttonDetachWindow = new RBPrefPopUp;
    buttonDetachWindow->addItemWithTitle(prefLocalized("Attached to the menu bar"), 0);
    buttonDetachWindow->addItemWithTitle(prefLocalized("Attached, with window background"), 1);
    buttonDetachWindow->addItemWithTitle(prefLocalized("Detached window"), 2);
    buttonDetachWindow->addItemWithTitle(prefLocalized("Detached window, no menu bar item"), 3);
    rbPrefAddRow(form, prefLocalized("&Main window:"), buttonDetachWindow);

    buttonVisibleInAllSpace = new RBPrefCheckBox(prefLocalized("Visible on all &workspaces"));
    btnVisibleAtLaunch = new RBPrefCheckBox(prefLocalized("Open the window at &launch"));
    btnIsOpenAtLogin = new RBPrefCheckBox(prefLocalized("Start Zonavia at l&ogin"));
    // An empty caption keeps the check boxes in the field column, aligned with the pop-ups.
    form->addRow(QString(), buttonVisibleInAllSpace);
    form->addRow(QString(), btnVisibleAtLaunch);
    form->addRow(QString(), btnIsOpenAtLogin);

    btnMaxWorldClocksDisplay = new RBPrefPopUp;
    btnMaxWorldClocksDisplay->addItems(RBPrefGeneralModel::worldClocksMaxDisplay());
    rbPrefAddRow(form, prefLocalized("&Clocks in the window:"), btnMaxWorldClocksDisplay);
    // Both pop-ups list the same titles but are bound to separate properties, so the two limits
    // are chosen independently.
    btnMaxWorldClocksDisplay2 = new RBPrefPopUp;
    btnMaxWorldClocksDisplay2->addItems(RBPrefGeneralModel::worldClocksMaxDisplay());
    rbPrefAddRow(form, prefLocalized("Clocks in the meeting &planner:"), btnMaxWorldClocksDisplay2);

    shortcutsRecorder = new platform::ShortcutRecorder;
    shortcutsRecorder->setObjectName(QStringLiteral("hotKeyRecorder"));
    rbPrefAddRow(form, prefLocalized("Show or hide &hot key:"), shortcutsRecorder);
    shortcutsRecorderObject = new JTWShortcutsRecorderObject(shortcutsRecorder, this);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 20);
    box->addLayout(form);
    box->addStretch(1);
}

RBPrefGeneral::~RBPrefGeneral()
{
    removeCustomControl();
}

// Built afresh on each call from pointers the constructor sets once, so binding and unbinding work
// on equal lists. The mode appears twice: for the pop-up that edits it and for the pane that
// reacts to it.
QList<RBPrefBinding> RBPrefGeneral::bindings() const
{
    return {
        { buttonVisibleInAllSpace, "value", "isVisibleInAllSpace" },
        { btnVisibleAtLaunch, "value", "isVisibleAtLaunch" },
        { btnIsOpenAtLogin, "value", "isOpenAtLogin" },
        { buttonDetachWindow, "selectedTag", "detachWindowMode" },
        { btnMaxWorldClocksDisplay, "selectedTag", "worldClocksMaxDisplayMode" },
        { btnMaxWorldClocksDisplay2, "selectedTag", "worldClocksMaxDisplayMode2" },
        { const_cast<RBPrefGeneral*>(this), "detachWindowState", "detachWindowMode" },
    };
}

void RBPrefGeneral::attachModelToView()
{
    shortcutsRecorderObject->initShorcutsObject();
    rbPrefBindAll(bindings(), model());
    // Applies the stored mode directly as well, so the workspace box has the right enabled state
    // as soon as attaching ends.
    if (auto* general = modelAs<RBPrefGeneralModel>())
        setDetachWindowState(general->detachWindowMode());
}

void RBPrefGeneral::removeCustomControl()
{
    rbPrefUnbindAll(bindings());
}

// Mode 0 greys out the workspace box, while modes 1, 2 and 3 leave it usable. Its tick is not
// touched, so the choice survives a change of mode.
void RBPrefGeneral::setDetachWindowState(qint64 value)
{
    m_detachWindowState = value;
    // Workspaces matter only to a window of its own.
    buttonVisibleInAllSpace->setEnabled(value != 0);
}
