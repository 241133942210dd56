#include "app/preferences/clock/RBWCPrefGeneralMars.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/preferences/RBPrefBindings.h"
#include "app/preferences/RBPrefLocalized.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {
QList<RBPrefBinding> bindingsOf(const RBWCPrefGeneralMars* tab)
{
    return { { tab->btnMarsCustom(), "checked", "marsCustom" },
        { tab->btnMarsCustom(), "enabled", "marsCustomEnabled" },
        { tab->btnMarslmst(), "checked", "marsLmst" }, { tab->btnMarslmst(), "enabled", "marsLmstEnabled" },
        { tab->btnMarsltst(), "checked", "marsLtst" }, { tab->btnMarsltst(), "enabled", "marsLtstEnabled" } };
}
} // namespace

RBWCPrefGeneralMars::RBWCPrefGeneralMars(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
    , m_btnMarsCustom(new QCheckBox(prefLocalized("Use a Mars time of its own"), this))
    , m_btnMarslmst(new QCheckBox(prefLocalized("Local mean solar time"), this))
    , m_btnMarsltst(new QCheckBox(prefLocalized("Local true solar time"), this))
{
    column()->addWidget(m_btnMarsCustom);
    for (QCheckBox* box : { m_btnMarslmst, m_btnMarsltst }) {
        box->setContentsMargins(20, 0, 0, 0);
        column()->addWidget(box);
    }
    column()->addStretch(1);
}

void RBWCPrefGeneralMars::attachModelToView()
{
    rbPrefBindAll(bindingsOf(this), model());
}

void RBWCPrefGeneralMars::removeCustomControl()
{
    rbPrefUnbindAll(bindingsOf(this));
}
