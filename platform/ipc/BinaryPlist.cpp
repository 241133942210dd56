/*
 * Converts between QVariant trees and the binary property list format. Encoding makes two passes:
 * the first rejects values with no property-list form and bounds the object count, which fixes the
 * reference width; the second writes children before their containers and records where each
 * object starts, so that the offset table and trailer can follow. Decoding goes the other way: it
 * checks the trailer, counts how often each object is referenced, then follows references
 * recursively from the top object. A failure anywhere abandons the whole conversion, giving an
 * empty QByteArray when encoding and nullopt when decoding.
 */
#include "platform/ipc/BinaryPlist.h"

#include <QDateTime>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace platform {

namespace {

// Seconds between 1970 and the property-list epoch, 2001-01-01 00:00:00 UTC.
constexpr double kEpochOffset = 978307200.0;

// Smallest of the widths 1, 2, 4 and 8 that holds the value: 255 gives 1, 256 gives 2, 70000 gives
// 4. Three is never returned, as the decoder accepts only these four widths.
int bytesFor(quint64 value)
{
    if (value <= 0xff)
        return 1;
    if (value <= 0xffff)
        return 2;
    if (value <= 0xffffffffu)
        return 4;
    return 8;
}

// Big-endian, in one append: a reply has hundreds of thousands of these.
void appendSized(std::string& out, quint64 value, int size)
{
    // The value is laid out in all eight bytes and only the last `size` are kept: 0x1234 with size
    // 2 appends 0x12 0x34. The value must fit in `size`, or its high bytes are lost.
    char bytes[8];
    qToBigEndian<quint64>(value, bytes);
    out.append(bytes + 8 - size, size_t(size));
}

// Walks a QVariant tree into a Writer. Reference sizes come from a first counting pass.
class Encoder {
public:
    // The count has to be finished before the Writer exists, because the reference width is fixed
    // at construction and containers are written with it.
    static QByteArray run(const QVariant& value)
    {
        quint64 upperBound = 0;
        if (!count(value, 0, upperBound))
            return QByteArray();
        BinaryPlist::Writer writer(upperBound);
        return writer.finish(add(writer, value));
    }

private:
    // The containers are read in place: copying them out of their QVariant would cost a reference
    // count round trip for each of the many small ones of a large reply.
    static const QVariantList& listOf(const QVariant& value)
    {
        // Valid only when typeId() is QVariantList, since the cast is unchecked. The reference
        // lives no longer than the variant it came from.
        return *static_cast<const QVariantList*>(value.constData());
    }
    static const QVariantMap& mapOf(const QVariant& value)
    {
        return *static_cast<const QVariantMap*>(value.constData());
    }

