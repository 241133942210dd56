#include "app/preferences/clock/RBWCPrefTimeFormat.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/preferences/RBPrefBindings.h"
#include "app/preferences/RBPrefLocalized.h"
#include "platform/core/QXBinding.h"

#include <QCheckBox>
#include <QVBoxLayout>

RBWCPrefTimeFormat::RBWCPrefTimeFormat(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
    , m_btnCustom(new QCheckBox(prefLocalized("Use a time format of its own"), this))
    , m_btn24h(new QCheckBox(prefLocalized("24-hour clock"), this))
    , m_btnAmpm(new QCheckBox(prefLocalized("Show AM/PM"), this))
    , m_btnUnix(new QCheckBox(prefLocalized("Unix time"), this))
    , m_btnSeconds(new QCheckBox(prefLocalized("Show seconds"), this))
    , m_btnMarsoldate(new QCheckBox(prefLocalized("Mars sol date"), this))
{
    column()->addWidget(m_btnCustom);
    // The choices belong to the override: indented under it, as the desktop shows dependants.
    for (QCheckBox* box : { m_btn24h, m_btnAmpm, m_btnUnix, m_btnMarsoldate, m_btnSeconds }) {
        box->setContentsMargins(20, 0, 0, 0);
        column()->addWidget(box);
    }
    column()->addStretch(1);
    setShowUnixisHidden(false);
}

namespace {
QList<RBPrefBinding> bindingsOf(const RBWCPrefTimeFormat* tab)
{
    return { { tab->btnCustom(), "checked", "custom" }, { tab->btnCustom(), "enabled", "customisEnabled" },
        { tab->btn24h(), "checked", "use24h" }, { tab->btn24h(), "enabled", "use24hisEnabled" },
        { tab->btnAmpm(), "checked", "showAMPM" }, { tab->btnAmpm(), "enabled", "showAMPMisEnabled" },
        { tab->btnUnix(), "checked", "showUnix" }, { tab->btnUnix(), "enabled", "showUnixisEnabled" },
        { tab->btnSeconds(), "checked", "showSeconds" },
        { tab->btnSeconds(), "enabled", "showSecondsisEnabled" },
        { tab->btnMarsoldate(), "checked", "showMarSolDate" },
        { tab->btnMarsoldate(), "enabled", "showMarSolDateisEnabled" } };
}
} // namespace

void RBWCPrefTimeFormat::attachModelToView()
{
    rbPrefBindAll(bindingsOf(this), model());
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("showUnixisHidden"), model(), QStringLiteral("showUnixisHidden"));
}

void RBWCPrefTimeFormat::removeCustomControl()
{
    rbPrefUnbindAll(bindingsOf(this));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("showUnixisHidden"));
}

void RBWCPrefTimeFormat::setShowUnixisHidden(bool hidden)
{
    m_showUnixisHidden = hidden;
    m_btnUnix->setHidden(hidden);
    m_btnMarsoldate->setHidden(!hidden);
}
