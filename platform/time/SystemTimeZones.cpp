/*
 * Finds time zones by name, preferring the machine's zoneinfo files to ICU's built-in rules, and
 * chooses the zone that ICU uses as default. zoneNamed() loads a zone and keeps it in m_zones; an
 * entry read from a file also has a slot, through which reload() swaps in new rules beneath zones
 * already handed out. makeSystemZone() tries the environment and system settings in turn and
 * resolves names through the same cache. Once the shared object exists, m_mutex guards the folder
 * and both caches.
 */
#include "platform/time/SystemTimeZones.h"

#include "platform/core/SystemEvents.h"
#include "platform/time/IcuString.h"
#include "platform/time/TzifZone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>

namespace platform {

using namespace icuconv;

namespace {

constexpr auto kDefaultFolder = "/usr/share/zoneinfo";
constexpr qsizetype kMaxNameLength = 255;
// Lookups of arbitrary text (what a user types) must not grow the cache without end.
constexpr qsizetype kMaxKeptNames = 4096;
constexpr qint64 kMaxFileSize = 1 << 20;

// An oversized, missing or unreadable file looks like an empty one. The read is capped too,
// because size() can be 0 for special files.
QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return {};
    return file.read(kMaxFileSize);
}

void resetSystemZone()
{
    icu::TimeZone::adoptDefault(SystemTimeZones::shared().makeSystemZone().release());
}

void reloadRules()
{
    SystemTimeZones::shared().reload();
}

} // namespace

SystemTimeZones& SystemTimeZones::shared()
{
    static SystemTimeZones* zones = new SystemTimeZones; // lives until the process ends
    return *zones;
}

SystemTimeZones::SystemTimeZones()
{
    setFolderLocked();
}

void SystemTimeZones::setFolderLocked()
{
    const QString fromEnvironment = qEnvironmentVariable("TZDIR");
    m_folder = fromEnvironment.isEmpty() ? QString::fromLatin1(kDefaultFolder) : fromEnvironment;
    // Empty when the folder does not exist, which makes pathFor() refuse each name.
    m_canonicalFolder = QFileInfo(m_folder).canonicalFilePath();
}

QString SystemTimeZones::folder()
{
    std::lock_guard lock(m_mutex);
    return m_folder;
}

// Decides whether a name may become a path below the zone folder. "America/New_York" passes;
// "../x", "/x" and "a//b" do not, nor does a POSIX rule with a comma or angle bracket.
bool SystemTimeZones::isSafeName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxNameLength || name.startsWith(u'/') || name.endsWith(u'/'))
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
            || u == '/' || u == '_' || u == '-' || u == '+' || u == '.';
        if (!allowed)
            return false;
    }
    // No empty, "." or ".." part, and no hidden file.
    for (const QStringView part : QStringView(name).split(u'/')) {
        if (part.isEmpty() || part.startsWith(u'.'))
            return false;
    }
    return true;
}

QString SystemTimeZones::pathFor(const QString& name) const
{
    if (!isSafeName(name) || m_canonicalFolder.isEmpty())
        return {};
    const QFileInfo info(m_folder + u'/' + name);
    if (!info.isFile())
        return {};
    // Links inside the folder are fine (tzdata's aliases); anything leading out of it is not.
    const QString canonical = info.canonicalFilePath();
    // The added slash keeps a sibling such as "zoneinfo-old" from counting as inside "zoneinfo".
    if (!canonical.startsWith(m_canonicalFolder + u'/'))
        return {};
    return canonical;
}

// An entry with a slot came from a file, one with only a zone from ICU, and one with neither
// stands for an unknown name. The zone carries the name asked for, even if that is a link to
// another file.
SystemTimeZones::Entry SystemTimeZones::load(const QString& name) const
{
    Entry entry;
    const QString path = pathFor(name);
    if (!path.isEmpty()) {
        if (auto rules = tzif::ZoneRules::fromTzif(readSmallFile(path))) {
            entry.slot = std::make_shared<tzif::ZoneRulesSlot>(std::move(rules));
            entry.zone = tzif::TzifTimeZone::makeShared(toIcu(name), entry.slot);
            return entry;
        }
    }
    // No file: ICU's own rules, when ICU knows the name.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(name)));
    icu::UnicodeString id;
    // ICU answers an unknown name with a placeholder zone, not with null, so the ID has to be
    // checked.
    if (zone && zone->getID(id) != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID))
        entry.zone = std::move(zone);
    return entry;
}

std::shared_ptr<const icu::TimeZone> SystemTimeZones::zoneNamed(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    std::lock_guard lock(m_mutex);
    const auto known = m_zones.constFind(name);
    // Unknown names are kept as well, with a null zone, so asking again costs no file access until
    // a reload or the size limit drops them.
    if (known != m_zones.constEnd())
        return known->zone;
    Entry entry = load(name);
    if (m_zones.size() >= kMaxKeptNames) {
        // Keep the zones read from files (their copies follow reloads through them); forget the rest.
        m_zones.removeIf([](const auto& it) { return !it.value().slot; });
    }
    m_zones.insert(name, entry);
    return entry.zone;
}

