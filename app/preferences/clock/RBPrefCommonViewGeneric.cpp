#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "platform/core/QXBinding.h"

#include <QVBoxLayout>

RBPrefCommonViewGeneric::RBPrefCommonViewGeneric(QWidget* parent)
    : RBPrefViewGeneric(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(16, 12, 16, 12);
    m_column->setSpacing(8);
}

void RBPrefCommonViewGeneric::attachModelToView()
{
    qxbindToObjectWithKeyPath(this, QStringLiteral("windowColor"),
        QXPreferencesModel::sharedInstance().worldClockModel(), QStringLiteral("windowColor"));
}

void RBPrefCommonViewGeneric::removeCustomControl()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("windowColor"));
}

void RBPrefCommonViewGeneric::setWindowColor(qint64 value)
{
    m_windowColor = value;
    qxUINeedRefresh();
}
