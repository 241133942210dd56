#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace platform {

namespace tzif {
class ZoneRulesSlot;
}

// The machine's time-zone rules: the compiled tzdata in $TZDIR (else /usr/share/zoneinfo), which
// the distribution keeps current, while ICU's own copy is as old as the ICU release. Each zone is
// read once and kept; ICU's rules stand in only for names the system has no file for. Makes ICU's
// default zone the machine's zone built from the same files. Thread-safe.
class SystemTimeZones {
public:
    static SystemTimeZones& shared();

    // The zone of a name, or null when neither the system nor ICU knows it. Names are IANA names
    // ("Europe/Paris"): text with other characters, "..", a leading "/" or a file outside the
    // zone folder is never read as a file.
    std::shared_ptr<const icu::TimeZone> zoneNamed(const QString& name);
    // Whether a name may be looked up as a file of the zone folder.
    static bool isSafeName(const QString& name);
    // The system's zone names (tzdata.zi, else zone1970.tab and zone.tab) joined with ICU's, sorted.
    QStringList knownIdentifiers();
    // The machine's zone: TZ when set (a zone name, a path into the zone folder or a POSIX rule),
    // else where /etc/localtime links to, else /etc/timezone, else the zone ICU takes the machine
    // to be in (from the system's files when they have it). The caller owns it.
    std::unique_ptr<icu::TimeZone> makeSystemZone();
    QString folder();

    // Reads the zone folder again: every kept zone takes its file's new rules (so copies already
    // in calendars and formatters follow them), names without a file are forgotten.
    void reload();
    // Makes ICU's default zone the machine's zone, once, and tells the system-event watcher how
    // to rebuild it and these rules on a change. Everything that makes zones calls it first.
    static void ensureDefaultZone();

private:
    SystemTimeZones();
    struct Entry {
        std::shared_ptr<const icu::TimeZone> zone; // null: nobody knows the name
        std::shared_ptr<tzif::ZoneRulesSlot> slot; // set when the zone comes from a file
    };
    QString pathFor(const QString& name) const;
    Entry load(const QString& name) const;
    void setFolderLocked();

    std::mutex m_mutex;
    QString m_folder;
    QString m_canonicalFolder;
    QHash<QString, Entry> m_zones;
    QStringList m_known;
};

} // namespace platform
