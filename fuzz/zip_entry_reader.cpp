#include "platform/core/Zip.h"

#include <cstddef>
#include <cstdint>

// Reads the settings entry from arbitrary bytes taken as a zip archive; an entry that is read must
// come back whole from an archive the writer makes of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString entryName = QStringLiteral("com.korvane.zonavia.plist");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::Zip::Error error = platform::Zip::Error::None;
    const auto entry = platform::Zip::readEntryFromData(bytes, entryName, &error);
    if (entry.has_value() != (error == platform::Zip::Error::None)
        || (entry && entry->size() > platform::Zip::maxEntrySize))
        __builtin_trap();
    if (entry) {
        // The writer may compress better than the archive read (a stored entry of repeated bytes),
        // past the ratio the reader accepts: that refusal is the reader's guard, not a loss.
        const QByteArray archive = platform::Zip::archiveWithSingleEntry(entryName, *entry);
        platform::Zip::Error again = platform::Zip::Error::None;
        const auto back = platform::Zip::readEntryFromData(archive, entryName, &again);
        if (archive.isEmpty() || (back != entry && again != platform::Zip::Error::EntryRefused))
            __builtin_trap();
    }
    return 0;
}
