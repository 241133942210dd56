#include "app/preferences/clock/RBWCPrefGeneral.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneral.h"
#include "app/preferences/RBPrefLocalized.h"
#include "platform/core/QXBinding.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

RBWCPrefGeneral::RBWCPrefGeneral(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
    , m_labelCityName(new QLineEdit(this))
    , m_btnShowDaysOff(new QCheckBox(prefLocalized("Show days off in the calendar"), this))
    , m_btnInMenuBar(new QCheckBox(prefLocalized("Use as the menu bar's clock"), this))
{
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_labelCityName->setAccessibleName(prefLocalized("Alias"));
    m_labelCityName->setClearButtonEnabled(true);
    form->addRow(prefLocalized("Alias:"), m_labelCityName);
    column()->addLayout(form);
    column()->addWidget(m_btnShowDaysOff);
    column()->addWidget(m_btnInMenuBar);
    column()->addStretch(1);
    // Every keystroke is kept at once, so closing the pop-up never loses a name.
    connect(m_labelCityName, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_cityAliasName = text;
        if (auto* general = modelAs<RBWorldClockPrefModelGeneral>())
            general->setCityAliasName(text);
    });
}

void RBWCPrefGeneral::attachModelToView()
{
    auto* general = modelAs<RBWorldClockPrefModelGeneral>();
    const bool onEarth = !general->isWorldClockOnMars();
    setIsShowDaysOffEnabled(onEarth);
    setIsCityInMenubarEnabled(onEarth);
    m_labelCityName->setEnabled(!general->isWorldClockDynamic());
    qxbindToObjectWithKeyPath(
        m_btnShowDaysOff, QStringLiteral("checked"), general, QStringLiteral("isShowDaysOff"));
    qxbindToObjectWithKeyPath(
        m_btnInMenuBar, QStringLiteral("checked"), general, QStringLiteral("isCityInMenubar"));
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("cityAliasName"), general, QStringLiteral("cityAliasName"));
}

void RBWCPrefGeneral::removeCustomControl()
{
    qxunbindToObjectWithKeyPath(m_btnShowDaysOff, QStringLiteral("checked"));
    qxunbindToObjectWithKeyPath(m_btnInMenuBar, QStringLiteral("checked"));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("cityAliasName"));
}

void RBWCPrefGeneral::setCityAliasName(const QString& value)
{
    m_cityAliasName = value;
    // Rewriting the field under the user's cursor would move it.
    if (m_labelCityName->text() != value)
        m_labelCityName->setText(value);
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
