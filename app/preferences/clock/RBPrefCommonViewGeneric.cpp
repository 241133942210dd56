/*
 * Builds what the settings tabs share: one column, factories for their controls, and a windowColor
 * property bound to the appearance settings. The constructor makes the column, and subclasses then
 * fill it through column() and addIndented(). attachModelToView() and removeCustomControl() are a
 * pair, the second dropping the binding the first made.
 */
#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "platform/core/QXBinding.h"

#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/QXTextField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

RBPrefCommonViewGeneric::RBPrefCommonViewGeneric(QWidget* parent)
    : RBPrefViewGeneric(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(16, 12, 16, 12);
    m_column->setSpacing(8);
}

QXButtonCheckBox* RBPrefCommonViewGeneric::makeCheckBox(const QString& title, QWidget* parent)
{
    auto* box = new QXButtonCheckBox(parent);
    box->setTitle(title);
    box->setAccessibilityHelp(title);
    box->initControl();
    return box;
}

QXBCLabel* RBPrefCommonViewGeneric::makeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QXBCLabel(parent);
    // A caption reads in the controls' own style, so that it grows with them at every text size.
    label->setFont(QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0));
    label->setStringValue(text);
    label->initControl();
    return label;
}

QXTextField* RBPrefCommonViewGeneric::makeTextField(const QString& accessibleName, QWidget* parent)
{
    auto* field = new QXTextField(parent);
    field->setAccessibleName(accessibleName);
    // The QLineEdit inside is a widget of its own to assistive tools, so the name goes on it as
    // well as on the control around it.
    field->editor()->setAccessibleName(accessibleName);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return field;
}

void RBPrefCommonViewGeneric::addIndented(QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(20);
    row->addWidget(control);
    // The stretch takes the spare width, which keeps the control right behind its 20 pixel indent.
    row->addStretch(1);
    m_column->addLayout(row);
}

void RBPrefCommonViewGeneric::attachModelToView()
{
    // The source is the shared world clock model and not the tab's own model(), so the colour
    // doesn't depend on which clock is edited.
    qxbindToObjectWithKeyPath(this, QStringLiteral("windowColor"),
        QXPreferencesModel::sharedInstance().worldClockModel(), QStringLiteral("windowColor"));
}

void RBPrefCommonViewGeneric::removeCustomControl()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("windowColor"));
}

void RBPrefCommonViewGeneric::setWindowColor(qint64 value)
{
    // Equal values aren't filtered out: each call asks for a refresh.
    m_windowColor = value;
    qxUINeedRefresh();
}
