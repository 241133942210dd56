/*
 * Edits a clock's alias and its two check boxes, days off in the calendar and use in the menu bar.
 * The boxes are bound straight to the model, while the alias goes through this tab's cityAliasName
 * property on its way in and is written to the model by the text field's handler on its way out.
 * Which controls are enabled is worked out once in attachModelToView(), from the kind of clock.
 */
#include "app/preferences/clock/RBWCPrefGeneral.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneral.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/QXTextField.h"
#include "app/preferences/RBPrefLocalized.h"
#include "platform/core/QXBinding.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

RBWCPrefGeneral::RBWCPrefGeneral(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
    , m_labelCityName(makeTextField(prefLocalized("Alias"), this))
    , m_btnShowDaysOff(makeCheckBox(prefLocalized("Show days off in the calendar"), this))
    , m_btnInMenuBar(makeCheckBox(prefLocalized("Use as the menu bar's clock"), this))
{
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_labelCityName->editor()->setClearButtonEnabled(true);
    form->addRow(makeLabel(prefLocalized("Alias:"), this), m_labelCityName);
    column()->addLayout(form);
    column()->addWidget(m_btnShowDaysOff, 0, Qt::AlignLeading);
    column()->addWidget(m_btnInMenuBar, 0, Qt::AlignLeading);
    column()->addStretch(1);
    // Every keystroke is kept at once, so closing the pop-up never loses a name.
    connect(m_labelCityName->editor(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Qt sends textEdited for the user's edits but not for text set by code, so a name
        // arriving from the model isn't written back from here.
        m_cityAliasName = text;
        if (auto* general = modelAs<RBWorldClockPrefModelGeneral>())
            general->setCityAliasName(text);
    });
}

void RBWCPrefGeneral::attachModelToView()
{
    // A general model has to be set before this call, since it is read at once to choose what is
    // enabled.
    auto* general = modelAs<RBWorldClockPrefModelGeneral>();
    const bool onEarth = !general->isWorldClockOnMars();
    setIsShowDaysOffEnabled(onEarth);
    setIsCityInMenubarEnabled(onEarth);
    // A dynamic clock shows its alias but doesn't let the user edit it.
    m_labelCityName->setEnabled(!general->isWorldClockDynamic());
    m_btnShowDaysOff->setIsAccessibilitySpecialLabel(true);
    m_btnInMenuBar->setIsAccessibilitySpecialLabel(true);
    qxbindToObjectWithKeyPath(
        m_btnShowDaysOff, QStringLiteral("value"), general, QStringLiteral("isShowDaysOff"));
    qxbindToObjectWithKeyPath(
        m_btnInMenuBar, QStringLiteral("value"), general, QStringLiteral("isCityInMenubar"));
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("cityAliasName"), general, QStringLiteral("cityAliasName"));
}

void RBWCPrefGeneral::removeCustomControl()
{
    // Only the three bindings need dropping; the enabled states were set directly.
    qxunbindToObjectWithKeyPath(m_btnShowDaysOff, QStringLiteral("value"));
    qxunbindToObjectWithKeyPath(m_btnInMenuBar, QStringLiteral("value"));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("cityAliasName"));
}

void RBWCPrefGeneral::setCityAliasName(const QString& value)
{
    // The member takes the value in either case, but the field only when its text differs. If
    // "Rome" is typed and the model reports "Rome" back, the field is left alone.
    m_cityAliasName = value;
    // Rewriting the field under the user's cursor would move it.
    if (m_labelCityName->stringValue() != value)
        m_labelCityName->setStringValue(value);
}

void RBWCPrefGeneral::setIsShowDaysOffEnabled(bool value)
{
    m_isShowDaysOffEnabled = value;
    m_btnShowDaysOff->setEnabled(value);
}

void RBWCPrefGeneral::setIsCityInMenubarEnabled(bool value)
{
    m_isCityInMenubarEnabled = value;
    m_btnInMenuBar->setEnabled(value);
}
