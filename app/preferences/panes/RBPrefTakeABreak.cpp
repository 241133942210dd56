/*
 * Shows the break timer's settings, with the less used ones in an advanced sheet, and keeps them
 * in step with the settings model. Attaching first fills the pop-ups and sets the limits of the
 * custom fields, then binds, so that values from the model meet controls ready to show them. Many
 * model values are bound twice: to the control that edits them and to the pane, whose setters
 * show, hide or enable dependent controls. Minutes typed into a custom field bypass the bindings
 * on their way out and reach the model through a signal connection. A newly chosen sound is played
 * as a preview.
 */
#include "app/preferences/panes/RBPrefTakeABreak.h"

#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/preferences/RBPrefLocalized.h"
#include "app/preferences/panes/QXTakeABreakCustom.h"
#include "app/preferences/panes/RBPrefAdvancedPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A pop-up with its custom field beside it.
QWidget* withCustomField(RBPrefPopUp* popUp, QXTakeABreakCustom* field)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(popUp);
    layout->addWidget(field);
    // The stretch takes up the spare width, so the pop-up stays at the leading edge whether its
    // custom field is shown or hidden.
    layout->addStretch(1);
    return row;
}
} // namespace

RBPrefTakeABreak::RBPrefTakeABreak(RBPrefViewGeneric* quotesImport, QWidget* parent)
    : RBPrefViewGeneric(parent)
    , importQuoteView(quotesImport)
{
    setObjectName(QStringLiteral("Take a Break"));
    auto* form = rbPrefMakeForm();

    btnShowInMenu = new RBPrefCheckBox(prefLocalized("Show the break timer in the &menu bar"));
    form->addRow(prefLocalized("Break timer:"), btnShowInMenu);

    btnWorkDuration = new RBPrefPopUp;
    labelCustomWorkDuration = new QXTakeABreakCustom(prefLocalized("minutes"));
    labelCustomWorkDuration->textfield()->setAccessibleName(prefLocalized("Custom work length"));
    rbPrefAddRow(
        form, prefLocalized("&Work for:"), withCustomField(btnWorkDuration, labelCustomWorkDuration));
    // The caption's buddy is the row that holds the pop-up and the custom field, not the pop-up
    // itself, so the pop-up is named separately for screen readers.
    rbPrefNamePopUp(btnWorkDuration, prefLocalized("Work for"));

    btnShortBreakDuration = new RBPrefPopUp;
    labelCustomShortDuration = new QXTakeABreakCustom(prefLocalized("minutes"));
    labelCustomShortDuration->textfield()->setAccessibleName(prefLocalized("Custom short break length"));
    rbPrefAddRow(form, prefLocalized("&Short break:"),
        withCustomField(btnShortBreakDuration, labelCustomShortDuration));
    rbPrefNamePopUp(btnShortBreakDuration, prefLocalized("Short break"));
    btnShortBreakStyle = new RBPrefPopUp;
    rbPrefAddRow(form, prefLocalized("Short break &shows:"), btnShortBreakStyle);

    btnPomodoroStyle = new RBPrefCheckBox(prefLocalized("&Pomodoro cycle with long breaks"));
    form->addRow(prefLocalized("Long breaks:"), btnPomodoroStyle);
    btnLongBreakAfter = new RBPrefPopUp;
    // The captions of the long break rows are kept, because setIsPomodoroStyleUsed greys them out
    // together with their controls.
    labelLongBreakAfter = rbPrefAddRow(form, prefLocalized("Long break &after:"), btnLongBreakAfter);
    btnLongBreakDuration = new RBPrefPopUp;
    labelCustomLongDuration = new QXTakeABreakCustom(prefLocalized("minutes"));
    labelCustomLongDuration->textfield()->setAccessibleName(prefLocalized("Custom long break length"));
    labelLongBreakDuration = rbPrefAddRow(
        form, prefLocalized("&Long break:"), withCustomField(btnLongBreakDuration, labelCustomLongDuration));
    rbPrefNamePopUp(btnLongBreakDuration, prefLocalized("Long break"));
    btnLongBreakStyle = new RBPrefPopUp;
    labelLongBreakStyle = rbPrefAddRow(form, prefLocalized("Long break s&hows:"), btnLongBreakStyle);
    // Both style pop-ups get the same three titles with tags 0, 1 and 2, so a stored style number
    // means the same for short and long breaks.
    for (RBPrefPopUp* style : { btnShortBreakStyle, btnLongBreakStyle })
        style->addItems({ prefLocalized("A quote"), prefLocalized("The world map"),
            prefLocalized("A notification only") });

    btnEndWorkSound = new RBPrefPopUp;
    rbPrefAddRow(form, prefLocalized("Sound at the end of w&ork:"), btnEndWorkSound);
    btnEndBreakSound = new RBPrefPopUp;
    rbPrefAddRow(form, prefLocalized("Sound at the end of a brea&k:"), btnEndBreakSound);

    // Connects a custom field to the model setter for its length. The model is looked up at each
    // edit rather than captured, so the connection follows whichever model the pane has by then,
    // and an edit without one is dropped. The setter is captured by value because the parameter is
    // gone once this lambda returns.
    auto sync = [this](QXTakeABreakCustom* field, void (RBPrefTakeABreakModel::*setter)(qint64)) {
        connect(field, &QXTakeABreakCustom::durationEdited, this, [this, setter](qint64 minutes) {
            if (auto* breaks = modelAs<RBPrefTakeABreakModel>())
                (breaks->*setter)(minutes);
        });
    };
    sync(labelCustomWorkDuration, &RBPrefTakeABreakModel::setCustomWorkDuration);
    sync(labelCustomShortDuration, &RBPrefTakeABreakModel::setCustomShortBreakDuration);
    sync(labelCustomLongDuration, &RBPrefTakeABreakModel::setCustomLongBreakBreakDuration);

    // How the engine behaves and where the quotes come from are set once and seldom again: they
    // wait in the advanced panel.
    advancedPanel = new RBPrefAdvancedPanel(prefLocalized("Advanced Take a Break"), this);
    auto* advancedForm = rbPrefMakeForm();
    btnSmartMode = new RBPrefCheckBox(prefLocalized("&Restart after I have been away"));
    advancedForm->addRow(prefLocalized("Break timer:"), btnSmartMode);
    btnEnforceMode = new RBPrefCheckBox(prefLocalized("&Enforce breaks"));
    advancedForm->addRow(QString(), btnEnforceMode);
    btnQuotesStyle = new RBPrefPopUp;
    rbPrefAddRow(advancedForm, prefLocalized("&Quotes:"), btnQuotesStyle);
    advancedPanel->contentLayout()->addLayout(advancedForm);
    // The import view is optional: with a null pointer the group box is left out, and
    // attachModelToView skips it as well.
    if (importQuoteView) {
        auto* quotes = new QGroupBox(prefLocalized("Your own quotes"));
        auto* quotesLayout = new QVBoxLayout(quotes);
        // Adding the view to the layout makes it a child of the group box, which from then on
        // deletes it. The caller must not delete it or place it elsewhere.
        quotesLayout->addWidget(importQuoteView);
        advancedPanel->contentLayout()->addSpacing(8);
        advancedPanel->contentLayout()->addWidget(quotes);
    }
    btnAdvanced = new QPushButton(prefLocalized("Ad&vanced…"));
    connect(btnAdvanced, &QPushButton::clicked, this, &RBPrefTakeABreak::actionOpenDateTimeAdvanced);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 20);
    box->addLayout(form);
    box->addSpacing(12);
    box->addWidget(btnAdvanced, 0, Qt::AlignRight);
    box->addStretch(1);
}

