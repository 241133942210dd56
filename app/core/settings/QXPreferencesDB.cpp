#include "app/core/settings/QXPreferencesDB.h"

#include "app/core/seams/QXAppReleaseTracking.h"
#include "app/core/settings/QXZipUnzip.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/support/ZVKey.h"
#include "app/core/support/ZVMainThread.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/support/ZVSettingsKeys.h"

#include "platform/core/Bundle.h"
#include "platform/core/FileWatcher.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferencesSuite.h"
#include "platform/core/PropertyList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <cmath>
#include <limits>
#include <vector>

using zv::key;

namespace {

using Kind = ZVSettingsKey::Kind;

// What the owner of a merged key stores; an incoming value of another type is skipped.
struct MergedKey {
    QString key;
    Kind kind;
};

std::shared_ptr<platform::PreferencesSuite> appUserDefaults()
{
    return platform::PreferencesSuite::groupSuite();
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isString(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

bool isList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList;
}

bool isMap(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

bool allElements(const QVariantList& list, bool (*test)(const QVariant&))
{
    return std::all_of(list.cbegin(), list.cend(), test);
}

bool isStringList(const QVariant& value)
{
    return isList(value) && allElements(value.toList(), isString);
}

bool matchesKind(const QVariant& value, Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        return isNumber(value);
    case Kind::String:
        return isString(value);
    case Kind::Array:
        return isList(value);
    case Kind::Dictionary:
        return isMap(value);
    case Kind::StringArray:
        return isStringList(value);
    case Kind::DictionaryArray:
        return isList(value) && allElements(value.toList(), isMap);
    case Kind::TokenFormats:
        // Each format is an array of token and literal strings.
        return isList(value) && allElements(value.toList(), isStringList);
    case Kind::ComplicationSlots: {
        if (!isMap(value))
            return false;
        const QVariantMap slotMap = value.toMap();
        for (auto it = slotMap.cbegin(); it != slotMap.cend(); ++it) {
            if (it.key() == QLatin1String("isDigital") ? !isNumber(it.value()) : !isList(it.value()))
                return false;
        }
        return true;
    }
    }
    return false;
}

// Property-list equality: numbers compare by value whatever their width, but a number never equals
// text (QVariant's own comparison converts "1" to 1, which would hide a change of type).
bool plistEqual(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) || isNumber(b))
        return isNumber(a) && isNumber(b) && a == b;
    if (isList(a) || isList(b)) {
        if (!isList(a) || !isList(b))
            return false;
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (qsizetype i = 0; i < la.size(); ++i) {
            if (!plistEqual(la.at(i), lb.at(i)))
                return false;
        }
        return true;
    }
    if (isMap(a) || isMap(b)) {
        if (!isMap(a) || !isMap(b))
            return false;
        const QVariantMap ma = a.toMap();
        const QVariantMap mb = b.toMap();
        if (ma.size() != mb.size())
            return false;
        for (auto it = ma.cbegin(), jt = mb.cbegin(); it != ma.cend(); ++it, ++jt) {
            if (it.key() != jt.key() || !plistEqual(it.value(), jt.value()))
                return false;
        }
        return true;
    }
    return a.typeId() == b.typeId() && a == b;
}

void logSkipped(const QString& key)
{
    platform::Log::warning(
        QStringLiteral("Settings merge: skipped \"%1\", its value has the wrong type").arg(key));
}

// The integer value of a stored object, as a number reads it: booleans as 0 or 1, fractions cut
// towards zero, text by its leading decimal integer (always in the C locale).
qint64 integerValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (std::isnan(number))
            return 0;
        if (number >= 9.2233720368547758e18)
            return std::numeric_limits<qint64>::max();
        if (number <= -9.2233720368547758e18)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(number);
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        qsizetype end = 0;
        if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
            ++end;
        while (end < text.size() && text[end] >= QLatin1Char('0') && text[end] <= QLatin1Char('9'))
            ++end;
        bool ok = false;
        const qint64 number = text.left(end).toLongLong(&ok);
        return ok ? number : 0;
    }
    default:
        return isNumber(value) ? value.toLongLong() : 0;
    }
}

// The shared store (main thread only, like every settings object); tests may rebuild it.
QXPreferencesDB*& storeSlot()
{
    static QXPreferencesDB* store = nullptr;
    return store;
}

} // namespace

