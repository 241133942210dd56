#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class RBPrefModelGeneric;
class RBPrefGeneralModel;
class ZVMainMenuModel;
class RBPrefTimeFormatModel;
class RBPrefAppearanceModel;
class RBPrefCalendarModel;
class RBPrefTakeABreakModel;
class RBPrefBackupRestoreModel;
class RBPrefAccessibilityModel;
class RBPrefWidgetModel;
class RBPrefSiriShortcutsModel;

// The hub of the settings models: creates one model of each kind once and hands them out. The
// rest of the program reaches the models only through sharedInstance() and these accessors.
class QXPreferencesModel : public QObject {
    Q_OBJECT
public:
    // The hub, created on first use and published once all its models have loaded; kept until
    // the process ends. Main thread only.
    static QXPreferencesModel& sharedInstance();
    // Tests only: destroys the hub and its models; the next sharedInstance() builds them again.
    static void resetSharedInstanceForTesting();

    // Creates and loads the models, in the order general, menus, clock, world clock, calendar,
    // take a break, backup/restore, accessibility, widget, Siri shortcuts.
    void addModules();
    // Reloads every model in the same order.
    void reloadPreferences();

    RBPrefGeneralModel* generalModel() const { return m_generalModel; }
    void setGeneralModel(RBPrefGeneralModel* model) { m_generalModel = model; }
    ZVMainMenuModel* menusModel() const { return m_menusModel; }
    void setMenusModel(ZVMainMenuModel* model) { m_menusModel = model; }
    RBPrefTimeFormatModel* clockModel() const { return m_clockModel; }
    void setClockModel(RBPrefTimeFormatModel* model) { m_clockModel = model; }
    RBPrefAppearanceModel* worldClockModel() const { return m_worldClockModel; }
    void setWorldClockModel(RBPrefAppearanceModel* model) { m_worldClockModel = model; }
    RBPrefCalendarModel* calendarModel() const { return m_calendarModel; }
    void setCalendarModel(RBPrefCalendarModel* model) { m_calendarModel = model; }
    RBPrefTakeABreakModel* takeABreakModel() const { return m_takeABreakModel; }
    void setTakeABreakModel(RBPrefTakeABreakModel* model) { m_takeABreakModel = model; }
    RBPrefBackupRestoreModel* backupRestoreModel() const { return m_backupRestoreModel; }
    void setBackupRestoreModel(RBPrefBackupRestoreModel* model) { m_backupRestoreModel = model; }
    RBPrefAccessibilityModel* accessibilityModel() const { return m_accessibilityModel; }
    void setAccessibilityModel(RBPrefAccessibilityModel* model) { m_accessibilityModel = model; }
    RBPrefWidgetModel* widgetModel() const { return m_widgetModel; }
    void setWidgetModel(RBPrefWidgetModel* model) { m_widgetModel = model; }
    RBPrefSiriShortcutsModel* siriShortcutsModel() const { return m_siriShortcutsModel; }
    void setSiriShortcutsModel(RBPrefSiriShortcutsModel* model) { m_siriShortcutsModel = model; }
    // Never filled: reads null.
    RBPrefModelGeneric* aboutModel() const { return m_aboutModel; }
    void setAboutModel(RBPrefModelGeneric* model) { m_aboutModel = model; }

    // Unretained references the settings window registers; the hub calls neither.
    QObject* delegatePreferencesmaincontroller() const { return m_delegatePreferencesmaincontroller; }
    void setDelegatePreferencesmaincontroller(QObject* delegate)
    {
        m_delegatePreferencesmaincontroller = delegate;
    }
    QObject* delegatePreferencesviewcontroller() const { return m_delegatePreferencesviewcontroller; }
    void setDelegatePreferencesviewcontroller(QObject* delegate)
    {
        m_delegatePreferencesviewcontroller = delegate;
    }

    ~QXPreferencesModel() override;

private:
    QXPreferencesModel();
    void followTimeEngineOptions();

    RBPrefGeneralModel* m_generalModel = nullptr;
    ZVMainMenuModel* m_menusModel = nullptr;
    RBPrefTimeFormatModel* m_clockModel = nullptr;
    RBPrefAppearanceModel* m_worldClockModel = nullptr;
    RBPrefCalendarModel* m_calendarModel = nullptr;
    RBPrefTakeABreakModel* m_takeABreakModel = nullptr;
    RBPrefBackupRestoreModel* m_backupRestoreModel = nullptr;
    RBPrefAccessibilityModel* m_accessibilityModel = nullptr;
    RBPrefWidgetModel* m_widgetModel = nullptr;
    RBPrefSiriShortcutsModel* m_siriShortcutsModel = nullptr;
    RBPrefModelGeneric* m_aboutModel = nullptr;
    QPointer<QObject> m_delegatePreferencesmaincontroller;
    QPointer<QObject> m_delegatePreferencesviewcontroller;
};
