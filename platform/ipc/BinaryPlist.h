#pragma once

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A binary property list ("bplist00") codec for the frames of the local services, written for
// speed and for bytes from an untrusted peer. Values follow PropertyList's mapping: qlonglong,
// double, bool, QString, QByteArray, QDateTime (UTC), QVariantList and QVariantMap; the output is
// readable by any property-list reader and PropertyList's binary output is readable here.
class BinaryPlist {
public:
    // Empty when a value (or anything inside it) has no property-list form.
    static QByteArray encode(const QVariant& value);
    // Nothing for anything that is not a well-formed binary property list: bad offsets or
    // references, cycles, nesting deeper than kMaximumDepth, non-string keys, invalid UTF-16.
    static std::optional<QVariant> decode(const QByteArray& bytes);

    static constexpr int kMaximumDepth = 64;

    // Writes a property list object by object, children before the containers that hold them, as
    // encode() does: a caller that holds its data in its own form writes it straight from there,
    // without first building the QVariant tree, and gets the very bytes encode() would give for
    // that tree when it makes the same calls in the same order with the same object bound.
    class Writer {
    public:
        // `objectBound`: at least as many objects as will be written, counting every string as
        // often as it is written (it sets the width of the references).
        explicit Writer(quint64 objectBound);
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        // Each returns the reference of the object written. Equal strings are written once.
        quint64 string(const QString& text);
        quint64 number(double value);
        quint64 integer(qint64 value);
        quint64 boolean(bool value);
        quint64 data(const QByteArray& bytes);
        quint64 date(double secondsSince1970);
        quint64 array(const quint64* refs, size_t count);
        // `keys` and `values` each hold `count` references.
        quint64 dictionary(const quint64* keys, const quint64* values, size_t count);
        // The whole property list with `top` as its root object.
        QByteArray finish(quint64 top);

    private:
        quint64 begin();
        void appendMarker(int type, quint64 count);
        quint64 addNumber(char marker, quint64 bits);
        void appendRefs(const quint64* refs, size_t count);

        // A plain buffer: QByteArray's append is several times dearer per call, and a reply makes
        // hundreds of thousands of small ones.
        std::string m_out;
        std::vector<quint64> m_offsets;
        QHash<QString, quint64> m_strings;
        int m_refSize = 1;
    };
};

} // namespace platform
