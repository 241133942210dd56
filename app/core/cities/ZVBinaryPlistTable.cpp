/*
 * Reads single objects of a binary property list straight from its bytes. open() validates the
 * trailer and fixes the bounds that later reads are checked against. An object index then goes
 * through offsetOf() to a byte offset, and object() decodes the marker found there into a small
 * descriptor. Container descriptors go to reference() or valueForKey(), which give further
 * indexes, while string and data descriptors go to the methods that extract their content.
 */
#include "app/core/cities/ZVBinaryPlistTable.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kTrailerSize = 32;

// Widths without a matching integer type are built byte by byte: 01 02 03 gives 0x010203, which is
// 66051. The caller has checked that the bytes are there.
quint64 readBigEndian(const uchar* at, int size)
{
    switch (size) {
    case 1:
        return at[0];
    case 2:
        return qFromBigEndian<quint16>(at);
    case 4:
        return qFromBigEndian<quint32>(at);
    case 8:
        return qFromBigEndian<quint64>(at);
    default: {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | at[i];
        return value;
    }
    }
}

} // namespace

std::optional<ZVBinaryPlistTable> ZVBinaryPlistTable::open(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize + kTrailerSize || !bytes.startsWith("bplist00"))
        return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* trailer = data + bytes.size() - kTrailerSize;
    ZVBinaryPlistTable table;
    table.m_bytes = data;
    table.m_offsetSize = trailer[6];
    table.m_refSize = trailer[7];
    table.m_count = qFromBigEndian<quint64>(trailer + 8);
    table.m_top = qFromBigEndian<quint64>(trailer + 16);
    const quint64 offsets = qFromBigEndian<quint64>(trailer + 24);
    const quint64 trailerStart = quint64(bytes.size() - kTrailerSize);
    // The order matters: the width is known to be non-zero before the division, and the table to
    // start no later than the trailer before the subtraction. Dividing avoids the overflow that a
    // huge count times the width could cause. With the table at 100, the trailer at 120 and 2-byte
    // offsets, at most 10 objects are accepted.
    if (table.m_offsetSize < 1 || table.m_offsetSize > 8 || table.m_refSize < 1 || table.m_refSize > 8
        || table.m_count == 0 || table.m_top >= table.m_count || offsets < quint64(kHeaderSize)
        || offsets > trailerStart || table.m_count > (trailerStart - offsets) / quint64(table.m_offsetSize))
        return std::nullopt;
    table.m_offsets = qsizetype(offsets);
    table.m_tableEnd = qsizetype(offsets);
    return table;
}

std::optional<quint64> ZVBinaryPlistTable::readSized(qsizetype at, int size) const
{
    // The size is subtracted from the end rather than added to the position, so the sum cannot
    // overflow. With the end at 100, an 8-byte read may start at 92 but not at 93.
    if (at < kHeaderSize || size < 1 || size > 8 || at > m_tableEnd - size)
        return std::nullopt;
    return readBigEndian(m_bytes + at, size);
}

std::optional<qsizetype> ZVBinaryPlistTable::offsetOf(quint64 index) const
{
    if (index >= m_count)
        return std::nullopt;
    // The offset table lies outside the objects' area, so it is read directly.
    const quint64 offset = readBigEndian(m_bytes + m_offsets + qsizetype(index) * m_offsetSize, m_offsetSize);
    // An accepted offset has at least its marker byte inside the objects' area, so callers read
    // that byte without another check.
    if (offset < quint64(kHeaderSize) || offset >= quint64(m_tableEnd))
        return std::nullopt;
    return qsizetype(offset);
}

std::optional<quint64> ZVBinaryPlistTable::uid(quint64 index) const
{
    const auto offset = offsetOf(index);
    if (!offset)
        return std::nullopt;
    const uchar marker = m_bytes[*offset];
    if ((marker >> 4) != 0x8 || (marker & 0x0f) > 7)
        return std::nullopt;
    // The low half of the marker is the width less one: 0x81 means a two-byte number.
    return readSized(*offset + 1, (marker & 0x0f) + 1);
}