RBPrefTakeABreak::~RBPrefTakeABreak()
{
    // Unbinds while the controls and the advanced panel still exist; as children of the pane they
    // are deleted later, in the QWidget destructor.
    removeCustomControl();
}

// Lists control, control property and model property. The entries for the pane itself come after
// those of the controls and feed the setters that adjust other widgets: a workDuration of 10, for
// example, selects "Custom" in the pop-up and makes setWorkDuration show the minutes field. The
// names are plain strings, so a misspelt one is not caught when compiling.
QList<RBPrefBinding> RBPrefTakeABreak::bindings() const
{
    // The method is const but a binding needs an object it can write to, hence the cast.
    auto* self = const_cast<RBPrefTakeABreak*>(this);
    return {
        { btnShowInMenu, "value", "showInMenubar" },
        { btnPomodoroStyle, "value", "isPomodoroStyleUsed" },
        { btnSmartMode, "value", "isStartModeUsed" },
        { btnEnforceMode, "value", "isScreenSaverEnforceModeUsed" },
        { btnWorkDuration, "selectedTag", "workDuration" },
        { btnShortBreakDuration, "selectedTag", "shortBreak" },
        { btnShortBreakStyle, "selectedTag", "shortBreakStyle" },
        { btnLongBreakAfter, "selectedTag", "longBreakAfter" },
        { btnLongBreakDuration, "selectedTag", "longBreak" },
        { btnLongBreakStyle, "selectedTag", "longBreakStyle" },
        { btnEndBreakSound, "selectedTag", "endBreakSound" },
        { btnEndWorkSound, "selectedTag", "endWorkSound" },
        { btnQuotesStyle, "selectedTag", "quoteStyle" },
        { self, "isPomodoroStyleUsed", "isPomodoroStyleUsed" },
        { self, "customWorkDuration", "customWorkDuration" },
        { self, "customShortBreakDuration", "customShortBreakDuration" },
        { self, "customLongBreakBreakDuration", "customLongBreakBreakDuration" },
        { self, "workDuration", "workDuration" },
        { self, "longBreak", "longBreak" },
        { self, "shortBreak", "shortBreak" },
    };
}

