#pragma once

#include "platform/events/IcsDocument.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {

// Parsed calendar files of this process, kept while the file on disk is unchanged (same size,
// modification time and inode), together with the occurrences last asked of each. A long-lived
// reader (the event service) then parses only what changed, yet always answers from the files as
// they are now.
class IcsDocumentCache {
public:
    // The document of a file (nullptr when it cannot be read or parsed).
    static std::shared_ptr<const IcsDocument> document(const QString& path);
    // The occurrences of a file in [from, to), in the process's current zone.
    static void appendOccurrences(const QString& path, Date from, Date to, std::vector<EventOccurrence>& out);
    static void clear();
};

} // namespace platform
