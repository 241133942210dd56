#include "platform/core/PropertyList.h"
#include "platform/core/Zip.h"

#include <QVariant>
#include <cstddef>
#include <cstdint>

// A settings backup as the restore reads it: the bytes taken as a zip archive, its settings entry
// read into memory and parsed as a property list. Inputs that are not archives are first put into
// one (stored as they are, so the XML inside is what the fuzzer made), so both the archive reader
// and the property-list checks behind it are reached. Whatever is read is a value of bounded size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString entryName = QStringLiteral("com.korvane.zonavia.plist");
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.startsWith("PK"))
        bytes = platform::Zip::archiveWithSingleEntry(entryName, bytes);
    const auto entry = platform::Zip::readEntryFromData(bytes, entryName);
    if (!entry)
        return 0;
    const auto value = platform::PropertyList::parse(*entry);
    if (value && entry->size() > platform::PropertyList::kMaximumSize)
        __builtin_trap();
    return 0;
}