namespace {
// The keys of the table's rows that pass the test, in the table's order.
QStringList keysWhere(bool (*test)(const ZVSettingsKey&))
{
    QStringList keys;
    for (const ZVSettingsKey& row : ZVSettingsKeys::all) {
        if (test(row))
            keys.append(QString::fromLatin1(row.name));
    }
    return keys;
}
} // namespace

const QStringList& QXPreferencesDB::localKeys()
{
    static const QStringList keys
        = keysWhere([](const ZVSettingsKey& row) { return row.kept == ZVSettingsKey::Kept::BackedUpLocal; });
    return keys;
}

const QStringList& QXPreferencesDB::keysToBackup()
{
    static const QStringList keys = keysWhere([](const ZVSettingsKey& row) {
        return row.kept == ZVSettingsKey::Kept::BackedUp || row.kept == ZVSettingsKey::Kept::BackedUpLocal;
    });
    return keys;
}

const QStringList& QXPreferencesDB::extraKeysFrom3()
{
    static const QStringList keys
        = keysWhere([](const ZVSettingsKey& row) { return row.kept == ZVSettingsKey::Kept::FromPrevious; });
    return keys;
}

namespace {
// Group 1 of the merge, with the type each key's owner stores.
const std::vector<MergedKey>& generalMergeKeys()
{
    static const std::vector<MergedKey> keys = [] {
        std::vector<MergedKey> merged;
        for (const ZVSettingsKey& row : ZVSettingsKeys::all) {
            if (row.merge == ZVSettingsKey::Merge::ByKind)
                merged.push_back({ QString::fromLatin1(row.name), row.kind });
        }
        return merged;
    }();
    return keys;
}
} // namespace

QXPreferencesDB& QXPreferencesDB::sharedInstance()
{
    ZV_ASSERT_MAIN_THREAD();
    QXPreferencesDB*& store = storeSlot();
    if (!store) {
        store = new QXPreferencesDB();
        store->m_isInitPhase = true;
        // The import changes the suite key by key; it reaches the file in one write at its end, so
        // a launch costs one atomic replacement and a kill during it leaves the old file whole.
        auto suite = appUserDefaults();
        suite->beginDeferringWrites();
        store->checkIfNeedImportDefault();
        suite->endDeferringWrites();
        store->m_isInitPhase = false;
        store->watchSettingsFile();
    }
    return *store;
}

void QXPreferencesDB::resetSharedInstanceForTesting()
{
    ZV_ASSERT_MAIN_THREAD();
    QXPreferencesDB*& store = storeSlot();
    delete store;
    store = nullptr;
    platform::PreferencesSuite::resetCache();
}

QXPreferencesDB::QXPreferencesDB() = default;