    // Objects the value needs at most (strings counted before they are shared); false when some
    // value has no property-list form or the nesting is too deep.
    static bool count(const QVariant& value, int depth, quint64& total)
    {
        // The top value is at depth 0. The decoder applies the same limit, so nesting accepted
        // here is not refused when read back.
        if (depth > BinaryPlist::kMaximumDepth)
            return false;
        // Each value counts itself and a map also adds its keys. {"a": 1, "b": "a"} counts 1 + 2 +
        // 2 = 5, although the Writer stores "a" once and ends up with 4 objects.
        ++total;
        switch (value.typeId()) {
        case QMetaType::QStringList:
            total += quint64(value.toStringList().size());
            // The strings sit one level below the list, so at the depth limit only an empty list
            // passes.
            return depth + 1 <= BinaryPlist::kMaximumDepth || value.toStringList().isEmpty();
        case QMetaType::QVariantList:
            for (const QVariant& item : listOf(value)) {
                if (!count(item, depth + 1, total))
                    return false;
            }
            return true;
        case QMetaType::QVariantMap: {
            const QVariantMap& map = mapOf(value);
            total += quint64(map.size());
            for (const QVariant& item : map) {
                if (!count(item, depth + 1, total))
                    return false;
            }
            return true;
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return true;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            // Integers are written as signed 64-bit values, so anything from 2^63 up would come
            // back negative.
            return value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
        case QMetaType::QDateTime:
            return value.toDateTime().isValid();
        default:
            return false;
        }
    }

    // count() has accepted the value, so every part of it has a property-list form.
    static quint64 add(BinaryPlist::Writer& writer, const QVariant& value)
    {
        // Children are added first and their indices collected, so a container is written only
        // once everything it refers to has an index. The cases must stay in step with count(): a
        // type accepted there and not named here is written as an integer.
        switch (value.typeId()) {
        case QMetaType::Bool:
            return writer.boolean(value.toBool());
        case QMetaType::Double:
        case QMetaType::Float:
            return writer.number(value.toDouble());
        case QMetaType::QString:
            return writer.string(*static_cast<const QString*>(value.constData()));
        case QMetaType::QByteArray:
            return writer.data(*static_cast<const QByteArray*>(value.constData()));
        case QMetaType::QDateTime:
            // Milliseconds become fractional seconds, so 1500 ms is passed on as 1.5.
            return writer.date(double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0);
        case QMetaType::QStringList: {
            const QStringList list = value.toStringList();
            std::vector<quint64> refs;
            refs.reserve(size_t(list.size()));
            for (const QString& item : list)
                refs.push_back(writer.string(item));
            return writer.array(refs.data(), refs.size());
        }
        case QMetaType::QVariantList: {
            const QVariantList& list = listOf(value);
            std::vector<quint64> refs;
            refs.reserve(size_t(list.size()));
            for (const QVariant& item : list)
                refs.push_back(add(writer, item));
            return writer.array(refs.data(), refs.size());
        }
        case QMetaType::QVariantMap: {
            const QVariantMap& map = mapOf(value);
            // One array holds both halves, keys first: with two entries the keys take slots 0 and
            // 1 and their values slots 2 and 3.
            std::vector<quint64> refs(size_t(map.size()) * 2);
            size_t i = 0;
            for (auto it = map.constBegin(); it != map.constEnd(); ++it, ++i) {
                refs[i] = writer.string(it.key());
                refs[size_t(map.size()) + i] = add(writer, it.value());
            }
            return writer.dictionary(refs.data(), refs.data() + map.size(), size_t(map.size()));
        }
        default: // the integers
            return writer.integer(value.toLongLong());
        }
    }
};

// Reads the caller's bytes in place, so they must outlive the decoder. After run() has checked the
// trailer, object() handles limits, sharing and cycles, while decodeAt() interprets the bytes and
// calls object() again for each reference.
class Decoder {
public:
    explicit Decoder(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_size(quint64(bytes.size()))
    {
    }

    std::optional<QVariant> run()
    {
        // The 8-byte header and 32-byte trailer must both be there before the trailer can be
        // located from the end.
        if (m_size < 8 + 32 || std::memcmp(m_data, "bplist00", 8) != 0)
            return std::nullopt;
        const uchar* trailer = m_data + m_size - 32;
        // The first six trailer bytes are ignored. After the two widths come three 8-byte numbers:
        // object count, index of the top object, and position of the offset table.
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        const quint64 count = qFromBigEndian<quint64>(trailer + 8);
        const quint64 top = qFromBigEndian<quint64>(trailer + 16);
        m_tableOffset = qFromBigEndian<quint64>(trailer + 24);
        if (!validSize(m_offsetSize) || !validSize(m_refSize) || count == 0 || top >= count)
            return std::nullopt;
        // The offset table lies between the objects and the trailer.
        const quint64 tableEnd = m_size - 32;
        // Dividing the space avoids the overflow that count times width could cause: with 10 bytes
        // and 2-byte offsets, at most 5 objects are accepted. It also bounds the vectors sized
        // below by the length of the input.
        if (m_tableOffset < 8 || m_tableOffset > tableEnd
            || count > (tableEnd - m_tableOffset) / m_offsetSize)
            return std::nullopt;
        m_count = count;
        m_cache.assign(size_t(count), std::nullopt);
        m_height.assign(size_t(count), 0);
        m_state.assign(size_t(count), 0);
        // Must come before object(), which looks up m_references to decide what to cache.
        countReferences(top);
        return object(top, 0);
    }

private:
    static bool validSize(int size) { return size == 1 || size == 2 || size == 4 || size == 8; }

    // How many references lead to each object (0, 1, or 2 for more). Only objects met more than
    // once are kept once decoded, so that the many met once (most of a reply) are moved into their
    // containers instead of being copied there and released again at the end.
    void countReferences(quint64 top)
    {
        // Scans the offset table instead of following references, so it needs no recursion and
        // cycles do no harm. Objects that cannot be reached are scanned too, which can only cause
        // more objects to be kept.
        m_references.assign(size_t(m_count), 0);
        const auto seen = [this](quint64 index) {
            if (index < m_count && m_references[size_t(index)] < 2)
                ++m_references[size_t(index)];
        };
        // The trailer's own reference to the top object counts as one.
        seen(top);
        // A writer stores every reference once, so the references of the whole table fit in its
        // bytes; a table that claims more overlaps its containers, and is decoded keeping every
        // object as before, so that counting cannot cost more than decoding.
        quint64 budget = m_size;
        for (quint64 index = 0; index < m_count; ++index) {
            quint64 position = offsetOf(index);
            // Malformed objects are skipped here without failing; decodeAt() rejects them if they
            // are actually reached.
            if (position == 0)
                continue;
            const uchar marker = m_data[position++];
            const int type = marker >> 4;
            if (type != 0xA && type != 0xD)
                continue;
            const std::optional<quint64> count = countAt(position, marker & 0x0f);
            const quint64 refs = type == 0xD ? 2 : 1;
            // These are the limits decodeAt() applies. The count is capped first, so that the
            // multiplication by reference count and width cannot overflow.
            if (!count || *count > m_count * 2 || !has(position, *count * refs * quint64(m_refSize)))
                continue;
            // In a 1000-byte input, table entries that all point at one array of 50 references use
            // up the budget after 20 entries, and the next one stops the scan. Setting every entry
            // to 2 makes object() treat all of them as shared.
            if (*count * refs > budget) {
                m_references.assign(size_t(m_count), 2);
                return;
            }
            budget -= *count * refs;
            for (quint64 i = 0; i < *count * refs; ++i)
                seen(readSized(m_data + position + i * quint64(m_refSize), m_refSize));
        }
    }

    // Sizes are checked to be 1, 2, 4 or 8 before anything is read.
    static quint64 readSized(const uchar* p, int size)
    {
        switch (size) {
        case 1:
            return *p;
        case 2:
            return qFromBigEndian<quint16>(p);
        case 4:
            return qFromBigEndian<quint32>(p);
        default:
            return qFromBigEndian<quint64>(p);
        }
    }

    // The position of object `index`; 0 when it lies outside the object area.
    quint64 offsetOf(quint64 index) const
    {
        // The index must be below m_count; run() has checked that this many entries fit in the
        // table. Since no object can start inside the 8-byte header, 0 is free to mean failure.
        const quint64 offset
            = readSized(m_data + m_tableOffset + index * quint64(m_offsetSize), m_offsetSize);
        return offset >= 8 && offset < m_tableOffset ? offset : 0;
    }

    // True when `length` bytes from `position` end before the offset table. Testing the position
    // first keeps the subtraction from wrapping: with the table at 100, position 98 has room for 2
    // bytes, not 3.
    bool has(quint64 position, quint64 length) const
    {
        return position <= m_tableOffset && length <= m_tableOffset - position;
    }

    // The element count of an object whose marker is at `position`; moves `position` past it.
    std::optional<quint64> countAt(quint64& position, int info) const
    {
        // Counts up to 14 sit in the marker itself; 15 means that an integer object with the count
        // follows. For 0x5F 0x10 0x14, `position` starts at 0x10, the count is 20 and `position`
        // moves on by 2.
        if (info != 0x0f)
            return quint64(info);
        if (!has(position, 1))
            return std::nullopt;
        const uchar marker = m_data[position];
        if ((marker & 0xf0) != 0x10 || (marker & 0x0f) > 3)
            return std::nullopt;
        const int size = 1 << (marker & 0x0f);
        if (!has(position + 1, quint64(size)))
            return std::nullopt;
        const quint64 count = readSized(m_data + position + 1, size);
        position += 1 + quint64(size);
        return count;
    }

    // Every reference passes through here, so this is where index, depth and cycles are checked.
    // An object referenced once is returned without being cached.
    std::optional<QVariant> object(quint64 index, int depth)
    {
        if (index >= m_count || depth > BinaryPlist::kMaximumDepth)
            return std::nullopt;
        const bool shared = m_references[size_t(index)] > 1;
        if (shared && m_cache[size_t(index)]) {
            // Shared objects are decoded once, so sharing cannot blow up; one met again deeper down
            // brings its own nesting along, which must still fit.
            if (depth + m_height[size_t(index)] > BinaryPlist::kMaximumDepth)
                return std::nullopt;
            // The cached subtree is not walked again, so its depth is reported here for the
            // enclosing object's height to include it.
            m_deepest = std::max(m_deepest, depth + m_height[size_t(index)]);
            return m_cache[size_t(index)];
        }
        if (m_state[size_t(index)] != 0)
            return std::nullopt; // a cycle
        // Set only while the object is being decoded, so meeting it again means it contains
        // itself. It is cleared afterwards, and two siblings may therefore refer to the same
        // object.
        m_state[size_t(index)] = 1;
        const int deepestBefore = m_deepest;
        // Restarted at this object's own depth so that the height covers its subtree alone. An
        // object at depth 2 whose contents reach depth 5 gets height 3; the earlier maximum is
        // merged back in below.
        m_deepest = depth;
        std::optional<QVariant> value = decodeAt(index, depth);
        m_state[size_t(index)] = 0;
        if (value && shared) {
            m_cache[size_t(index)] = value;
            m_height[size_t(index)] = m_deepest - depth;
        }
        m_deepest = std::max(deepestBefore, m_deepest);
        return value;
    }

    // The high four bits of the marker select the type and the low four give a size or count. Each
    // case checks that its bytes lie before the offset table prior to reading them.
    std::optional<QVariant> decodeAt(quint64 index, int depth)
    {
        quint64 position = offsetOf(index);
        if (position == 0)
            return std::nullopt;
        const uchar marker = m_data[position++];
        const int type = marker >> 4;
        const int info = marker & 0x0f;
        switch (type) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return QVariant(marker == 0x09);
            return std::nullopt;
        case 0x1: {
            // The low bits are a power of two: 0 to 3 mean 1, 2, 4 or 8 bytes. Wider integers are
            // refused.
            if (info > 3)
                return std::nullopt;
            const int size = 1 << info;
            if (!has(position, quint64(size)))
                return std::nullopt;
            // The byte 0xFF alone reads as 255, while eight bytes of 0xFF read as -1.
            const quint64 raw = readSized(m_data + position, size);
            // Only the 8-byte form is signed.
            return QVariant(size == 8 ? qlonglong(qint64(raw)) : qlonglong(raw));
        }
        case 0x2:
        case 0x3: {
            // Reals may take 4 or 8 bytes, dates only 8.
            if ((type == 0x2 && info != 2 && info != 3) || (type == 0x3 && marker != 0x33))
                return std::nullopt;
            const int size = 1 << info;
            if (!has(position, quint64(size)))
                return std::nullopt;
            double number;
            if (size == 4) {
                const quint32 bits = quint32(readSized(m_data + position, 4));
                float single;
                std::memcpy(&single, &bits, sizeof single);
                number = single;
            } else {
                const quint64 bits = readSized(m_data + position, 8);
                std::memcpy(&number, &bits, sizeof number);
            }
            if (type == 0x2)
                return QVariant(number);
            const double seconds = number + kEpochOffset;
            // Rejects NaN and infinity before rounding, and keeps the milliseconds within 1e17,
            // well inside a qint64.
            if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14)
                return std::nullopt;
            return QVariant(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC));
        }
        case 0x4:
        case 0x5:
        case 0x6: {
            const std::optional<quint64> count = countAt(position, info);
            if (!count)
                return std::nullopt;
            const quint64 unit = type == 0x6 ? 2 : 1;
            // The count is in characters, or 16-bit units for type 6. Comparing it with the table
            // offset first keeps the doubling from overflowing.
            if (*count > m_tableOffset || !has(position, *count * unit))
                return std::nullopt;
            const char* start = reinterpret_cast<const char*>(m_data + position);
            if (type == 0x4)
                return QVariant(QByteArray(start, qsizetype(*count)));
            if (type == 0x5) {
                for (quint64 i = 0; i < *count; ++i) {
                    if (uchar(start[i]) > 0x7f)
                        return std::nullopt;
                }
                return QVariant(QString::fromLatin1(start, qsizetype(*count)));
            }
            QString text(qsizetype(*count), Qt::Uninitialized);
            for (quint64 i = 0; i < *count; ++i)
                text[qsizetype(i)] = QChar(char16_t((uchar(start[2 * i]) << 8) | uchar(start[2 * i + 1])));
            // Unpaired surrogates make the whole decode fail.
            if (!text.isValidUtf16())
                return std::nullopt;
            return QVariant(text);
        }
        case 0xA:
        case 0xD: {
            const std::optional<quint64> count = countAt(position, info);
            if (!count)
                return std::nullopt;
            const quint64 refs = type == 0xD ? 2 : 1;
            // Caps the count before it is multiplied, and makes sure the references really are
            // present before space is reserved for them.
            if (*count > m_count * 2 || !has(position, *count * refs * quint64(m_refSize)))
                return std::nullopt;
            const auto refAt
                = [&](quint64 i) { return readSized(m_data + position + i * quint64(m_refSize), m_refSize); };
            if (type == 0xA) {
                QVariantList list;
                list.reserve(qsizetype(*count));
                for (quint64 i = 0; i < *count; ++i) {
                    std::optional<QVariant> item = object(refAt(i), depth + 1);
                    if (!item)
                        return std::nullopt;
                    list.append(std::move(*item));
                }
                return QVariant(list);
            }
            // Filled as a plain std::map and handed over whole: QMap's own insert checks for
            // sharing and copies key and value on every call.
            std::map<QString, QVariant> map;
            // All key references come before all value references: with three entries, key 1 is
            // reference 1 and its value is reference 4.
            for (quint64 i = 0; i < *count; ++i) {
                std::optional<QVariant> key = object(refAt(i), depth + 1);
                if (!key || key->typeId() != QMetaType::QString)
                    return std::nullopt;
                std::optional<QVariant> item = object(refAt(*count + i), depth + 1);
                if (!item)
                    return std::nullopt;
                // data() detaches the variant, so moving the string out leaves a cached copy of
                // the same key intact for other dictionaries.
                QString name = std::move(*static_cast<QString*>(key->data()));
                // Writers put keys in order, so each one usually belongs at the end; a key given
                // twice keeps its last value.
                if (map.empty() || std::prev(map.end())->first < name)
                    map.emplace_hint(map.end(), std::move(name), std::move(*item));
                else
                    map.insert_or_assign(std::move(name), std::move(*item));
            }
            return QVariant(QVariantMap(std::move(map)));
        }
        default:
            return std::nullopt;
        }
    }

