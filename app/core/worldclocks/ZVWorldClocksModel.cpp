/*
 * Loads the clock records and their order from the settings store, derives each clock's days off,
 * the reference time zone and the time objects from them, and announces changes by notices and
 * signals. A load fills the records first, then the order, then the derived data, and posts the
 * reload notice last, so that its observers find the new state. Edits go the other way:
 * setModelDataValueForKey() changes a record in memory, and
 * updateWorldClocksModelFromPreferences() recomputes and stores the whole set. A load replaces the
 * records, so an edit not yet stored is lost.
 */
#include "app/core/worldclocks/ZVWorldClocksModel.h"

#include "app/core/support/ZVKey.h"
#include "app/core/support/ZVMainThread.h"
#include "app/core/support/ZVNotices.h"

#include "app/core/cityname/ZVCityNameProvider.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "platform/core/NotificationCenter.h"

using zv::key;

namespace {

// Returned by reference so that sharedInstance() and the test reset assign the same variable.
ZVWorldClocksModel*& instancePointer()
{
    static ZVWorldClocksModel* instance = nullptr; // the shared one; tests may rebuild it
    return instance;
}

void post(const char* name)
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

} // namespace

// The null test and the creation take no lock; they rely on all calls coming from the main thread,
// which the assertion checks.
ZVWorldClocksModel& ZVWorldClocksModel::sharedInstance()
{
    ZV_ASSERT_MAIN_THREAD();
    ZVWorldClocksModel*& instance = instancePointer();
    if (!instance)
        instance = new ZVWorldClocksModel();
    return *instance;
}

// References taken from sharedInstance() before this call dangle afterwards. The pointer must be
// nulled, or the next sharedInstance() would return the deleted model.
void ZVWorldClocksModel::resetSharedInstanceForTesting()
{
    ZV_ASSERT_MAIN_THREAD();
    delete instancePointer();
    instancePointer() = nullptr;
}

// Registers observers but loads nothing: records and order stay unset until initController() or
// the first list or locale notice.
ZVWorldClocksModel::ZVWorldClocksModel()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, key(ZVNotices::worldClocksListDidUpdate),
        [this](const platform::Notification&) { updateWorldClocksModel(); });
    center.addObserver(this, key(worldClockUnSelectAllNotice),
        [this](const platform::Notification&) { unSelectAllWorldClocks(); });
    center.addObserver(
        this, key(ZVNotices::localeDidUpdate), [this](const platform::Notification&) { localeDidUpdate(); });
}

// The observers capture a raw this, so a notice posted after destruction would call into a dead
// object if they stayed registered.
ZVWorldClocksModel::~ZVWorldClocksModel()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QVariantMap ZVWorldClocksModel::unitClockParisModel()
{
    // The weekly days off "7,1" come out of daysOffFromString() as 7 and 1, Saturday and Sunday.
    return QVariantMap {
        { key(WorldClockRecord::cityKey), QStringLiteral("Paris") },
        { key(WorldClockRecord::cityAliasKey), QString("") },
        { key(WorldClockRecord::countryCodeKey), QStringLiteral("FR") },
        { key(WorldClockRecord::customHolidaysKey), QVariantMap() },
        { key(WorldClockRecord::showDaysOffKey), false },
        { key(WorldClockRecord::showInMenuBarKey), false },
        { key(WorldClockRecord::timeFormatOverwriteKey), QString("") },
        { key(WorldClockRecord::timeZoneKey), QStringLiteral("Europe/Paris") },
        { key(WorldClockRecord::weeklyDaysOffKey), QStringLiteral("7,1") },
        { key(WorldClockRecord::workingHoursKey), QVariantMap() },
        { key(WorldClockRecord::isTimeZoneDynamicKey), false },
        { key(WorldClockRecord::latitudeKey), QStringLiteral("48.85341") },
        { key(WorldClockRecord::longitudeKey), QStringLiteral("2.3488") },
        { key(WorldClockRecord::refKey), QVariant::fromValue<qlonglong>(2988507) },
    };
}

// Parts worth 0 are dropped, but duplicates and numbers above 7 are kept as they are: "7,0,1"
// gives 7 and 1, "7,7" gives 7 twice.
QList<qint64> ZVWorldClocksModel::daysOffFromString(const QString& text)
{
    QList<qint64> days;
    if (text.isNull())
        return days;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const qint64 day = WorldClockRecord::leadingIntegerValue(part);
        if (day != 0)
            days.append(day);
    }
    return days;
}

