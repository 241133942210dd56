#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform {

// Property-list values as QVariant: qlonglong (integers), double, bool, QString, QByteArray (data),
// QDateTime (dates, UTC, to the millisecond, from 1901-12-13 to 2069-01-19), QVariantList (arrays),
// QVariantMap (dictionaries). Other integer types are accepted on writing. Read and written
// through libplist, except the XML form, which is written here.
class PropertyList {
public:
    enum class Format { Xml, Binary };

    // The largest property list read: settings, backups and the program's other files are far
    // smaller, and a larger one would stall the program while it is read.
    static constexpr qsizetype kMaximumSize = 8 * 1024 * 1024;

    // Parses XML (a UTF-8 byte-order mark before it is skipped) or binary property-list bytes;
    // nothing when they are not a property list or isSafeToParse() refuses them. Every property
    // list the program reads goes through here.
    static std::optional<QVariant> parse(const QByteArray& bytes);
    // Serialises a value; empty when the value (or anything inside it) has no property-list form.
    static QByteArray serialize(const QVariant& value, Format format = Format::Xml);

    // The property list in a regular file of at most kMaximumSize bytes; nothing for anything else
    // (a FIFO or a device is not waited on).
    static std::optional<QVariant> readFile(const QString& path);

    // The value in the form it reads back as (every integer a qlonglong, floats as doubles, string
    // lists and hashes as lists and maps, dates in UTC to the millisecond), or invalid when it has
    // no property-list form. Built directly, without writing and reading the value.
    static QVariant normalized(const QVariant& value);
    // Dates are kept as seconds since 2001-01-01 UTC; the property-list library keeps 32 bits of
    // them. A file with a date outside that range (or not a number) is refused when read.
    static bool isDateInRange(double secondsSince2001);

    // False for bytes larger than kMaximumSize; for an XML property list nested deeper than the
    // readers accept (the library frees its tree recursively); for a binary property list with a
    // NUL character inside a string or key, whose object table or references do not fit its bytes,
    // or whose nesting (shared objects counted where they are met) is deeper than the readers
    // accept or forms a cycle: the property-list library aborts the process on the first and
    // recurses without limit on the last two. Every reader of untrusted bytes asks this before
    // handing them to the library.
    static bool isSafeToParse(const QByteArray& bytes);
    // Writes through a temporary file in the same folder and a rename, so readers never see half a file.
    static bool writeFileAtomically(const QString& path, const QVariant& value, Format format = Format::Xml);
};

} // namespace platform
