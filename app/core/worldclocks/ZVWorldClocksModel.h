#pragma once

#include "platform/core/Date.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

class ZVClockUnitClockTimeZoneObject;

namespace platform {
struct Notification;
}

// The in-memory copy of the user's world clocks that every screen reads: the records by clock id,
// the display order, each clock's weekly days off, the selection, the clock whose days off the
// calendar shows, the clock being edited and one time object per clock. Each load also makes the
// clock marked "ShowInMenuBar" the reference clock of the whole program. Main thread only.
class ZVWorldClocksModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList worldClocksOrder READ worldClocksOrder NOTIFY worldClocksOrderChanged)
    Q_PROPERTY(QStringList worldClockSelected READ worldClockSelected NOTIFY worldClockSelectedChanged)
    Q_PROPERTY(QString activeDaysOffBundleIdentifier READ activeDaysOffBundleIdentifier NOTIFY
            activeDaysOffBundleIdentifierChanged)
    Q_PROPERTY(QString bundleIdentifier READ bundleIdentifier WRITE setBundleIdentifier NOTIFY
            bundleIdentifierChanged)

public:
    using Records = QMap<QString, QVariantMap>;
    using TimeZoneObject = std::shared_ptr<ZVClockUnitClockTimeZoneObject>;

    static constexpr const char* worldClocksDidReOrderNotice = "ZVWorldClocksDidReOrder";
    static constexpr const char* worldClockUnSelectAllNotice = "ZVWorldClockUnSelectAll";

    // Created on first use (only registering its observers) and kept until the process ends.
    static ZVWorldClocksModel& sharedInstance();
    // Tests only: destroys the model; the next sharedInstance() makes a new, unloaded one.
    static void resetSharedInstanceForTesting();

    // The fallback record of Paris that views without a clock read; a new dictionary on every
    // call, never stored.
    static QVariantMap unitClockParisModel();
    QVariantMap dummyWorldClock() const { return unitClockParisModel(); }

    // Weekday numbers (1 Sunday ... 7 Saturday) of a "Weekly_Days_Off" text: the integer value of
    // every comma-separated part that is not 0, in order; none for a null text.
    static QList<qint64> daysOffFromString(const QString& text);

    // Start-up: creates the selection and loads the model.
    void initController();
    // Reloads records, order, days off, reference clock and time objects from the store, then
    // posts "ZVWorldClocksToBeReloaded".
    void updateWorldClocksModel();
    // After a per-clock edit of a record: recomputes days off and the reference clock, stores every
    // record and posts "QXForceUpdateWorldClockComplication".
    void updateWorldClocksModelFromPreferences();
    // The order becomes a copy of the array (empty for none); not stored.
    void updateWorldClocksOrderArrayWith(const std::optional<QStringList>& order);

    const Records& worldClocks() const { return m_worldClocks; }
    // The record of a clock; none for a null or unknown id.
    std::optional<QVariantMap> recordForBundleIdentifier(const QString& identifier) const;
    // The order; the ids of every record when no order was ever set.
    QStringList worldClocksOrder() const;
    const QMap<QString, QList<qint64>>& daysOffperWorldClock() const { return m_daysOffperWorldClock; }
    const QMap<QString, TimeZoneObject>& timeZoneObjects() const { return m_timeZoneObjects; }
    QStringList worldClockSelected() const { return m_worldClockSelected.value_or(QStringList()); }
    QString activeDaysOffBundleIdentifier() const { return m_activeDaysOffBundleIdentifier; }

    // The clock edited in the per-clock settings (null: none).
    QString bundleIdentifier() const { return m_bundleIdentifier; }
    void setBundleIdentifier(const QString& identifier);
    // The edited clock's record; the fallback record when no clock is edited or the edited clock
    // has no record (edits of it are then lost).
    QVariantMap modelData() const;
    // Sets one key of the edited clock's record (an invalid value removes the key); false, and
    // nothing changed, when no stored clock is edited.
    bool setModelDataValueForKey(const QVariant& value, const QString& key);

    // The display name of a clock: alias, else localized name, else "City"; null for unknown ids.
    QString cityNameFor(const QString& identifier) const;
    // The time object of a clock; none for an unknown id; a new object on the system zone for a
    // null id.
    TimeZoneObject timeZoneObjectForBundleIdentifier(const QString& identifier) const;
    std::optional<QList<qint64>> daysOffperWorldClockForBundleIdentifier(const QString& identifier) const;
    std::optional<QList<qint64>> activeWorldClockDaysOff() const;
    std::optional<QVariantMap> activeWorldClockHolidays() const;
    // The key under which `holidays` holds the holiday of the day that begins at `dayStart`. A
    // holiday is stored under the start of its day in the menu-bar clock's zone of the moment it was
    // entered: the system zone's or any clock's. The same date's start in each of those zones is
    // looked up too, so that a holiday stays on its date whichever clock is in the menu bar.
    std::optional<QString> holidayKeyForDay(const QVariantMap& holidays, platform::Date dayStart) const;

    // When the edited clock's record has the key set, clears it on every other record (in memory).
    void checkUnicityOfSettingName(const QString& key);

    // Selection; each posts "ZVWorldClockSelectionDidChange" for a non-null argument, changed or not.
    void selectWorldClockForBundleIdentifier(const QString& identifier);
    void unSelectWorldClockForBundleIdentifier(const QString& identifier);
    void selectAllWorldClocks();
    void unSelectAllWorldClocks();
    bool isWorldClockForBundleIdentifierSelected(const QString& identifier) const;

signals:
    void worldClocksOrderChanged();
    void worldClockSelectedChanged();
    void activeDaysOffBundleIdentifierChanged();
    void bundleIdentifierChanged();

private:
    ZVWorldClocksModel();
    ~ZVWorldClocksModel() override;

    void updateDaysOffDictionary();
    void updateActiveClockTimeZone();
    void updateTimeZoneObjects();
    void localeDidUpdate();
    void postSelectionDidChange();
    void setOrder(const std::optional<QStringList>& order);

    Records m_worldClocks;
    std::optional<QStringList> m_worldClocksOrder;
    QMap<QString, QList<qint64>> m_daysOffperWorldClock;
    QMap<QString, TimeZoneObject> m_timeZoneObjects;
    std::optional<QStringList> m_worldClockSelected; // none until initController()
    QString m_activeDaysOffBundleIdentifier;
    QString m_bundleIdentifier;
};
