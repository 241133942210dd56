#include "app/core/settings/QXPreferencesModel.h"

#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/RBPrefBackupRestoreModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/RBPrefSiriShortcutsModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/core/settings/ZVMainMenuModel.h"

#include <mutex>

namespace {
// Recursive, and the hub is published before its models load, so a model that asks for the hub
// while loading gets it (with the models created so far) instead of a deadlock.
std::recursive_mutex hubMutex;
QXPreferencesModel* hub = nullptr;
} // namespace

QXPreferencesModel& QXPreferencesModel::sharedInstance()
{
    std::lock_guard<std::recursive_mutex> lock(hubMutex);
    if (!hub) {
        hub = new QXPreferencesModel();
        hub->addModules();
    }
    return *hub;
}

void QXPreferencesModel::resetSharedInstanceForTesting()
{
    std::lock_guard<std::recursive_mutex> lock(hubMutex);
    delete hub;
    hub = nullptr;
}

QXPreferencesModel::QXPreferencesModel() = default;
QXPreferencesModel::~QXPreferencesModel() = default;

void QXPreferencesModel::addModules()
{
    m_generalModel = RBPrefModelGeneric::create<RBPrefGeneralModel>(this);
    m_menusModel = RBPrefModelGeneric::create<ZVMainMenuModel>(this);
    m_clockModel = RBPrefModelGeneric::create<RBPrefTimeFormatModel>(this);
    m_worldClockModel = RBPrefModelGeneric::create<RBPrefAppearanceModel>(this);
    m_calendarModel = RBPrefModelGeneric::create<RBPrefCalendarModel>(this);
    m_takeABreakModel = RBPrefModelGeneric::create<RBPrefTakeABreakModel>(this);
    m_backupRestoreModel = RBPrefModelGeneric::create<RBPrefBackupRestoreModel>(this);
    m_accessibilityModel = RBPrefModelGeneric::create<RBPrefAccessibilityModel>(this);
    m_widgetModel = RBPrefModelGeneric::create<RBPrefWidgetModel>(this);
    m_siriShortcutsModel = RBPrefModelGeneric::create<RBPrefSiriShortcutsModel>(this);
}

void QXPreferencesModel::reloadPreferences()
{
    for (RBPrefModelGeneric* model : std::initializer_list<RBPrefModelGeneric*> { m_generalModel,
             m_menusModel, m_clockModel, m_worldClockModel, m_calendarModel, m_takeABreakModel,
             m_backupRestoreModel, m_accessibilityModel, m_widgetModel, m_siriShortcutsModel }) {
        if (model)
            model->reloadPreferences();
    }
}