    const uchar* m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    // Also the end of the object area, and so the limit for every read of object bytes.
    quint64 m_tableOffset = 0;
    quint64 m_count = 0;
    // Filled only for objects with more than one reference.
    std::vector<std::optional<QVariant>> m_cache;
    std::vector<int> m_height; // levels below each cached object
    // 1 while the object is being decoded, otherwise 0.
    std::vector<char> m_state;
    // Stops at 2, which stands for any larger number.
    std::vector<quint8> m_references;
    int m_deepest = 0; // the deepest level reached below the object being decoded
};

} // namespace

// `objectBound` must be no smaller than the number of objects added later: 300 gives 2-byte
// references, and an index that needs more would be cut short.
BinaryPlist::Writer::Writer(quint64 objectBound)
    : m_refSize(bytesFor(objectBound))
{
    // The capacity is only an estimate; longer content makes the buffer grow.
    m_out.reserve(size_t(objectBound) * 12 + 64);
    m_offsets.reserve(size_t(objectBound));
    m_out.append("bplist00", 8);
}

// Records the current end of the buffer as the start of a new object and returns its index. The
// marker must be appended straight afterwards, and children must already be complete, or their
// bytes would land inside this object.
quint64 BinaryPlist::Writer::begin()
{
    m_offsets.push_back(quint64(m_out.size()));
    return quint64(m_offsets.size() - 1);
}