void ZVWorldClocksModel::initController()
{
    // Created only once, so a second call reloads the clocks and keeps the selection. Until this
    // has run, the selection methods change nothing, though they still post their notice.
    if (!m_worldClockSelected) {
        m_worldClockSelected = QStringList();
        emit worldClockSelectedChanged();
    }
    updateWorldClocksModel();
}

void ZVWorldClocksModel::updateWorldClocksModel()
{
    // Only dictionaries are clocks: anything else under an id (a damaged file) is left out.
    Records records;
    const QVariantMap stored = ZVUCPreferences::getDicoOfClocksUnit();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QVariantMap)
            records.insert(it.key(), it.value().toMap());
    }
    m_worldClocks = records;

    // Entries that are not strings are skipped. The order is not matched against the records, so
    // its readers must expect ids for which recordForBundleIdentifier() returns none.
    QStringList order;
    for (const QVariant& id : ZVUCPreferences::getClocksUnitOrder()) {
        if (id.typeId() == QMetaType::QString)
            order.append(id.toString());
    }
    // With no usable order, the record ids in the map's sorted key order take its place and are
    // stored, so that later loads start from the same sequence.
    if (order.isEmpty()) {
        order = m_worldClocks.keys();
        ZVUCPreferences::saveClocksUnitOrder(QVariantList(order.cbegin(), order.cend()));
    }
    setOrder(order);

    // These three read m_worldClocks, so they must follow its replacement above.
    updateDaysOffDictionary();
    updateActiveClockTimeZone();
    updateTimeZoneObjects();
    post(ZVNotices::worldClocksToBeReloaded);
}

// Memory is the source here: the stored table is overwritten as a whole, including any change made
// in the store since the last load. The order and the time objects are left as they are.
void ZVWorldClocksModel::updateWorldClocksModelFromPreferences()
{
    updateDaysOffDictionary();
    updateActiveClockTimeZone();
    QVariantMap clocks;
    for (auto it = m_worldClocks.cbegin(); it != m_worldClocks.cend(); ++it)
        clocks.insert(it.key(), it.value());
    ZVUCPreferences::saveDicoOfClocksUnit(clocks);
    post(ZVNotices::forceUpdateWorldClockComplication);
}

// No array becomes an empty order, which is not the same as an order never set: worldClocksOrder()
// then returns no ids instead of the ids of every record.
void ZVWorldClocksModel::updateWorldClocksOrderArrayWith(const std::optional<QStringList>& order)
{
    setOrder(order.value_or(QStringList()));
}

void ZVWorldClocksModel::setOrder(const std::optional<QStringList>& order)
{
    // An order never set differs from an empty one, so the first load emits the signal even when
    // there are no clocks.
    if (m_worldClocksOrder == order)
        return;
    m_worldClocksOrder = order;
    emit worldClocksOrderChanged();
}

std::optional<QVariantMap> ZVWorldClocksModel::recordForBundleIdentifier(const QString& identifier) const
{
    // QString compares null and empty as equal, so without this test a null id would find a record
    // stored under an empty id.
    if (identifier.isNull())
        return std::nullopt;
    const auto it = m_worldClocks.constFind(identifier);
    if (it == m_worldClocks.cend())
        return std::nullopt;
    // This is a copy: changing it does not change the model. Edits go through
    // setModelDataValueForKey().
    return *it;
}

QStringList ZVWorldClocksModel::worldClocksOrder() const
{
    return m_worldClocksOrder ? *m_worldClocksOrder : m_worldClocks.keys();
}

void ZVWorldClocksModel::setBundleIdentifier(const QString& identifier)
{
    // The null state is compared separately because == takes a null and an empty id as equal,
    // while only the null one means that no clock is edited.
    if (m_bundleIdentifier == identifier && m_bundleIdentifier.isNull() == identifier.isNull())
        return;
    m_bundleIdentifier = identifier;
    emit bundleIdentifierChanged();
}

QVariantMap ZVWorldClocksModel::modelData() const
{
    return recordForBundleIdentifier(m_bundleIdentifier).value_or(unitClockParisModel());
}

// The change stays in memory and emits nothing; updateWorldClocksModelFromPreferences() has to
// follow to store it and refresh what is derived from the record.
bool ZVWorldClocksModel::setModelDataValueForKey(const QVariant& value, const QString& key)
{
    if (m_bundleIdentifier.isNull())
        return false;
    const auto it = m_worldClocks.find(m_bundleIdentifier);
    if (it == m_worldClocks.end())
        return false;
    if (value.isValid())
        it->insert(key, value);
    else
        it->remove(key);
    return true;
}

