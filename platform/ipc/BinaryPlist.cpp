#include "platform/ipc/BinaryPlist.h"

#include <QDateTime>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// Seconds between 1970 and the property-list epoch, 2001-01-01 00:00:00 UTC.
constexpr double kEpochOffset = 978307200.0;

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
    char bytes[8] = {};
    for (int i = 0; i < size; ++i)
        bytes[i] = char((value >> (8 * (size - 1 - i))) & 0xff);
    out.append(bytes, size);
}

// Writes each object as soon as its children are written, straight into the output, so that a
// large reply costs no allocation per object. Reference sizes come from a first counting pass.
class Encoder {
public:
    bool run(const QVariant& value)
    {
        quint64 upperBound = 0;
        if (!count(value, 0, upperBound))
            return false;
        m_refSize = bytesFor(upperBound);
        m_out.reserve(size_t(upperBound) * 12 + 64);
        m_out.append("bplist00", 8);
        const std::optional<quint64> top = add(value);
        if (!top)
            return false;
        const quint64 tableOffset = quint64(m_out.size());
        const int offsetSize = bytesFor(tableOffset);
        for (quint64 offset : m_offsets)
            appendSized(m_out, offset, offsetSize);
        m_out.append(6, '\0');
        m_out.push_back(char(offsetSize));
        m_out.push_back(char(m_refSize));
        appendSized(m_out, quint64(m_offsets.size()), 8);
        appendSized(m_out, *top, 8);
        appendSized(m_out, tableOffset, 8);
        return true;
    }
    QByteArray take() const { return QByteArray(m_out.data(), qsizetype(m_out.size())); }

private:
    // Objects the value needs at most (strings counted before they are shared); false when some
    // value has no property-list form or the nesting is too deep.
    static bool count(const QVariant& value, int depth, quint64& total)
    {
        if (depth > BinaryPlist::kMaximumDepth)
            return false;
        ++total;
        switch (value.typeId()) {
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            for (const QVariant& item : value.toList()) {
                if (!count(item, depth + 1, total))
                    return false;
            }
            return true;
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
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
            return value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
        case QMetaType::QDateTime:
            return value.toDateTime().isValid();
        default:
            return false;
        }
    }

    quint64 begin()
    {
        m_offsets.push_back(quint64(m_out.size()));
        return quint64(m_offsets.size() - 1);
    }

    void appendMarker(int type, quint64 count)
    {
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

    quint64 addString(const QString& text)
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

    quint64 addNumber(char marker, quint64 bits)
    {
        const quint64 index = begin();
        m_out.push_back(marker);
        appendSized(m_out, bits, 8);
        return index;
    }

    quint64 addContainer(int type, const std::vector<quint64>& refs, quint64 elements)
    {
        const quint64 index = begin();
        appendMarker(type, elements);
        for (quint64 ref : refs)
            appendSized(m_out, ref, m_refSize);
        return index;
    }

    std::optional<quint64> add(const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::Bool: {
            const quint64 index = begin();
            const char marker = char(value.toBool() ? 0x09 : 0x08);
            m_out.push_back(marker);
            return index;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
            quint64 bits;
            std::memcpy(&bits, &number, sizeof bits);
            return addNumber(char(0x23), bits);
        }
        case QMetaType::QString:
            return addString(value.toString());
        case QMetaType::QByteArray: {
            const QByteArray data = value.toByteArray();
            const quint64 index = begin();
            appendMarker(0x4, quint64(data.size()));
            m_out.append(data.constData(), size_t(data.size()));
            return index;
        }
        case QMetaType::QDateTime: {
            const double seconds = double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0 - kEpochOffset;
            quint64 bits;
            std::memcpy(&bits, &seconds, sizeof bits);
            return addNumber(char(0x33), bits);
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            const QVariantList list = value.toList();
            std::vector<quint64> refs;
            refs.reserve(size_t(list.size()));
            for (const QVariant& item : list) {
                const std::optional<quint64> ref = add(item);
                if (!ref)
                    return std::nullopt;
                refs.push_back(*ref);
            }
            return addContainer(0xA, refs, quint64(list.size()));
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            std::vector<quint64> refs(size_t(map.size()) * 2);
            size_t i = 0;
            for (auto it = map.constBegin(); it != map.constEnd(); ++it, ++i) {
                refs[i] = addString(it.key());
                const std::optional<quint64> ref = add(it.value());
                if (!ref)
                    return std::nullopt;
                refs[size_t(map.size()) + i] = *ref;
            }
            return addContainer(0xD, refs, quint64(map.size()));
        }
        default: // the integers; count() has refused everything else
            return addNumber(char(0x13), quint64(value.toLongLong()));
        }
    }

    // A plain buffer: QByteArray's append is several times dearer per call, and a reply makes
    // hundreds of thousands of small ones.
    std::string m_out;
    std::vector<quint64> m_offsets;
    QHash<QString, quint64> m_strings;
    int m_refSize = 1;
};

