#pragma once

#include "platform/events/IcsDocument.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {

// Parsed calendar files of this process, kept while the file on disk is unchanged (same size,
// modification time and inode). A long-lived reader (the event service) then parses only what
// changed, yet always answers from the files as they are now. Only the compact digest of each file
// is kept; the occurrences of a window are made afresh for every query. What is kept is bounded by
// the memory it takes; past the bound a part of it is let go, never all of it.
class IcsDocumentCache {
public:
    // The bound, in bytes as the cache reckons them: room for some 70,000 files of one event each.
    static constexpr qint64 kMaximumCost = 128 * 1024 * 1024;
    enum class Result {
        Ok,
        Unreadable, // missing, not a regular file, or no calendar in it
        TooLarge, // bigger than IcsDocument::kMaximumFileSize
        TooManyOccurrences, // more occurrences in the window than one file may give
        OutOfTime, // answered in part: its expansion took longer than the time it was given
    };

    // A file as it was found: its document when the result is Ok, or why there is none.
    struct File {
        Result result = Result::Unreadable;
        std::shared_ptr<const IcsDocument> document;
    };

    // The document of a file (nullptr when it cannot be read or parsed).
    static std::shared_ptr<const IcsDocument> document(const QString& path);
    // Appends the occurrences of a file in [from, to), in the process's current zone; nothing is
    // appended unless the result is Ok or OutOfTime (then what was finished in time).
    static Result appendOccurrences(const QString& path, Date from, Date to,
        std::vector<EventOccurrence>& out, int maximumOccurrences = IcsDocument::kMaximumOccurrencesPerFile);
    // `timeLimitMs` is the time the file's expansion may take; `gaveUpRule`, when given, tells
    // whether a rule of it was given up (its other events are still answered).
    static Result appendOccurrences(const File& file, Date from, Date to, std::vector<EventOccurrence>& out,
        int maximumOccurrences = IcsDocument::kMaximumOccurrencesPerFile,
        int timeLimitMs = IcsDocument::kMaximumExpansionMilliseconds, bool* gaveUpRule = nullptr);
    // Every file as it is now, in the order given, looked at once each; those that changed since
    // they were last read are parsed side by side on the processor's cores. Only digests are made
    // here: the occurrences, and with them each file's cap, still come file by file in the caller's
    // order.
    static std::vector<File> files(const QStringList& paths);
    static void clear();
    // Another bound (tests use a small one); what is kept beyond it is let go at once.
    static void setMaximumCost(qint64 bytes);
};

} // namespace platform