QXPreferencesDB::~QXPreferencesDB()
{
    if (m_cloudkitObject && m_cloudkitObject->delegate() == this)
        m_cloudkitObject->setDelegate(nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// The suite reads a file changed by others at its next use; a file damaged behind our back must
// be noticed at once, or quitting without a change would leave only the damaged file behind.
void QXPreferencesDB::watchSettingsFile()
{
    const QString file = appUserDefaults()->filePath();
    const QString folder = QFileInfo(file).path();
    auto* watcher = new platform::FileWatcher(this);
    auto* settle = new QTimer(this);
    settle->setSingleShot(true);
    settle->setInterval(200);
    // A watch ends with what it watches: a folder removed and made again (or one moved in its
    // place) is another folder, and so is a replaced file. Each is watched again when it appears.
    auto watchAgain = [watcher, file, folder] {
        if (!watcher->directories().contains(folder) && QFileInfo(folder).isDir())
            watcher->addPath(folder);
        if (!watcher->files().contains(file) && QFileInfo::exists(file))
            watcher->addPath(file);
    };
    // The folder's own folder shows the settings folder going and coming back; the folder shows a
    // replaced file; the file itself shows a write in place.
    watcher->addPath(QFileInfo(folder).path());
    watchAgain();
    connect(watcher, &platform::FileWatcher::directoryChanged, settle, qOverload<>(&QTimer::start));
    connect(watcher, &platform::FileWatcher::fileChanged, settle, qOverload<>(&QTimer::start));
    connect(settle, &QTimer::timeout, this, [watchAgain] {
        watchAgain();
        appUserDefaults()->fileDidChange();
    });
    // The last look before quitting: a file that is not the one last written (damaged or replaced
    // unseen) is read, and a damaged one is put aside with what the program holds written back.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [] { appUserDefaults()->fileDidChange(); });
}

// Reads

bool QXPreferencesDB::isKeyPresentLocally(const QString& key) const
{
    return !key.isNull() && appUserDefaults()->contains(key);
}

qint64 QXPreferencesDB::integerForKey(const QString& key) const
{
    if (key.isNull())
        return 0;
    return integerValue(appUserDefaults()->value(key));
}

QString QXPreferencesDB::stringForKey(const QString& key) const
{
    if (key.isNull())
        return {};
    const QVariant value = appUserDefaults()->value(key);
    return isString(value) ? value.toString() : QString();
}

QVariantList QXPreferencesDB::arrayForKey(const QString& key) const
{
    if (key.isNull())
        return {};
    const QVariant value = appUserDefaults()->value(key);
    return isList(value) ? value.toList() : QVariantList();
}

QVariantMap QXPreferencesDB::dicoForKey(const QString& key) const
{
    if (key.isNull())
        return {};
    const QVariant value = appUserDefaults()->value(key);
    return isMap(value) ? value.toMap() : QVariantMap();
}

bool QXPreferencesDB::isKeyOnlyLocal(const QString& key) const
{
    return localKeys().contains(key);
}

// Conditional writes

void QXPreferencesDB::updateIntegerForkey(qint64 value, const QString& key)
{
    if (key.isNull())
        return;
    // An absent key reads 0, so 0 over an absent key writes nothing.
    if (value != integerForKey(key)) {
        localUpdateIntegerForkey(value, key);
        handToCloud(QVariant::fromValue<qlonglong>(value), key);
    }
}

void QXPreferencesDB::updateStringForkey(const QString& value, const QString& key)
{
    if (key.isNull())
        return;
    const QString stored = stringForKey(key);
    // An absent value never equals, so a null string over an absent key still removes it.
    const bool equal = !stored.isNull() && !value.isNull() && stored == value;
    if (!equal) {
        localUpdateStringForkey(value, key);
        handToCloud(value.isNull() ? QVariant() : QVariant(value), key);
    }
}

void QXPreferencesDB::updateArrayForkey(const std::optional<QVariantList>& value, const QString& key)
{
    if (key.isNull())
        return;
    if (!isArrayEqualToArray(value, arrayForKey(key))) {
        localUpdateArrayForkey(value, key);
        handToCloud(value ? QVariant(*value) : QVariant(), key);
    }
}

void QXPreferencesDB::updateDicoForkey(const std::optional<QVariantMap>& value, const QString& key)
{
    if (key.isNull())
        return;
    if (!isDicoEqualToDico(value, dicoForKey(key))) {
        localUpdateDicoForkey(value, key);
        handToCloud(value ? QVariant(*value) : QVariant(), key);
    }
}

void QXPreferencesDB::handToCloud(const QVariant& value, const QString& key)
{
    if (m_isiCloudSyncActive && m_cloudkitObject && !isKeyOnlyLocal(key))
        m_cloudkitObject->addItemsToUpdateForkey(value, key);
}

void QXPreferencesDB::setCloudkitObject(QXCloudKitObject* object)
{
    if (m_cloudkitObject)
        m_cloudkitObject->setDelegate(nullptr);
    m_cloudkitObject = object;
    if (object)
        object->setDelegate(this);
}

bool QXPreferencesDB::isArrayEqualToArray(
    const std::optional<QVariantList>& a, const std::optional<QVariantList>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || plistEqual(*a, *b);
}

bool QXPreferencesDB::isDicoEqualToDico(
    const std::optional<QVariantMap>& a, const std::optional<QVariantMap>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || plistEqual(*a, *b);
}

// Raw writes

void QXPreferencesDB::writeRaw(const QString& key, const QVariant& value)
{
    if (key.isNull())
        return;
    auto suite = appUserDefaults();
    if (value.isValid())
        suite->setValue(key, value);
    else
        suite->remove(key);
    suite->synchronize();
}

void QXPreferencesDB::localUpdateIntegerForkey(qint64 value, const QString& key)
{
    writeRaw(key, QVariant::fromValue<qlonglong>(value));
}

void QXPreferencesDB::localUpdateStringForkey(const QString& value, const QString& key)
{
    writeRaw(key, value.isNull() ? QVariant() : QVariant(value));
}

void QXPreferencesDB::localUpdateArrayForkey(const std::optional<QVariantList>& value, const QString& key)
{
    writeRaw(key, value ? QVariant(*value) : QVariant());
}

void QXPreferencesDB::localUpdateDicoForkey(const std::optional<QVariantMap>& value, const QString& key)
{
    writeRaw(key, value ? QVariant(*value) : QVariant());
}

// Whole-store operations

QVariantMap QXPreferencesDB::backupedPreferences() const
{
    const QVariantMap all = appUserDefaults()->dictionaryRepresentation();
    QVariantMap result;
    for (const QString& k : keysToBackup()) {
        const auto it = all.constFind(k);
        if (it != all.cend())
            result.insert(k, *it);
    }
    return result;
}

void QXPreferencesDB::restorePreferencesWithDictionary(const QVariantMap& dictionary)
{
    // One write at the end: a write per key would rewrite the whole file once for each of them.
    auto suite = appUserDefaults();
    suite->beginDeferringWrites();
    merge(dictionary);
    suite->endDeferringWrites();
}

bool QXPreferencesDB::fitsInSettingsFileAfterMerge(const QVariantMap& dictionary) const
{
    // From above: every backed-up key the dictionary holds, as it comes, over what is stored. A
    // merge writes no other keys, and writes clocks and numbers no larger than they come (a
    // margin covers the few texts a number may grow by).
    QVariantMap projected = appUserDefaults()->dictionaryRepresentation();
    for (const QString& k : keysToBackup()) {
        const auto it = dictionary.constFind(k);
        if (it != dictionary.cend())
            projected.insert(k, *it);
    }
    constexpr qsizetype margin = 64 * 1024;
    const QByteArray bytes = platform::PropertyList::serialize(projected, platform::PropertyList::Format::Xml);
    return !bytes.isEmpty() && bytes.size() + margin <= platform::PreferencesSuite::kMaximumFileSize;
}

void QXPreferencesDB::externalUpdateCloudPreferences(const QVariantMap& dictionary)
{
    merge(dictionary);
}

void QXPreferencesDB::merge(const QVariantMap& dictionary)
{
    externalUpdateCloudPreferencesForOthers(dictionary);
    externalUpdateCloudPreferencesForDateAndTime(dictionary);
    externalUpdateCloudPreferencesForWorldClocks(dictionary);
}

void QXPreferencesDB::localUpdateWithCheckIntegerAndOnlyLocalForDicoWithKey(
    const QVariantMap& dictionary, const QString& key)
{
    if (!isKeyPresentLocally(key))
        localUpdateWithCheckIntegerForDicoWithKey(dictionary, key);
}

void QXPreferencesDB::localUpdateWithCheckIntegerForDicoWithKey(
    const QVariantMap& dictionary, const QString& key)
{
    const auto it = dictionary.constFind(key);
    if (it == dictionary.cend())
        return;
    if (!isNumber(*it))
        return logSkipped(key);
    localUpdateIntegerForkey(integerValue(*it), key);
}

void QXPreferencesDB::localUpdateWithCheckStringForDicoWithKey(
    const QVariantMap& dictionary, const QString& key)
{
    const auto it = dictionary.constFind(key);
    if (it == dictionary.cend())
        return;
    if (!isString(*it))
        return logSkipped(key);
    localUpdateStringForkey(it->toString(), key);
}

void QXPreferencesDB::localUpdateWithCheckArrayForDicoWithKey(
    const QVariantMap& dictionary, const QString& key)
{
    const auto it = dictionary.constFind(key);
    if (it == dictionary.cend())
        return;
    if (!isList(*it))
        return logSkipped(key);
    localUpdateArrayForkey(it->toList(), key);
}

void QXPreferencesDB::localUpdateWithCheckDicoForDicoWithKey(
    const QVariantMap& dictionary, const QString& key)
{
    const auto it = dictionary.constFind(key);
    if (it == dictionary.cend())
        return;
    if (!isMap(*it))
        return logSkipped(key);
    localUpdateDicoForkey(it->toMap(), key);
}

void QXPreferencesDB::externalUpdateCloudPreferencesForOthers(const QVariantMap& dictionary)
{
    for (const ZVSettingsKey& row : ZVSettingsKeys::all) {
        if (row.merge == ZVSettingsKey::Merge::IfAbsent)
            localUpdateWithCheckIntegerAndOnlyLocalForDicoWithKey(dictionary, key(row.name));
    }

    for (const MergedKey& merged : generalMergeKeys()) {
        const auto it = dictionary.constFind(merged.key);
        if (it == dictionary.cend())
            continue;
        if (!matchesKind(*it, merged.kind)) {
            logSkipped(merged.key);
            continue;
        }
        if (merged.kind == Kind::Integer)
            localUpdateIntegerForkey(integerValue(*it), merged.key);
        else
            writeRaw(merged.key, *it);
    }

    if (m_isInitPhase)
        return;
    const QString hotKey = key(hotKeyCombinedKey);
    const auto hot = dictionary.constFind(hotKey);
    if (hot == dictionary.cend())
        localUpdateDicoForkey(std::nullopt, hotKey); // an incoming set without a hot key removes ours
    else if (isMap(*hot))
        localUpdateDicoForkey(hot->toMap(), hotKey);
    else
        logSkipped(hotKey);
    // The hot-key recorder follows this notice and registers the merged combination.
    platform::NotificationCenter::defaultCenter().post(
        key(ZVNotices::preferencesClockDidUpdateExternally), this, dictionary);
}

void QXPreferencesDB::externalUpdateCloudPreferencesForDateAndTime(const QVariantMap& dictionary)
{
    const QString timeKey = key(ZVSettingsKeys::clockTimeAndDateOptionsTime);
    const QString dateKey = key(ZVSettingsKeys::clockTimeAndDateOptionsDate);
    const QString oldKey = key(ZVSettingsKeys::clockTimeAndDateOptions);
    if (dictionary.contains(timeKey)) {
        localUpdateWithCheckIntegerForDicoWithKey(dictionary, timeKey);
        localUpdateWithCheckIntegerForDicoWithKey(dictionary, dateKey);
        return;
    }
    const auto old = dictionary.constFind(oldKey);
    if (old == dictionary.cend())
        return;
    if (!isNumber(*old))
        return logSkipped(oldKey);
    const QVariantMap halves = RBPrefTimeFormatModel::oldClockTimeAndDateOptionToNewFormat(
        static_cast<quint32>(integerValue(*old)));
    localUpdateIntegerForkey(halves.value(timeKey).toLongLong(), timeKey);
    localUpdateIntegerForkey(halves.value(dateKey).toLongLong(), dateKey);
}

void QXPreferencesDB::externalUpdateCloudPreferencesForWorldClocks(const QVariantMap& dictionary)
{
    const QString clocksKey = key(worldClocksKey);
    const QString orderKey = key(worldClocksOrderingKey);

    // A value of the wrong type counts as absent; a clock that is not a record or an id that is
    // not text is dropped, so a damaged backup cannot leave records the next launch trips over.
    const auto clocksIt = dictionary.constFind(clocksKey);
    const auto orderIt = dictionary.constFind(orderKey);
    const bool hasClocks = clocksIt != dictionary.cend() && isMap(*clocksIt);
    const bool hasOrder = orderIt != dictionary.cend() && isList(*orderIt);
    if (clocksIt != dictionary.cend() && !hasClocks)
        logSkipped(clocksKey);
    if (orderIt != dictionary.cend() && !hasOrder)
        logSkipped(orderKey);
    if (!hasClocks && !hasOrder)
        return;

    QVariantMap clocks;
    if (hasClocks) {
        const QVariantMap incoming = clocksIt->toMap();
        for (auto it = incoming.cbegin(); it != incoming.cend(); ++it) {
            if (isMap(it.value()))
                clocks.insert(it.key(), it.value());
            else
                logSkipped(clocksKey + QLatin1Char('.') + it.key());
        }
    }
    QVariantList order;
    if (hasOrder) {
        for (const QVariant& id : orderIt->toList()) {
            if (!isString(id))
                logSkipped(orderKey);
            else if (!order.contains(id)) // an id given twice keeps its first place
                order.append(id);
        }
    }

    bool changed = false;
    for (auto it = clocks.cbegin(); it != clocks.cend(); ++it) {
        if (!order.contains(QVariant(it.key()))) {
            order.append(it.key());
            changed = true;
        }
    }
    const QVariantList snapshot = order;
    for (const QVariant& id : snapshot) {
        if (!clocks.contains(id.toString()) && order.removeAll(id) > 0)
            changed = true;
    }

    localUpdateDicoForkey(clocks, clocksKey);
    localUpdateArrayForkey(order, orderKey);
    platform::NotificationCenter::defaultCenter().post(key(ZVNotices::worldClocksListDidUpdate));
    if (changed)
        platform::Log::info(QStringLiteral("Cloud need update"));
}

// Start-up import

void QXPreferencesDB::checkIfNeedImportDefault()
{
    m_verstionStyleAtLaunch = QXAppReleaseTracking::openingStyle();
    switch (m_verstionStyleAtLaunch) {
    case QXAppReleaseTracking::NewerVersion:
        followLocaleHourCycle();
        QXAppReleaseTracking::updatePreferencesWithCurrentVersion();
        QXAppReleaseTracking::updatePreferencesWithCurrentLaunchDate();
        break;
    case QXAppReleaseTracking::PreviousMajorVersion:
        restoreFromZonavia3PrefFile();
        QXAppReleaseTracking::updatePreferencesWithCurrentVersion();
        QXAppReleaseTracking::updatePreferencesWithCurrentLaunchDate();
        break;
    case QXAppReleaseTracking::FirstLaunch: {
        const QString path
            = platform::Bundle::pathForResource(key(defaultSettingsResourceName), key(backupFileType));
        const QVariantMap defaults
            = path.isEmpty() ? QVariantMap() : QXZipUnzip::restoreBackupToDicoAtPath(path);
        if (defaults.isEmpty()) {
            platform::Log::warning(
                QStringLiteral("The default settings could not be read; starting without them"));
            break;
        }
        keepSettingsBeforeFirstLaunchDefaults();
        const QVariantMap withCycle = RBPrefTimeFormatModel::defaultsWithLocaleHourCycle(defaults);
        restorePreferencesWithDictionary(withCycle);
        if (withCycle != defaults)
            localUpdateIntegerForkey(1, key(RBPrefTimeFormatModel::hourCycleFollowsLocaleKey));
        QXAppReleaseTracking::updatePreferencesWithCurrentVersion();
        QXAppReleaseTracking::updatePreferencesWithCurrentLaunchDate();
        break;
    }
    default:
        followLocaleHourCycle();
        QXAppReleaseTracking::updatePreferencesWithCurrentLaunchDate();
        break;
    }
}

void QXPreferencesDB::followLocaleHourCycle()
{
    // Until the user chooses 12 or 24 hours, the clocks write times as the desktop's locale does
    // at this launch, not as it did at the first one.
    if (integerForKey(key(RBPrefTimeFormatModel::hourCycleFollowsLocaleKey)) != 1)
        return;
    const QString timeKey = key(RBPrefTimeFormatModel::timeHalfKey);
    const quint32 stored = static_cast<quint32>(integerForKey(timeKey));
    updateIntegerForkey(RBPrefTimeFormatModel::timeHalfWithLocaleHourCycle(stored), timeKey);
}

void QXPreferencesDB::keepSettingsBeforeFirstLaunchDefaults()
{
    // Settings without a usable launch date (missing, zero, or of another type) are taken for a
    // first launch, and the defaults merged next replace the user's clocks: a copy keeps them.
    auto suite = appUserDefaults();
    const QString copy = suite->copyFileAside(QStringLiteral("before-defaults"));
    if (copy.isEmpty())
        return;
    const QVariant launch = suite->value(key(lastLaunchDateKey));
    const QString found = !launch.isValid()
        ? QStringLiteral("absent")
        : QStringLiteral("a %1 (%2)").arg(QString::fromLatin1(launch.typeName()), launch.toString());
    platform::Log::warning(QStringLiteral("Settings: %1 holds settings but no usable launch date "
                                          "(lastLaunchDate is %2), so the first-launch defaults are "
                                          "merged over them; the previous file was kept as %3")
                               .arg(suite->filePath(), found, copy));
}

void QXPreferencesDB::restoreFromZonavia3PrefFile()
{
    const QVariantMap previous = platform::PreferencesSuite::standard()->dictionaryRepresentation();
    QVariantMap taken;
    for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
        if (keysToBackup().contains(it.key()) || localKeys().contains(it.key())
            || extraKeysFrom3().contains(it.key()))
            taken.insert(it.key(), it.value());
    }
    externalUpdateCloudPreferences(taken);
    const auto launch = taken.constFind(key(lastLaunchDateKey));
    if (launch != taken.cend())
        localUpdateIntegerForkey(integerValue(*launch), key(lastLaunchDateKey));
}

// Cloud hooks

void QXPreferencesDB::initCloud()
{
    // There is no ubiquitous key-value store on this platform: nothing to observe or synchronise.
}
