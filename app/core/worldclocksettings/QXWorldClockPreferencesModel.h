#pragma once

#include "app/core/support/ZVSettingsKeys.h"

#include <QObject>
#include <QString>

class RBWorldClockPrefModelGeneral;
class RBWorldClockPrefModelBusinessHours;
class RBWorldClockPrefModelDaysOff;
class RBWorldClockPrefModelTimeFormat;
class RBWorldClockPrefModelNotes;
class RBWorldClockPrefModelMars;

// The per-clock settings of the world clock being edited: the id of that clock, the tab shown
// last, and one model per tab (general, business hours, days off, time format, notes, Mars), all
// reading and writing that clock's record. Main thread only.
class QXWorldClockPreferencesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 lastOpenTab READ lastOpenTab WRITE setLastOpenTab NOTIFY lastOpenTabChanged)
    Q_PROPERTY(QString bundleIdentifier READ bundleIdentifier WRITE setBundleIdentifier NOTIFY
            bundleIdentifierChanged)

public:
    static constexpr const char* lastOpenTabKey = ZVSettingsKeys::worldClockPrefsLastOpenTab;

    // Created on first use with its six models, then reads the last tab shown.
    static QXWorldClockPreferencesModel& sharedInstance();
    // Tests only: destroys the singleton; the next sharedInstance() builds it again.
    static void resetSharedInstanceForTesting();

    qint64 lastOpenTab() const { return m_lastOpenTab; }
    // Stores the tab index and writes it to the settings store.
    void setLastOpenTab(qint64 tab);

    QString bundleIdentifier() const { return m_bundleIdentifier; }
    // Selects the clock to edit (also for the world-clock model's record of the edited clock) and
    // reloads the six models from its record.
    void setBundleIdentifier(const QString& identifier);

    // The edited clock's title: the localized name of its city, else its "City"; not its alias.
    QString cityTitle() const;

    RBWorldClockPrefModelGeneral* generalModel() const { return m_generalModel; }
    RBWorldClockPrefModelBusinessHours* businessHoursModel() const { return m_businessHoursModel; }
    RBWorldClockPrefModelDaysOff* daysOffModel() const { return m_daysOffModel; }
    RBWorldClockPrefModelTimeFormat* timeFormatModel() const { return m_timeFormatModel; }
    RBWorldClockPrefModelNotes* notesModel() const { return m_notesModel; }
    RBWorldClockPrefModelMars* marsModel() const { return m_marsModel; }

signals:
    void lastOpenTabChanged();
    void bundleIdentifierChanged();

private:
    QXWorldClockPreferencesModel();
    ~QXWorldClockPreferencesModel() override;

    qint64 m_lastOpenTab = 0;
    QString m_bundleIdentifier;
    RBWorldClockPrefModelGeneral* m_generalModel = nullptr;
    RBWorldClockPrefModelBusinessHours* m_businessHoursModel = nullptr;
    RBWorldClockPrefModelDaysOff* m_daysOffModel = nullptr;
    RBWorldClockPrefModelTimeFormat* m_timeFormatModel = nullptr;
    RBWorldClockPrefModelNotes* m_notesModel = nullptr;
    RBWorldClockPrefModelMars* m_marsModel = nullptr;
};