void SystemTimeZones::reload()
{
    std::lock_guard lock(m_mutex);
    setFolderLocked();
    m_known.clear();
    for (auto it = m_zones.begin(); it != m_zones.end();) {
        const QString path = it.value().slot ? pathFor(it.key()) : QString();
        auto rules = path.isEmpty() ? nullptr : tzif::ZoneRules::fromTzif(readSmallFile(path));
        if (!rules) {
            // Gone or never a file: looked up afresh next time. Zones already handed out keep
            // the rules they had.
            it = m_zones.erase(it);
            continue;
        }
        if (!(rules->operator==(it.value().slot->rules())))
            it.value().slot->replace(std::move(rules));
        ++it;
    }
}

QStringList SystemTimeZones::knownIdentifiers()
{
    std::lock_guard lock(m_mutex);
    if (!m_known.isEmpty())
        return m_known;
    QSet<QString> names;
    const QDir dir(m_folder);
    const QByteArray zi = readSmallFile(dir.filePath(QStringLiteral("tzdata.zi")));
    if (!zi.isEmpty()) {
        // "Z name ..." is a zone, "L target name" a link.
        for (const QByteArray& line : zi.split('\n')) {
            // simplified() leaves single blanks, so the split has no empty fields in between. "L
            // America/Los_Angeles US/Pacific" adds US/Pacific.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields[0] == "Z")
                names.insert(QString::fromLatin1(fields[1]));
            else if (fields.size() >= 3 && fields[0] == "L")
                names.insert(QString::fromLatin1(fields[2]));
        }
    } else {
        for (const char* table : { "zone1970.tab", "zone.tab" }) {
            for (const QByteArray& line : readSmallFile(dir.filePath(QLatin1String(table))).split('\n')) {
                if (line.startsWith('#'))
                    continue;
                // The third tab-separated column holds the zone name; a missing table yields one
                // empty line and adds nothing.
                const QList<QByteArray> fields = line.split('\t');
                if (fields.size() >= 3)
                    names.insert(QString::fromLatin1(fields[2]));
            }
        }
    }
    // ICU's names join in either case, since load() can serve them without a file; the set removes
    // duplicates.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> icuNames(icu::TimeZone::createEnumeration(status));
    while (U_SUCCESS(status) && icuNames) {
        const icu::UnicodeString* name = icuNames->snext(status);
        if (!name)
            break;
        names.insert(fromIcu(*name));
    }
    m_known = QStringList(names.begin(), names.end());
    m_known.removeIf([](const QString& name) { return !isSafeName(name); });
    m_known.sort();
    return m_known;
}

// A set TZ shuts out /etc/localtime and /etc/timezone: if it names no zone and is no POSIX rule,
// ICU's detection decides. Without TZ, the link is tried before the text file. No lock is taken
// here, because folder() and zoneNamed() take m_mutex themselves.
std::unique_ptr<icu::TimeZone> SystemTimeZones::makeSystemZone()
{
    const auto named = [this](const QString& name) -> std::unique_ptr<icu::TimeZone> {
        const auto zone = zoneNamed(name);
        return zone ? std::unique_ptr<icu::TimeZone>(zone->clone()) : nullptr;
    };
    const QString folderPrefix = folder() + u'/';
    if (qEnvironmentVariableIsSet("TZ")) {
        QString tz = qEnvironmentVariable("TZ");
        if (tz.startsWith(u':'))
            tz.remove(0, 1);
        if (tz.isEmpty())
            tz = QStringLiteral("UTC"); // what the C library takes an empty TZ for
        // With the default folder, "/usr/share/zoneinfo/Europe/Paris" becomes "Europe/Paris";
        // isSafeName() would refuse the leading slash.
        if (tz.startsWith(folderPrefix))
            tz = tz.mid(folderPrefix.size());
        if (auto zone = named(tz))
            return zone;
        // Rules written out, such as "CET-1CEST,M3.5.0,M10.5.0/3". This slot is not in m_zones, so
        // reload() does not touch it.
        if (auto rules = tzif::ZoneRules::fromPosix(tz.toStdString())) {
            auto slot = std::make_shared<tzif::ZoneRulesSlot>(std::move(rules));
            return std::make_unique<tzif::TzifTimeZone>(toIcu(tz), std::move(slot));
        }
    } else {
        const QString target = QFile::symLinkTarget(QStringLiteral("/etc/localtime"));
        const qsizetype at = target.indexOf(QLatin1String("/zoneinfo/"));
        if (at >= 0) {
            // 10 is the length of "/zoneinfo/", and 6 below that of "posix/": a target ending in
            // "/zoneinfo/posix/Europe/Paris" gives "Europe/Paris".
            QString name = target.mid(at + 10);
            if (name.startsWith(QLatin1String("posix/")))
                name.remove(0, 6);
            if (auto zone = named(name))
                return zone;
        }
        const QString fromFile = QString::fromUtf8(readSmallFile(QStringLiteral("/etc/timezone"))).trimmed();
        if (auto zone = named(fromFile))
            return zone;
    }
    // ICU finds the name of a copied localtime by comparing it with the zone files; the rules
    // still come from those files when the name has one.
    std::unique_ptr<icu::TimeZone> detected(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    detected->getID(id);
    if (auto zone = named(fromIcu(id)))
        return zone;
    return detected;
}

void SystemTimeZones::ensureDefaultZone()
{
    static std::once_flag once;
    // Later calls do nothing, so a default that ScopedLocaleAndTimeZone has set is not
    // overwritten. Nothing run in here may call ensureDefaultZone() again, as it would wait for
    // itself.
    std::call_once(once, [] {
        SystemEvents::setTimeZoneHandlers(&resetSystemZone, &reloadRules);
        resetSystemZone();
    });
}

} // namespace platform