std::optional<ZVBinaryPlistTable::Object> ZVBinaryPlistTable::object(quint64 index) const
{
    const auto offset = offsetOf(index);
    if (!offset)
        return std::nullopt;
    // This cursor moves past the marker and then past any separate count, so it stands at the
    // content when a payload is recorded.
    qsizetype at = *offset;
    const uchar marker = m_bytes[at++];
    const int high = marker >> 4;
    const int low = marker & 0x0f;
    Object result;

    auto number = [&](int sizeLog2) -> std::optional<quint64> {
        if (sizeLog2 > 4)
            return std::nullopt;
        const int size = 1 << sizeLog2;
        if (size == 16) {
            // 128-bit integers carry 64-bit values in their low half.
            if (at > m_tableEnd - 16)
                return std::nullopt;
            return readSized(at + 8, 8);
        }
        return readSized(at, size);
    };
    // The element count: in the marker, or (at 15) in an integer object that follows it.
    auto count = [&]() -> std::optional<quint64> {
        if (low != 0x0f)
            return quint64(low);
        if (at >= m_tableEnd || (m_bytes[at] >> 4) != 0x1)
            return std::nullopt;
        // For the bytes 5f 10 14, the low half of 10 gives a one-byte integer and 14 gives 20
        // characters. The cursor ends three bytes after the start of the object, at the first
        // character.
        const int sizeLog2 = m_bytes[at] & 0x0f;
        ++at;
        const auto value = number(sizeLog2);
        if (!value)
            return std::nullopt;
        at += qsizetype(1) << sizeLog2;
        return value;
    };
    // Whether `n` units of `unit` bytes fit between `at` and the end of the objects.
    auto fits = [&](quint64 n, quint64 unit) { return n <= quint64(m_tableEnd - at) / unit; };

    switch (high) {
    case 0x0:
        if (low == 0x8 || low == 0x9) {
            result.kind = Kind::Bool;
            result.integer = low == 0x9 ? 1 : 0;
            return result;
        }
        if (low == 0x0 || low == 0xf)
            return result; // null, fill
        return std::nullopt;
    case 0x1: {
        const auto value = number(low);
        if (!value)
            return std::nullopt;
        result.kind = Kind::Integer;
        // 1, 2 and 4 byte integers are unsigned; 8 byte ones are two's complement.
        result.integer = qint64(*value);
        return result;
    }
    case 0x2:
    case 0x3: {
        // Reals may take 4 or 8 bytes, dates only 8.
        if ((high == 0x2 && low != 2 && low != 3) || (high == 0x3 && low != 3))
            return std::nullopt;
        const auto bits = readSized(at, 1 << low);
        if (!bits)
            return std::nullopt;
        // The bits are copied, not converted as a number: 0x3f800000 becomes 1.0.
        if (low == 2) {
            const quint32 narrow = quint32(*bits);
            float value;
            std::memcpy(&value, &narrow, sizeof value);
            result.real = value;
        } else {
            const quint64 wide = *bits;
            std::memcpy(&result.real, &wide, sizeof result.real);
        }
        result.kind = high == 0x2 ? Kind::Real : Kind::Date;
        return result;
    }
    case 0x4:
    case 0x5:
    case 0x6: {
        const auto n = count();
        // The count is in characters, so UTF-16 text needs two bytes for each. count() has kept
        // the cursor within the area, so the remaining length is not negative.
        if (!n || !fits(*n, high == 0x6 ? 2 : 1))
            return std::nullopt;
        result.kind = high == 0x4 ? Kind::Data : high == 0x5 ? Kind::AsciiString : Kind::Utf16String;
        result.count = *n;
        result.payload = at;
        return result;
    }
    case 0x8: {
        if (low > 7)
            return std::nullopt;
        const auto value = readSized(at, low + 1);
        if (!value)
            return std::nullopt;
        result.kind = Kind::Uid;
        result.integer = qint64(*value);
        return result;
    }
    case 0xa:
    case 0xb:
    case 0xc:
    case 0xd: {
        const auto n = count();
        // A dictionary needs room for a key and a value reference per pair.
        const quint64 perElement = quint64(m_refSize) * (high == 0xd ? 2 : 1);
        if (!n || !fits(*n, perElement))
            return std::nullopt;
        result.kind = high == 0xa ? Kind::Array : high == 0xd ? Kind::Dictionary : Kind::Set;
        result.count = *n;
        result.payload = at;
        return result;
    }
    default:
        return std::nullopt;
    }
}

std::optional<quint64> ZVBinaryPlistTable::reference(const Object& container, quint64 i, bool value) const
{
    const bool isContainer
        = container.kind == Kind::Array || container.kind == Kind::Set || container.kind == Kind::Dictionary;
    if (!isContainer || i >= container.count || (value && container.kind != Kind::Dictionary))
        return std::nullopt;
    // All key references come before the value references. In a dictionary of 3 pairs, the value
    // at position 1 is in slot 4, which is 8 bytes into the payload when references take 2 bytes.
    const quint64 slot = value ? container.count + i : i;
    const auto ref = readSized(container.payload + qsizetype(slot) * m_refSize, m_refSize);
    if (!ref || *ref >= m_count)
        return std::nullopt;
    return ref;
}

std::optional<quint64> ZVBinaryPlistTable::valueForKey(const Object& dictionary, QLatin1StringView key) const
{
    if (dictionary.kind != Kind::Dictionary)
        return std::nullopt;
    // The first matching key wins, and a key that cannot be read is passed over. The cost grows
    // with the number of pairs.
    for (quint64 i = 0; i < dictionary.count; ++i) {
        const auto keyRef = reference(dictionary, i);
        const auto keyObject = keyRef ? object(*keyRef) : std::nullopt;
        if (keyObject && stringEquals(*keyObject, key))
            return reference(dictionary, i, true);
    }
    return std::nullopt;
}

// Pass an object that this table's object() returned: its offset and count were checked there and
// are used here as they are. Kinds other than strings give a null string.
QString ZVBinaryPlistTable::string(const Object& object) const
{
    const auto* start = m_bytes + object.payload;
    const qsizetype n = qsizetype(object.count);
    if (object.kind == Kind::AsciiString)
        return QString::fromLatin1(reinterpret_cast<const char*>(start), n);
    if (object.kind != Kind::Utf16String)
        return QString();
    QString text(n, Qt::Uninitialized);
    qFromBigEndian<char16_t>(start, n, text.data());
    return text;
}

bool ZVBinaryPlistTable::stringEquals(const Object& object, QLatin1StringView text) const
{
    const auto* start = m_bytes + object.payload;
    // Both string kinds count one unit per ASCII character, so a different length settles the
    // answer before any content is read.
    if (object.count != quint64(text.size()))
        return false;
    if (object.kind == Kind::AsciiString)
        return std::memcmp(start, text.data(), size_t(text.size())) == 0;
    if (object.kind != Kind::Utf16String)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Going through quint8 keeps a character above 0x7f from being sign-extended before the
        // comparison.
        if (qFromBigEndian<quint16>(start + 2 * i) != quint8(text.at(i).toLatin1()))
            return false;
    }
    return true;
}

QByteArray ZVBinaryPlistTable::data(const Object& object) const
{
    if (object.kind != Kind::Data)
        return QByteArray();
    // This constructor copies the bytes, so the result may outlive the table's source.
    return QByteArray(reinterpret_cast<const char*>(m_bytes + object.payload), qsizetype(object.count));
}