void BinaryPlist::Writer::appendMarker(int type, quint64 count)
{
    // A string of 5 characters gets the single byte 0x55. With 300 characters it gets 0x5F, then
    // 0x11 for a 2-byte integer, then 0x01 0x2C.
    if (count < 15) {
        const char marker = char((type << 4) | int(count));
        m_out.push_back(marker);
        return;
    }
    const int size = bytesFor(count);
    const char head[2] = { char((type << 4) | 0x0f),
        char(0x10
            | (size == 1        ? 0
                    : size == 2 ? 1
                    : size == 4 ? 2
                                : 3)) };
    m_out.append(head, 2);
    appendSized(m_out, count, size);
}

// Equal texts share one object, so repeated dictionary keys cost only a reference each. A single
// character above 0x7f switches the whole string to two bytes per unit.
quint64 BinaryPlist::Writer::string(const QString& text)
{
    if (const auto it = m_strings.constFind(text); it != m_strings.constEnd())
        return *it;
    const quint64 index = begin();
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() > 0x7f) {
            ascii = false;
            break;
        }
    }
    // The count is in UTF-16 units, so a character outside the basic plane counts as two.
    appendMarker(ascii ? 0x5 : 0x6, quint64(text.size()));
    if (ascii) {
        const size_t at = m_out.size();
        m_out.resize(at + size_t(text.size()));
        char* out = m_out.data() + at;
        for (QChar c : text)
            *out++ = char(c.unicode());
    } else {
        const size_t at = m_out.size();
        m_out.resize(at + 2 * size_t(text.size()));
        char* out = m_out.data() + at;
        for (QChar c : text) {
            *out++ = char(c.unicode() >> 8);
            *out++ = char(c.unicode() & 0xff);
        }
    }
    m_strings.insert(text, index);
    return index;
}

