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

#include "app/core/support/ZVMainThread.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"

namespace {

std::unique_ptr<QXPreferencesModel>& hubSlot()
{
    // The shared hub, once its models have loaded. Never destroyed at exit: its models stop
    // observing centres that may already be gone by then.
    static auto* hub = new std::unique_ptr<QXPreferencesModel>();
    return *hub;
}

} // namespace

QXPreferencesModel& QXPreferencesModel::sharedInstance()
{
    ZV_ASSERT_MAIN_THREAD();
    std::unique_ptr<QXPreferencesModel>& hub = hubSlot();
    if (!hub) {
        // Published only once every model has loaded: nobody sees a hub with missing models. A
        // model must therefore not ask for the hub while it loads; debug builds stop there, and
        // release builds hand out the hub being built rather than building a second one.
        static QXPreferencesModel* building = nullptr;
        if (building) {
            Q_ASSERT_X(false, Q_FUNC_INFO, "the settings hub was asked for while its models load");
            return *building;
        }
        std::unique_ptr<QXPreferencesModel> built(new QXPreferencesModel());
        building = built.get();
        built->addModules();
        building = nullptr;
        hub = std::move(built);
    }
    return *hub;
}

void QXPreferencesModel::resetSharedInstanceForTesting()
{
    ZV_ASSERT_MAIN_THREAD();
    hubSlot().reset();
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
    followTimeEngineOptions();
}

void QXPreferencesModel::followTimeEngineOptions()
{
    // The time engine never reads the settings: the models hand it the options it uses, now and
    // on every change (a change announces itself before it posts the locale notice the engine
    // rebuilds on).
    if (RBPrefCalendarModel* calendar = m_calendarModel) {
        auto push = [calendar] {
            QXDateCalendarTimeZone& engine = QXDateCalendarTimeZone::sharedInstance();
            engine.setCalendarStartWeekOn(calendar->calendarStartWeekOn());
            engine.setCalendarYearlyQuarterStart(calendar->calendarYearlyQuarterStart());
            engine.setCalendarWeekStyleStandard(calendar->calendarWeekStyleStandard());
            engine.setCalendarWeekMinimumDays(calendar->calendarWeekMinimumDays());
        };
        for (auto signal : { &RBPrefCalendarModel::calendarStartWeekOnChanged,
                 &RBPrefCalendarModel::calendarYearlyQuarterStartChanged,
                 &RBPrefCalendarModel::calendarWeekStyleStandardChanged,
                 &RBPrefCalendarModel::calendarWeekMinimumDaysChanged })
            connect(calendar, signal, this, push);
        push();
    }
    if (RBPrefTimeFormatModel* clock = m_clockModel) {
        auto push = [clock] {
            QXDateTimeFormatter& formatter = QXDateTimeFormatter::sharedInstance();
            formatter.setGlobalOptions(clock->clockTimeAndDateOption());
            formatter.setCustomFormatDateString(clock->customFormatDateString());
        };
        connect(clock, &RBPrefTimeFormatModel::clockTimeAndDateOptionChanged, this, push);
        connect(clock, &RBPrefTimeFormatModel::customFormatDateStringChanged, this, push);
        push();
    }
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
