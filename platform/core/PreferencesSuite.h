#pragma once

#include "platform/core/PropertyList.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace platform {

// A preferences suite: one XML property-list file per suite in $XDG_CONFIG_HOME/zonavia/
// ("<suite name>.plist"). Values are property-list values (see PropertyList.h). Writes reach the
// file at synchronize(), atomically; a read notices when another process changed the file and
// reloads it first. A damaged file is renamed aside (".damaged-<time>") and reported once in the
// log; the suite then starts empty rather than overwriting it, and what this process already
// held is written again. Only a regular file under kMaximumFileSize is read: anything else is
// left untouched and not written over; and a file larger than that is never written: the changes
// that would make it so are dropped. A save that fails is logged once per cause; the values
// stay in memory and the next synchronize() tries again. Both are also handed to the trouble
// handler, for the program to tell the user. Opening a suite removes temporary files that a
// killed writer left behind.
class PreferencesSuite {
public:
    static constexpr const char* groupSuiteName = "K7QW2MZ5RD.com.korvane.zonavia";
    static constexpr const char* standardDomainName = "com.korvane.zonavia";
    // Settings are a few hundred kilobytes at most; reading a larger file would stall every change.
    static constexpr qint64 kMaximumFileSize = PropertyList::kMaximumSize;

    enum class Trouble {
        DamagedFileKeptAside, // `path` is the copy the damaged file was moved to
        CannotSave, // `path` is the folder the file lives in
        DiskFull, // `path` is the folder the file lives in; the changes are kept in memory
        // The changes would make the file larger than kMaximumFileSize, which could not be read
        // back: they are dropped and the file stays as it was. `path` is the file.
        TooLarge,
    };
    // Told once per cause, with the suite's lock held: it must not call back into a suite (queue
    // the work instead). `detail` is the log's reason.
    using TroubleHandler = std::function<void(Trouble trouble, const QString& path, const QString& detail)>;
    static void setTroubleHandler(TroubleHandler handler);

    // One shared object per suite name in the process.
    static std::shared_ptr<PreferencesSuite> suite(const QString& name);
    static std::shared_ptr<PreferencesSuite> groupSuite()
    {
        return suite(QString::fromLatin1(groupSuiteName));
    }
    static std::shared_ptr<PreferencesSuite> standard()
    {
        return suite(QString::fromLatin1(standardDomainName));
    }
    // Forgets every cached suite so the next suite() call reads the files again (tests).
    static void resetCache();

    virtual ~PreferencesSuite() = default;

    virtual QString name() const = 0;
    virtual QString filePath() const = 0;
    virtual QVariant value(const QString& key) = 0; // invalid when absent
    virtual bool contains(const QString& key) = 0;
    virtual QVariantMap dictionaryRepresentation() = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0; // invalid value removes
    virtual void remove(const QString& key) = 0;
    // Writes pending changes (only when there are some). Answers false when the file could not be written.
    virtual bool synchronize() = 0;
    // Reads the file again when it changed; when it turned out damaged, what this process holds
    // is written back at once, so that a damaged file is not all that is left at quit. For file
    // watchers.
    virtual void fileDidChange() = 0;
    // How many times the file has been written by this object (benchmarks and tests).
    virtual int writeCount() const = 0;

    // True from a failed save until the next one that succeeds; the reason is the last failure's.
    virtual bool savingFailed() const = 0;
    virtual QString savingFailureReason() const = 0;

    // Between these two, synchronize() only keeps the changes in memory; the end writes them once.
    // Calls nest; the answer of the outermost end is that of its write.
    virtual void beginDeferringWrites() = 0;
    virtual bool endDeferringWrites() = 0;

    // Copies the file as it is now to "<file>.<label>-<time>" before something replaces its
    // settings wholesale. Answers the copy's path; empty when there was nothing to keep (no file,
    // or no settings in it) or the copy failed (which is logged).
    virtual QString copyFileAside(const QString& label) = 0;
};

} // namespace platform