quint64 BinaryPlist::Writer::addNumber(char marker, quint64 bits)
{
    const quint64 index = begin();
    m_out.push_back(marker);
    appendSized(m_out, bits, 8);
    return index;
}

quint64 BinaryPlist::Writer::number(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return addNumber(char(0x23), bits);
}

quint64 BinaryPlist::Writer::integer(qint64 value)
{
    // Even small numbers take eight bytes, the only width the decoder reads as signed: -1 becomes
    // 0x13 followed by eight bytes of 0xFF.
    return addNumber(char(0x13), quint64(value));
}

quint64 BinaryPlist::Writer::boolean(bool value)
{
    const quint64 index = begin();
    m_out.push_back(char(value ? 0x09 : 0x08));
    return index;
}

// Unlike strings, equal byte arrays are not shared; each call adds an object.
quint64 BinaryPlist::Writer::data(const QByteArray& bytes)
{
    const quint64 index = begin();
    appendMarker(0x4, quint64(bytes.size()));
    m_out.append(bytes.constData(), size_t(bytes.size()));
    return index;
}

quint64 BinaryPlist::Writer::date(double secondsSince1970)
{
    // The inverse of the shift in decodeAt(): 978307200 is stored as 0.0.
    const double seconds = secondsSince1970 - kEpochOffset;
    quint64 bits;
    std::memcpy(&bits, &seconds, sizeof bits);
    return addNumber(char(0x33), bits);
}

