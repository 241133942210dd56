/*
 * Check boxes for a clock's own time format, driven by bindings to the model. Each box is bound
 * twice, its value to an option and its enabled state to that option's isEnabled key, so the model
 * decides which boxes can be used. The tab binds itself too, to showUnixisHidden, whose setter
 * swaps two of the boxes.
 */
#include "app/preferences/clock/RBWCPrefTimeFormat.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/preferences/RBPrefBindings.h"
#include "app/preferences/RBPrefLocalized.h"
#include "platform/core/QXBinding.h"

#include "app/interfacekit/buttons/QXButtonMembers.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RBWCPrefTimeFormat::RBWCPrefTimeFormat(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
    , m_btnCustom(makeCheckBox(prefLocalized("Use a time format of its own"), this))
    , m_btn24h(makeCheckBox(prefLocalized("24-hour clock"), this))
    , m_btnAmpm(makeCheckBox(prefLocalized("Show AM/PM"), this))
    , m_btnUnix(makeCheckBox(prefLocalized("Unix time"), this))
    , m_btnSeconds(makeCheckBox(prefLocalized("Show seconds"), this))
    , m_btnMarsoldate(makeCheckBox(prefLocalized("Mars sol date"), this))
{
    column()->addWidget(m_btnCustom, 0, Qt::AlignLeading);
    // The choices belong to the override: indented under it, as the desktop shows dependants.
    for (QXButtonCheckBox* box : { m_btn24h, m_btnAmpm, m_btnUnix, m_btnMarsoldate, m_btnSeconds })
        addIndented(box);
    column()->addStretch(1);
    // Puts the two boxes that exclude each other in a definite state before a model is attached.
    setShowUnixisHidden(false);
}

namespace {
// Shared by attaching and removing, so the two stay matched. A new box needs its value and enabled
// pairs here, or it appears in the tab without following the model.
QList<RBPrefBinding> timeFormatBindingsOf(const RBWCPrefTimeFormat* tab)
{
    return { { tab->btnCustom(), "value", "custom" }, { tab->btnCustom(), "enabled", "customisEnabled" },
        { tab->btn24h(), "value", "use24h" }, { tab->btn24h(), "enabled", "use24hisEnabled" },
        { tab->btnAmpm(), "value", "showAMPM" }, { tab->btnAmpm(), "enabled", "showAMPMisEnabled" },
        { tab->btnUnix(), "value", "showUnix" }, { tab->btnUnix(), "enabled", "showUnixisEnabled" },
        { tab->btnSeconds(), "value", "showSeconds" },
        { tab->btnSeconds(), "enabled", "showSecondsisEnabled" },
        { tab->btnMarsoldate(), "value", "showMarSolDate" },
        { tab->btnMarsoldate(), "enabled", "showMarSolDateisEnabled" } };
}
} // namespace

void RBWCPrefTimeFormat::attachModelToView()
{
    rbPrefBindAll(timeFormatBindingsOf(this), model());
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("showUnixisHidden"), model(), QStringLiteral("showUnixisHidden"));
}

void RBWCPrefTimeFormat::removeCustomControl()
{
    rbPrefUnbindAll(timeFormatBindingsOf(this));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("showUnixisHidden"));
}

// One flag sets both boxes in opposite ways: true hides Unix time and shows the Mars sol date,
// false does the reverse, so the two are not offered together.
void RBWCPrefTimeFormat::setShowUnixisHidden(bool hidden)
{
    m_showUnixisHidden = hidden;
    m_btnUnix->setHidden(hidden);
    m_btnMarsoldate->setHidden(!hidden);
}