QString ZVWorldClocksModel::cityNameFor(const QString& identifier) const
{
    const std::optional<QVariantMap> record = recordForBundleIdentifier(identifier);
    return record ? ZVCityNameProvider::cityNameForData(record) : QString();
}

ZVWorldClocksModel::TimeZoneObject ZVWorldClocksModel::timeZoneObjectForBundleIdentifier(
    const QString& identifier) const
{
    // This object is not entered in m_timeZoneObjects, so each call with a null id gives the
    // caller a separate one.
    if (identifier.isNull()) {
        auto object = std::make_shared<ZVClockUnitClockTimeZoneObject>();
        object->setBundleIdentifier(QString());
        return object;
    }
    return m_timeZoneObjects.value(identifier);
}

// None means that there is no such clock; an empty list means a clock without weekly days off.
std::optional<QList<qint64>> ZVWorldClocksModel::daysOffperWorldClockForBundleIdentifier(
    const QString& identifier) const
{
    if (identifier.isNull())
        return std::nullopt;
    const auto it = m_daysOffperWorldClock.constFind(identifier);
    if (it == m_daysOffperWorldClock.cend())
        return std::nullopt;
    return *it;
}

std::optional<QList<qint64>> ZVWorldClocksModel::activeWorldClockDaysOff() const
{
    // The active id is null when no clock is marked to show its days off, and the result is then
    // none.
    return daysOffperWorldClockForBundleIdentifier(m_activeDaysOffBundleIdentifier);
}