class Decoder {
public:
    explicit Decoder(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_size(quint64(bytes.size()))
    {
    }

    std::optional<QVariant> run()
    {
        if (m_size < 8 + 32 || std::memcmp(m_data, "bplist00", 8) != 0)
            return std::nullopt;
        const uchar* trailer = m_data + m_size - 32;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        const quint64 count = qFromBigEndian<quint64>(trailer + 8);
        const quint64 top = qFromBigEndian<quint64>(trailer + 16);
        m_tableOffset = qFromBigEndian<quint64>(trailer + 24);
        if (!validSize(m_offsetSize) || !validSize(m_refSize) || count == 0 || top >= count)
            return std::nullopt;
        // The offset table lies between the objects and the trailer.
        const quint64 tableEnd = m_size - 32;
        if (m_tableOffset < 8 || m_tableOffset > tableEnd
            || count > (tableEnd - m_tableOffset) / m_offsetSize)
            return std::nullopt;
        m_count = count;
        m_cache.assign(size_t(count), std::nullopt);
        m_height.assign(size_t(count), 0);
        m_state.assign(size_t(count), 0);
        return object(top, 0);
    }

private:
    static bool validSize(int size) { return size == 1 || size == 2 || size == 4 || size == 8; }

    quint64 readSized(const uchar* p, int size) const
    {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | p[i];
        return value;
    }

    // The position of object `index`; 0 when it lies outside the object area.
    quint64 offsetOf(quint64 index) const
    {
        const quint64 offset
            = readSized(m_data + m_tableOffset + index * quint64(m_offsetSize), m_offsetSize);
        return offset >= 8 && offset < m_tableOffset ? offset : 0;
    }

    bool has(quint64 position, quint64 length) const
    {
        return position <= m_tableOffset && length <= m_tableOffset - position;
    }

    // The element count of an object whose marker is at `position`; moves `position` past it.
    std::optional<quint64> countAt(quint64& position, int info) const
    {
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

    std::optional<QVariant> object(quint64 index, int depth)
    {
        if (index >= m_count || depth > BinaryPlist::kMaximumDepth)
            return std::nullopt;
        if (m_cache[size_t(index)]) {
            // Shared objects are decoded once, so sharing cannot blow up; one met again deeper down
            // brings its own nesting along, which must still fit.
            if (depth + m_height[size_t(index)] > BinaryPlist::kMaximumDepth)
                return std::nullopt;
            m_deepest = std::max(m_deepest, depth + m_height[size_t(index)]);
            return m_cache[size_t(index)];
        }
        if (m_state[size_t(index)] != 0)
            return std::nullopt; // a cycle
        m_state[size_t(index)] = 1;
        const int deepestBefore = m_deepest;
        m_deepest = depth;
        std::optional<QVariant> value = decodeAt(index, depth);
        m_state[size_t(index)] = 0;
        if (value) {
            m_cache[size_t(index)] = value;
            m_height[size_t(index)] = m_deepest - depth;
        }
        m_deepest = std::max(deepestBefore, m_deepest);
        return value;
    }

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
            if (info > 3)
                return std::nullopt;
            const int size = 1 << info;
            if (!has(position, quint64(size)))
                return std::nullopt;
            const quint64 raw = readSized(m_data + position, size);
            // Only the 8-byte form is signed.
            return QVariant(size == 8 ? qlonglong(qint64(raw)) : qlonglong(raw));
        }
        case 0x2:
        case 0x3: {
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
            QVariantMap map;
            for (quint64 i = 0; i < *count; ++i) {
                const std::optional<QVariant> key = object(refAt(i), depth + 1);
                if (!key || key->typeId() != QMetaType::QString)
                    return std::nullopt;
                std::optional<QVariant> item = object(refAt(*count + i), depth + 1);
                if (!item)
                    return std::nullopt;
                // Writers put keys in order, so each one usually belongs at the end.
                QString name = key->toString();
                if (map.isEmpty() || std::prev(map.constEnd()).key() < name)
                    map.insert(map.cend(), std::move(name), std::move(*item));
                else
                    map.insert(std::move(name), std::move(*item));
            }
            return QVariant(map);
        }
        default:
            return std::nullopt;
        }
    }

    const uchar* m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_tableOffset = 0;
    quint64 m_count = 0;
    std::vector<std::optional<QVariant>> m_cache;
    std::vector<int> m_height; // levels below each cached object
    std::vector<char> m_state;
    int m_deepest = 0; // the deepest level reached below the object being decoded
};

} // namespace

QByteArray BinaryPlist::encode(const QVariant& value)
{
    Encoder encoder;
    if (!encoder.run(value))
        return QByteArray();
    return encoder.take();
}

std::optional<QVariant> BinaryPlist::decode(const QByteArray& bytes)
{
    return Decoder(bytes).run();
}

} // namespace platform