void BinaryPlist::Writer::appendRefs(const quint64* refs, size_t count)
{
    const size_t at = m_out.size();
    m_out.resize(at + count * size_t(m_refSize));
    char* out = m_out.data() + at;
    for (size_t i = 0; i < count; ++i, out += m_refSize) {
        // Only the low m_refSize bytes are kept: reference 5 at width 2 becomes 0x00 0x05.
        char bytes[8];
        qToBigEndian<quint64>(refs[i], bytes);
        std::memcpy(out, bytes + 8 - m_refSize, size_t(m_refSize));
    }
}

// The references are indices returned by earlier calls on this Writer. They are copied into the
// buffer, so the caller's array may go away afterwards.
quint64 BinaryPlist::Writer::array(const quint64* refs, size_t count)
{
    const quint64 index = begin();
    appendMarker(0xA, quint64(count));
    appendRefs(refs, count);
    return index;
}

// keys[i] belongs to values[i]. Keys must be indices from string(), because the decoder refuses
// any other type of key.
quint64 BinaryPlist::Writer::dictionary(const quint64* keys, const quint64* values, size_t count)
{
    const quint64 index = begin();
    appendMarker(0xD, quint64(count));
    appendRefs(keys, count);
    appendRefs(values, count);
    return index;
}

// Appends to the same buffer as the objects, so it must be called last and only once.
QByteArray BinaryPlist::Writer::finish(quint64 top)
{
    const quint64 tableOffset = quint64(m_out.size());
    // Each object starts before the table, so a width that holds the table's position holds every
    // offset.
    const int offsetSize = bytesFor(tableOffset);
    m_out.reserve(m_out.size() + m_offsets.size() * size_t(offsetSize) + 32);
    for (quint64 offset : m_offsets)
        appendSized(m_out, offset, offsetSize);
    // Six zero bytes, two widths and three 8-byte numbers make up the 32 bytes that the decoder
    // reads back from the end.
    m_out.append(6, '\0');
    m_out.push_back(char(offsetSize));
    m_out.push_back(char(m_refSize));
    appendSized(m_out, quint64(m_offsets.size()), 8);
    appendSized(m_out, top, 8);
    appendSized(m_out, tableOffset, 8);
    return QByteArray(m_out.data(), qsizetype(m_out.size()));
}

QByteArray BinaryPlist::encode(const QVariant& value)
{
    return Encoder::run(value);
}

std::optional<QVariant> BinaryPlist::decode(const QByteArray& bytes)
{
    return Decoder(bytes).run();
}

} // namespace platform