// Tag 0 is "None" and the names count from 1, so with two names the tags are 0, 1 and 2.
// playSoundAt relies on this offset to find the name again.
void RBPrefTakeABreak::fillItemsInPopUpMenu(const QStringList& names, RBPrefPopUp* popUp)
{
    popUp->removeAllItems();
    popUp->addItemWithTitle(prefLocalized("None"), 0);
    popUp->addItems(names, 1);
}

// Needs a model, since the titles of the lengths come from it; without one the pop-ups are left as
// they are. Each pop-up is emptied before it is filled, so a repeated call does not double the
// entries.
void RBPrefTakeABreak::loadPopUpTranslatedItems()
{
    auto* breaks = modelAs<RBPrefTakeABreakModel>();
    if (!breaks)
        return;
    auto lengths = [](RBPrefPopUp* popUp, const QStringList& titles, int presets) {
        popUp->removeAllItems();
        // The loop stops at the preset count or at the end of the titles, whichever comes first.
        // Work lengths with 6 presets get tags 0 to 5, and a seventh title would not be listed.
        for (int tag = 0; tag < presets && tag < titles.size(); ++tag)
            popUp->addItemWithTitle(titles.at(tag), tag);
        popUp->addSeparator();
        // The custom entry's tag is fixed at 10 and does not follow from the number of presets, so
        // presets must keep to tags below it. The setters compare with the same constant to show
        // the minutes field.
        popUp->addItemWithTitle(prefLocalized("Custom"), customTag);
    };
    const QStringList afters = breaks->longAfters();
    btnLongBreakAfter->removeAllItems();
    // At most nine choices, tags 0 to 8, and no custom entry, unlike the lengths below.
    for (int tag = 0; tag < 9 && tag < afters.size(); ++tag)
        btnLongBreakAfter->addItemWithTitle(afters.at(tag), tag);
    lengths(btnWorkDuration, breaks->workDurations(), 6);
    lengths(btnShortBreakDuration, breaks->shortDurations(), 4);
    lengths(btnLongBreakDuration, breaks->longDurations(), 4);
    btnQuotesStyle->removeAllItems();
    btnQuotesStyle->addItems(RBPrefTakeABreakModel::quotesCategory());
    btnQuotesStyle->addSeparator();
    // The category tags start at 0, so there is room for eight of them, 0 to 7, before they would
    // collide with "Random" at 8 and "Custom" at 9.
    btnQuotesStyle->addItemWithTitle(prefLocalized("Random"), 8);
    btnQuotesStyle->addItemWithTitle(prefLocalized("Custom"), 9);
}

void RBPrefTakeABreak::attachModelToView()
{
    // The sound list is fetched once and kept, so the tags in the pop-ups and the lookup in
    // playSoundAt refer to the same order. A list given beforehand through setSystemSounds is used
    // instead, unless it is empty.
    if (m_sounds.isEmpty())
        m_sounds = RBPrefTakeABreakModel::systemSounds();
    fillItemsInPopUpMenu(m_sounds, btnEndWorkSound);
    fillItemsInPopUpMenu(m_sounds, btnEndBreakSound);
    loadPopUpTranslatedItems();
    // The limits, in minutes, are in place before the bindings bring in the stored custom lengths:
    // 10 to 240 for work, 1 to 60 for either break.
    labelCustomWorkDuration->setMinDuration(10);
    labelCustomWorkDuration->setMaxDuration(240);
    labelCustomShortDuration->setMinDuration(1);
    labelCustomShortDuration->setMaxDuration(60);
    labelCustomLongDuration->setMinDuration(1);
    labelCustomLongDuration->setMaxDuration(60);
    rbPrefBindAll(bindings(), model());
    // Connected after the bindings, so the preview reads the choice the binding has just stored.
    connect(btnEndWorkSound, &RBPrefPopUp::tagChosen, this, &RBPrefTakeABreak::changeSoundWork,
        Qt::UniqueConnection);
    // A unique connection matters because removeCustomControl leaves these two in place: attaching
    // a second time would otherwise play each preview twice.
    connect(btnEndBreakSound, &RBPrefPopUp::tagChosen, this, &RBPrefTakeABreak::changeSoundBreak,
        Qt::UniqueConnection);
    // Calls the pane's own setters with the stored values, so the custom fields are shown or
    // hidden and the long break rows enabled correctly from the start.
    if (auto* breaks = modelAs<RBPrefTakeABreakModel>()) {
        setIsPomodoroStyleUsed(breaks->isPomodoroStyleUsed());
        setWorkDuration(breaks->workDuration());
        setLongBreak(breaks->longBreak());
        setShortBreak(breaks->shortBreak());
    }
    // The import view sits inside this pane's panel, so it gets the same model from here, after
    // the pane's own bindings are made.
    if (importQuoteView)
        importQuoteView->setModel(model());
}

