#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// Random access to the object table of a binary property list ("bplist00"), without building a
// tree: an object is read from its bytes when asked for. Every offset, reference and count is
// checked against the bytes, so a damaged file gives "nothing" answers, never a read outside them.
class ZVBinaryPlistTable {
public:
    enum class Kind : quint8 {
        Null,
        Bool,
        Integer,
        Real,
        Date,
        Data,
        AsciiString,
        Utf16String,
        Uid,
        Array,
        Set,
        Dictionary
    };

    // One object as found in the table. For containers `count` is the number of elements (pairs
    // for a dictionary) and `payload` the offset of their references; for strings and data,
    // `count` is the number of characters or bytes and `payload` their offset.
    struct Object {
        Kind kind = Kind::Null;
        quint64 count = 0;
        qsizetype payload = 0;
        qint64 integer = 0; // Integer, Uid, Bool
        double real = 0; // Real, Date
    };

    // Checks the header, the trailer and the offset table; nothing when they do not hold together.
    // The bytes must outlive the table.
    static std::optional<ZVBinaryPlistTable> open(const QByteArray& bytes);

    quint64 objectCount() const { return m_count; }
    quint64 topObject() const { return m_top; }

    // The object at an index of the table; nothing for an index out of range or damaged bytes.
    std::optional<Object> object(quint64 index) const;
    // The i-th reference of an array or set, the i-th key of a dictionary, or (with `value`) the
    // i-th value of a dictionary; nothing when i is out of range or the reference is.
    std::optional<quint64> reference(const Object& container, quint64 i, bool value = false) const;
    // The value stored under an ASCII key in a dictionary; nothing when absent.
    std::optional<quint64> valueForKey(const Object& dictionary, QLatin1StringView key) const;

    // The value of the UID object at an index of the table; nothing when it is not one. (The
    // common question of a keyed archive, answered without making an Object.)
    std::optional<quint64> uid(quint64 index) const;

    // The text of a string object.
    QString string(const Object& object) const;
    // Whether a string object holds exactly this ASCII text (without making a QString).
    bool stringEquals(const Object& object, QLatin1StringView text) const;
    QByteArray data(const Object& object) const;

private:
    ZVBinaryPlistTable() = default;
    std::optional<quint64> readSized(qsizetype at, int size) const;
    std::optional<qsizetype> offsetOf(quint64 index) const;

    const uchar* m_bytes = nullptr;
    qsizetype m_tableEnd = 0; // objects lie in [8, m_tableEnd)
    qsizetype m_offsets = 0;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
};
