/*
 * Offers the Mars time options as three check boxes, the two solar times indented under the first.
 * The tab keeps no state of its own: values and enabled states are bound to the model.
 */
#include "app/preferences/clock/RBWCPrefGeneralMars.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/preferences/RBPrefBindings.h"
#include "app/preferences/RBPrefLocalized.h"

#include "app/interfacekit/buttons/QXButtonMembers.h"

#include <QVBoxLayout>

namespace {
// Each entry names a box, its property and the model's property. Attaching and removing both build
// their list here, so a binding added here is also dropped. Which boxes are enabled is the model's
// decision, not the first box's.
QList<RBPrefBinding> bindingsOf(const RBWCPrefGeneralMars* tab)
{
    return { { tab->btnMarsCustom(), "value", "marsCustom" },
        { tab->btnMarsCustom(), "enabled", "marsCustomEnabled" }, { tab->btnMarslmst(), "value", "marsLmst" },
        { tab->btnMarslmst(), "enabled", "marsLmstEnabled" }, { tab->btnMarsltst(), "value", "marsLtst" },
        { tab->btnMarsltst(), "enabled", "marsLtstEnabled" } };
}
} // namespace

RBWCPrefGeneralMars::RBWCPrefGeneralMars(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
    , m_btnMarsCustom(makeCheckBox(prefLocalized("Use a Mars time of its own"), this))
    , m_btnMarslmst(makeCheckBox(prefLocalized("Local mean solar time"), this))
    , m_btnMarsltst(makeCheckBox(prefLocalized("Local true solar time"), this))
{
    column()->addWidget(m_btnMarsCustom, 0, Qt::AlignLeading);
    for (QXButtonCheckBox* box : { m_btnMarslmst, m_btnMarsltst })
        addIndented(box);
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