void RBPrefTakeABreak::removeCustomControl()
{
    rbPrefUnbindAll(bindings());
    // Ends the sheet when the pane lets go of its model, so the panel does not stay open with
    // controls that no longer store anything.
    if (advancedPanel->isVisible())
        acionCloseDateTimeAdvanced();
}

void RBPrefTakeABreak::actionOpenDateTimeAdvanced()
{
    advancedPanel->beginSheet();
}

void RBPrefTakeABreak::acionCloseDateTimeAdvanced()
{
    advancedPanel->endSheet();
}

// Greys out the long break rows without changing their values, so the choices are there again when
// the cycle is switched back on. Whether the custom minutes field is visible is a separate matter,
// settled by setLongBreak.
void RBPrefTakeABreak::setIsPomodoroStyleUsed(qint64 value)
{
    m_pomodoro = value;
    for (QWidget* control :
        std::initializer_list<QWidget*> { btnLongBreakAfter, btnLongBreakDuration, btnLongBreakStyle,
            labelLongBreakAfter, labelLongBreakDuration, labelLongBreakStyle, labelCustomLongDuration })
        control->setEnabled(value != 0);
}

// Changes the view and the cached value but writes nothing to the model: a value of 10 shows the
// minutes field, a preset such as 3 hides it.
void RBPrefTakeABreak::setWorkDuration(qint64 value)
{
    m_work = value;
    labelCustomWorkDuration->setVisible(value == customTag);
}

void RBPrefTakeABreak::setShortBreak(qint64 value)
{
    m_short = value;
    labelCustomShortDuration->setVisible(value == customTag);
}

void RBPrefTakeABreak::setLongBreak(qint64 value)
{
    m_long = value;
    labelCustomLongDuration->setVisible(value == customTag);
}

// Shows the stored minutes. The way back is the durationEdited connection made in the constructor,
// not this property.
void RBPrefTakeABreak::setCustomWorkDuration(qint64 value)
{
    m_customWork = value;
    labelCustomWorkDuration->setDuration(value);
}

void RBPrefTakeABreak::setCustomShortBreakDuration(qint64 value)
{
    m_customShort = value;
    labelCustomShortDuration->setDuration(value);
}

void RBPrefTakeABreak::setCustomLongBreakBreakDuration(qint64 value)
{
    m_customLong = value;
    labelCustomLongDuration->setDuration(value);
}

void RBPrefTakeABreak::playSoundAt(qint64 index)
{
    // 0 is "None"; the names follow from 1.
    if (index < 1 || index > m_sounds.size())
        return;
    // Tag 1 is the first name, so the index is one less: with three names, tag 3 plays element 2,
    // while tag 4 has already returned above. The range check also ensures that the number fits an
    // int.
    const QString name = m_sounds.at(int(index - 1));
    // A player set through setSoundPlayer takes the place of the model's own playback.
    if (m_play)
        m_play(name);
    else
        RBPrefTakeABreakModel::playSoundNamed(name);
}

void RBPrefTakeABreak::changeSoundWork()
{
    // The sound is read from the model instead of the signal's argument, which is why the
    // connection has to come after the bindings. Without a model nothing is played.
    if (auto* breaks = modelAs<RBPrefTakeABreakModel>())
        playSoundAt(breaks->endWorkSound());
}

void RBPrefTakeABreak::changeSoundBreak()
{
    if (auto* breaks = modelAs<RBPrefTakeABreakModel>())
        playSoundAt(breaks->endBreakSound());
}