std::optional<QVariantMap> ZVWorldClocksModel::activeWorldClockHolidays() const
{
    const std::optional<QVariantMap> record = recordForBundleIdentifier(m_activeDaysOffBundleIdentifier);
    if (!record)
        return std::nullopt;
    const QVariant holidays = record->value(key(WorldClockRecord::customHolidaysKey));
    if (holidays.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return holidays.toMap();
}

// Example: a holiday on 25 December entered with Paris in the menu bar is stored under 24 December
// 23:00 UTC. With New York there, the day starts at 05:00 UTC on the 25th and its own key misses;
// the Paris start of the same date is then tried and matches. The first match wins: the day's own
// key, the system zone, then the clocks in id order.
std::optional<QString> ZVWorldClocksModel::holidayKeyForDay(
    const QVariantMap& holidays, platform::Date dayStart) const
{
    if (holidays.isEmpty())
        return std::nullopt;
    const QString own = WorldClockRecord::holidayKeyForDayStart(dayStart);
    if (holidays.contains(own))
        return own;
    const QXDateCalendarTimeZone& engine = QXDateCalendarTimeZone::sharedInstance();
    QList<platform::TimeZone> zones { platform::TimeZone::system() };
    for (const QVariantMap& record : m_worldClocks) {
        // Clocks on Mars add no zone to try, nor do clocks whose zone name is empty or unknown.
        if (WorldClockRecord::boolValue(record, WorldClockRecord::isOnMarsKey))
            continue;
        const QString name = WorldClockRecord::stringValue(record, WorldClockRecord::timeZoneKey);
        if (const auto zone = name.isEmpty() ? std::nullopt : QXDateCalendarTimeZone::timezoneWithName(name))
            zones.append(*zone);
    }
    platform::Calendar other = engine.calendar();
    // Only the zone of other changes from pass to pass; dayStart is read in the engine's calendar
    // each time to find the date.
    for (const platform::TimeZone& zone : zones) {
        other.setTimeZone(zone);
        const auto start = QXDateCalendarTimeZone::startOfSameDay(dayStart, engine.calendar(), other);
        if (!start)
            continue;
        const QString key = WorldClockRecord::holidayKeyForDayStart(*start);
        if (holidays.contains(key))
            return key;
    }
    return std::nullopt;
}

// Keeps a setting such as "ShowInMenuBar" on one clock at most. The update methods take the first
// marked clock in id order, so with two marked, the one just chosen could lose to a lower id.
// Switching the setting off on the edited clock leaves the others alone.
void ZVWorldClocksModel::checkUnicityOfSettingName(const QString& settingName)
{
    const std::optional<QVariantMap> edited = recordForBundleIdentifier(m_bundleIdentifier);
    if (!edited || WorldClockRecord::integerValue(edited->value(settingName)) == 0)
        return;
    for (auto it = m_worldClocks.begin(); it != m_worldClocks.end(); ++it) {
        if (it.key() != m_bundleIdentifier)
            it->insert(settingName, false);
    }
}

void ZVWorldClocksModel::selectWorldClockForBundleIdentifier(const QString& identifier)
{
    if (identifier.isNull())
        return;
    // An id is selected once at most; it is not checked against the records.
    if (m_worldClockSelected && !m_worldClockSelected->contains(identifier)) {
        m_worldClockSelected->append(identifier);
        emit worldClockSelectedChanged();
    }
    postSelectionDidChange();
}

void ZVWorldClocksModel::unSelectWorldClockForBundleIdentifier(const QString& identifier)
{
    if (identifier.isNull())
        return;
    if (m_worldClockSelected && m_worldClockSelected->removeAll(identifier) > 0)
        emit worldClockSelectedChanged();
    postSelectionDidChange();
}

void ZVWorldClocksModel::selectAllWorldClocks()
{
    if (m_worldClockSelected) {
        const QStringList all = worldClocksOrder();
        // The comparison includes the sequence, so the same ids in another order count as a
        // change.
        if (*m_worldClockSelected != all) {
            *m_worldClockSelected = all;
            emit worldClockSelectedChanged();
        }
    }
    postSelectionDidChange();
}

void ZVWorldClocksModel::unSelectAllWorldClocks()
{
    if (m_worldClockSelected && !m_worldClockSelected->isEmpty()) {
        m_worldClockSelected->clear();
        emit worldClockSelectedChanged();
    }
    postSelectionDidChange();
}

bool ZVWorldClocksModel::isWorldClockForBundleIdentifierSelected(const QString& identifier) const
{
    return m_worldClockSelected && m_worldClockSelected->contains(identifier);
}

// The first marked clock in id order becomes the active one. The signal tells only of a change of
// that id: new days off for the same clock do not emit it.
void ZVWorldClocksModel::updateDaysOffDictionary()
{
    m_daysOffperWorldClock.clear();
    QString active;
    for (auto it = m_worldClocks.cbegin(); it != m_worldClocks.cend(); ++it) {
        m_daysOffperWorldClock.insert(it.key(),
            daysOffFromString(WorldClockRecord::stringValue(*it, WorldClockRecord::weeklyDaysOffKey)));
        if (active.isNull() && WorldClockRecord::boolValue(*it, WorldClockRecord::showDaysOffKey))
            active = it.key();
    }
    if (active != m_activeDaysOffBundleIdentifier
        || active.isNull() != m_activeDaysOffBundleIdentifier.isNull()) {
        m_activeDaysOffBundleIdentifier = active;
        emit activeDaysOffBundleIdentifierChanged();
    }
}

// Takes the first clock marked for the menu bar, in id order. When none is marked, an empty city
// and no zone are passed on, which clears the previous reference clock.
void ZVWorldClocksModel::updateActiveClockTimeZone()
{
    std::optional<platform::TimeZone> zone;
    QString city;
    for (auto it = m_worldClocks.cbegin(); it != m_worldClocks.cend(); ++it) {
        if (!WorldClockRecord::boolValue(*it, WorldClockRecord::showInMenuBarKey))
            continue;
        const QString name = WorldClockRecord::stringValue(*it, WorldClockRecord::timeZoneKey);
        if (!name.isEmpty())
            zone = QXDateCalendarTimeZone::timezoneWithName(name);
        city = cityNameFor(it.key());
        break;
    }
    // The city first: the zone's change tells every view to redraw, and the menu bar's text must
    // carry the new city's name then (nothing else redraws it until the minute turns).
    QXDateTimeFormatter::sharedInstance().setCurrentReferenceTimeZoneCity(city);
    QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(zone);
}

// Each load makes new objects. A caller that still holds an old one keeps it alive, but the model
// no longer returns it, so it should be fetched again after a reload.
void ZVWorldClocksModel::updateTimeZoneObjects()
{
    m_timeZoneObjects.clear();
    for (auto it = m_worldClocks.cbegin(); it != m_worldClocks.cend(); ++it) {
        auto object = std::make_shared<ZVClockUnitClockTimeZoneObject>();
        m_timeZoneObjects.insert(it.key(), object);
        object->setBundleIdentifier(it.key());
    }
}

// The reload renews the localized city name given to the formatter; the complication notice is
// posted here because a plain reload does not send it.
void ZVWorldClocksModel::localeDidUpdate()
{
    updateWorldClocksModel();
    post(ZVNotices::forceUpdateWorldClockComplication);
}

void ZVWorldClocksModel::postSelectionDidChange()
{
    post(ZVNotices::worldClockSelectionDidChange);
}
