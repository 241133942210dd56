#include "platform/core/PropertyList.h"

#include "platform/core/CNumericLocale.h"
#include "platform/core/PlistNode.h"
#include "platform/core/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

namespace {

// Deeper structures than this are not settings or data files but attacks on the stack.
constexpr int maxDepth = 512;
// Seconds between 1970 and 2001, the epoch of property-list dates.
constexpr qint64 referenceEpoch = 978307200;

// A date's milliseconds since 2001 when the library can keep it; nothing for an invalid date or one
// outside that range, which every writer refuses rather than wrapping.
std::optional<qint64> storableMsecsSince2001(const QDateTime& date)
{
    if (!date.isValid())
        return std::nullopt;
    const qint64 msecs = date.toMSecsSinceEpoch() - referenceEpoch * 1000;
    if (!PropertyList::isDateInRange(double(msecs) / 1000.0))
        return std::nullopt;
    return msecs;
}

// Whole seconds, rounded down also before the epoch (the library truncates towards zero).
qint64 floorSeconds(qint64 msecs)
{
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

QVariantList asVariantList(const QStringList& texts)
{
    QVariantList list;
    list.reserve(texts.size());
    for (const QString& text : texts)
        list.append(text);
    return list;
}

// The date of a date node, or nothing when it has no place in the range the library keeps.
// The library holds a date as a double of seconds since 2001 but hands it out only cut to 32-bit
// seconds, which turns NaN, infinities and years past 2069 or before 1901 into some other date
// without a word, and serialize() would then refuse to write it back. The double itself is taken
// from the node's binary form, which the library writes as-is.
std::optional<QDateTime> plistDate(plist_t node)
{
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    std::unique_ptr<char, void (*)(char*)> owner(bytes, plist_to_bin_free);
    // "bplist00", then the date object: marker 0x33 and a big-endian 64-bit float.
    constexpr uint32_t at = 8;
    if (!bytes || length < at + 9 || quint8(bytes[at]) != 0x33)
        return std::nullopt;
    quint64 raw = 0;
    for (uint32_t i = 0; i < 8; ++i)
        raw = (raw << 8) | quint8(bytes[at + 1 + i]);
    double seconds = 0;
    static_assert(sizeof(seconds) == sizeof(raw));
    std::memcpy(&seconds, &raw, sizeof(seconds));
    if (!PropertyList::isDateInRange(seconds))
        return std::nullopt;
    const qint64 msecs = std::llround(seconds * 1000.0) + referenceEpoch * 1000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

std::optional<QVariant> toVariant(plist_t node, int depth)
{
    if (!node || depth > maxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Negative integers are stored in two's complement.
        return QVariant(static_cast<qlonglong>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        const std::optional<QString> text = plistString(node);
        if (!text)
            return std::nullopt;
        return QVariant(*text);
    }
    case PLIST_DATA:
        return QVariant(plistData(node));
    case PLIST_DATE: {
        const std::optional<QDateTime> date = plistDate(node);
        if (!date)
            return std::nullopt;
        return QVariant(*date);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const std::vector<plist_t> items = plistArrayItems(node);
        list.reserve(qsizetype(items.size()));
        for (plist_t child : items) {
            auto item = toVariant(child, depth + 1);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        if (!iter)
            return std::nullopt;
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            auto value = toVariant(item, depth + 1);
            const QString keyText = QString::fromUtf8(key ? key : "");
            std::free(key);
            if (!value) {
                ok = false;
                break;
            }
            map.insert(keyText, std::move(*value));
        }
        std::free(iter);
        if (!ok)
            return std::nullopt;
        return QVariant(map);
    }
    default:
        // Keys outside dictionaries, UIDs and anything newer have no QVariant form here.
        return std::nullopt;
    }
}

plist_t fromVariant(const QVariant& value, int depth);

plist_t fromList(const QVariantList& list, int depth)
{
    plist_t array = plist_new_array();
    for (const QVariant& item : list) {
        plist_t node = fromVariant(item, depth + 1);
        if (!node) {
            plist_free(array);
            return nullptr;
        }
        plist_array_append_item(array, node);
    }
    return array;
}

template <typename Map> plist_t fromMap(const Map& map, int depth)
{
    plist_t dict = plist_new_dict();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        plist_t node = it.key().contains(QChar(0)) ? nullptr : fromVariant(it.value(), depth + 1);
        if (!node) {
            plist_free(dict);
            return nullptr;
        }
        plist_dict_set_item(dict, it.key().toUtf8().constData(), node);
    }
    return dict;
}

plist_t fromVariant(const QVariant& value, int depth)
{
    if (depth > maxDepth)
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // Read back as qlonglong, so larger values would come back negative.
        if (number > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max()))
            return nullptr;
        return plist_new_uint(number);
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QString:
        // The library keeps C strings: a NUL inside would silently cut the text.
        if (value.toString().contains(QChar(0)))
            return nullptr;
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), static_cast<uint64_t>(data.size()));
    }
    case QMetaType::QDateTime: {
        const std::optional<qint64> msecs = storableMsecsSince2001(value.toDateTime());
        if (!msecs)
            return nullptr;
        const qint64 seconds = floorSeconds(*msecs);
        const qint64 micros = (*msecs - seconds * 1000) * 1000;
        return plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>(micros));
    }
    case QMetaType::QVariantList:
        return fromList(value.toList(), depth);
    case QMetaType::QStringList:
        return fromList(asVariantList(value.toStringList()), depth);
    case QMetaType::QVariantMap:
        return fromMap(value.toMap(), depth);
    case QMetaType::QVariantHash:
        return fromMap(value.toHash(), depth);
    default:
        return nullptr;
    }
}

QVariant normalizedValue(const QVariant& value, int depth);

template <typename Map> QVariant normalizedMap(const Map& map, int depth)
{
    QVariantMap result;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        QVariant item = it.key().contains(QChar(0)) ? QVariant() : normalizedValue(it.value(), depth + 1);
        if (!item.isValid())
            return {};
        result.insert(it.key(), std::move(item));
    }
    return QVariant(result);
}

QVariant normalizedList(const QVariantList& list, int depth)
{
    QVariantList result;
    result.reserve(list.size());
    for (const QVariant& item : list) {
        QVariant copy = normalizedValue(item, depth + 1);
        if (!copy.isValid())
            return {};
        result.append(std::move(copy));
    }
    return QVariant(result);
}

// Mirrors fromVariant() and toVariant(): the value in the types a read gives back.
QVariant normalizedValue(const QVariant& value, int depth)
{
    if (depth > maxDepth)
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QVariant(qlonglong(value.toLongLong()));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        if (number > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max()))
            return {};
        return QVariant(qlonglong(number));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return QVariant(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString();
        return text.contains(QChar(0)) ? QVariant() : QVariant(text);
    }
    case QMetaType::QByteArray:
        return QVariant(value.toByteArray());
    case QMetaType::QDateTime: {
        const std::optional<qint64> msecs = storableMsecsSince2001(value.toDateTime());
        if (!msecs)
            return {};
        return QVariant(QDateTime::fromMSecsSinceEpoch(*msecs + referenceEpoch * 1000, Qt::UTC));
    }
    case QMetaType::QVariantList:
        return normalizedList(value.toList(), depth);
    case QMetaType::QStringList:
        return normalizedList(asVariantList(value.toStringList()), depth);
    case QMetaType::QVariantMap:
        return normalizedMap(value.toMap(), depth);
    case QMetaType::QVariantHash:
        return normalizedMap(value.toHash(), depth);
    default:
        return {};
    }
}

// The XML form, written here rather than by the library: the library's writer builds a node tree
// first and looks up every dictionary key linearly on insertion, which made saving a settings file
// with many clocks cost several milliseconds. The output is the library's own layout.
class XmlWriter {
public:
    bool write(const QVariant& value, int depth)
    {
        if (depth > maxDepth)
            return false;
        switch (value.typeId()) {
        case QMetaType::Bool:
            indent(depth);
            m_out += value.toBool() ? "<true/>\n" : "<false/>\n";
            return true;
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return integer(depth, value.toLongLong());
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong number = value.toULongLong();
            if (number > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max()))
                return false;
            return integer(depth, qlonglong(number));
        }
        case QMetaType::Float:
        case QMetaType::Double:
            return element(depth, "real", realText(value.toDouble()));
        case QMetaType::QString:
            return text(depth, "string", value.toString());
        case QMetaType::QByteArray:
            return element(depth, "data", value.toByteArray().toBase64());
        case QMetaType::QDateTime: {
            const std::optional<qint64> msecs = storableMsecsSince2001(value.toDateTime());
            if (!msecs)
                return false;
            const qint64 seconds = floorSeconds(*msecs) + referenceEpoch;
            const QByteArray stamp = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
                                         .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
                                         .toLatin1();
            return element(depth, "date", stamp);
        }
        case QMetaType::QVariantList:
            return list(value.toList(), depth);
        case QMetaType::QStringList:
            return list(asVariantList(value.toStringList()), depth);
        case QMetaType::QVariantMap:
            return map(value.toMap(), depth);
        case QMetaType::QVariantHash:
            return map(value.toHash(), depth);
        default:
            return false;
        }
    }

    std::string& out() { return m_out; }

private:
    void indent(int depth)
    {
        static constexpr char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
        constexpr int chunk = int(sizeof tabs) - 1;
        for (; depth > chunk; depth -= chunk)
            m_out.append(tabs, size_t(chunk));
        m_out.append(tabs, size_t(depth));
    }

    bool integer(int depth, qlonglong number)
    {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        indent(depth);
        m_out += "<integer>";
        m_out.append(buffer, size_t(result.ptr - buffer));
        m_out += "</integer>\n";
        return true;
    }

    void openTag(int depth, const char* tag)
    {
        indent(depth);
        m_out += '<';
        m_out += tag;
        m_out += '>';
    }

    void closeTag(const char* tag)
    {
        m_out += "</";
        m_out += tag;
        m_out += ">\n";
    }

    bool element(int depth, const char* tag, const QByteArray& content)
    {
        openTag(depth, tag);
        m_out.append(content.constData(), size_t(content.size()));
        closeTag(tag);
        return true;
    }

    bool text(int depth, const char* tag, const QString& content)
    {
        openTag(depth, tag);
        // Settings text is mostly ASCII: written straight from the UTF-16 units, without a copy.
        const ushort* units = content.utf16();
        const qsizetype length = content.size();
        qsizetype at = 0;
        for (; at < length && units[at] < 0x80; ++at) {
            if (!appendEscaped(char(units[at])))
                return false;
        }
        if (at < length) {
            const QByteArray rest = QStringView(content).mid(at).toUtf8();
            for (const char ch : rest) {
                if (!appendEscaped(ch))
                    return false;
            }
        }
        closeTag(tag);
        return true;
    }

    bool appendEscaped(char ch)
    {
        switch (ch) {
        case 0:
            // The library keeps C strings: a NUL inside would silently cut the text.
            return false;
        case '&':
            m_out += "&amp;";
            return true;
        case '<':
            m_out += "&lt;";
            return true;
        case '>':
            m_out += "&gt;";
            return true;
        default:
            m_out += ch;
            return true;
        }
    }

    static QByteArray realText(double number)
    {
        if (std::isnan(number))
            return "nan";
        if (std::isinf(number))
            return number > 0 ? "+infinity" : "-infinity";
        // The shortest text that reads back as the same double.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        QByteArray text(buffer, result.ptr - buffer);
        if (!text.contains('.') && !text.contains('e'))
            text += ".0";
        return text;
    }

    bool list(const QVariantList& items, int depth)
    {
        if (items.isEmpty()) {
            indent(depth);
            m_out += "<array/>\n";
            return true;
        }
        indent(depth);
        m_out += "<array>\n";
        for (const QVariant& item : items) {
            if (!write(item, depth + 1))
                return false;
        }
        indent(depth);
        m_out += "</array>\n";
        return true;
    }

    template <typename Map> bool map(const Map& entries, int depth)
    {
        if (entries.isEmpty()) {
            indent(depth);
            m_out += "<dict/>\n";
            return true;
        }
        indent(depth);
        m_out += "<dict>\n";
        if constexpr (std::is_same_v<Map, QVariantHash>) {
            // A hash has no order of its own: its keys are written sorted, as a map's are.
            QStringList keys = entries.keys();
            keys.sort();
            for (const QString& key : keys) {
                if (!text(depth + 1, "key", key) || !write(entries.value(key), depth + 1))
                    return false;
            }
        } else {
            for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                if (!text(depth + 1, "key", it.key()) || !write(it.value(), depth + 1))
                    return false;
            }
        }
        indent(depth);
        m_out += "</dict>\n";
        return true;
    }

    std::string m_out;
};

// True when no path from the top object goes deeper than maxDepth and none comes back to an
// object it passed (a cycle). The property-list library recurses once per level before our own
// depth check can run, so a deep file must be refused before the library sees it. Each object is
// walked once, with a stack of our own.
bool isNestingWithin(const std::vector<quint64>& childStart, const std::vector<quint64>& children, quint64 top)
{
    enum : quint8 { unseen, open, done };
    std::vector<quint8> state(childStart.size() - 1, unseen);
    std::vector<int> height(childStart.size() - 1, 0);
    struct Step {
        quint64 object;
        quint64 next;
    };
    std::vector<Step> stack { { top, childStart[size_t(top)] } };
    state[size_t(top)] = open;
    while (!stack.empty()) {
        Step& step = stack.back();
        if (step.next < childStart[size_t(step.object) + 1]) {
            const quint64 child = children[size_t(step.next++)];
            if (state[size_t(child)] == open)
                return false;
            // A shared object met again adds its height to the depth where it is met.
            if (state[size_t(child)] == done && stack.size() + size_t(height[size_t(child)]) > size_t(maxDepth))
                return false;
            if (state[size_t(child)] == unseen) {
                if (stack.size() > size_t(maxDepth))
                    return false;
                state[size_t(child)] = open;
                stack.push_back({ child, childStart[size_t(child)] });
            }
            continue;
        }
        int deepest = 0;
        for (quint64 i = childStart[size_t(step.object)]; i < childStart[size_t(step.object) + 1]; ++i)
            deepest = std::max(deepest, height[size_t(children[size_t(i)])] + 1);
        if (deepest > maxDepth)
            return false;
        height[size_t(step.object)] = deepest;
        state[size_t(step.object)] = done;
        stack.pop_back();
    }
    return true;
}

// The library's XML reader builds its tree without recursion but frees it recursively, so a file
// of a few megabytes nested a few hundred thousand deep overflows the stack. This walks the text
// the way that reader does (declarations, comments, the text inside value elements and their
// CDATA sections, quoted runs where it skips them) and answers whether no element opens more than
// `limit` levels deep. Anything it cannot follow, the reader refuses too, so it is refused here.
bool isXmlNestingWithin(const QByteArray& bytes, int limit)
{
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    const auto startsWith = [&](const char* at, std::string_view text) {
        return size_t(end - at) >= text.size() && std::memcmp(at, text.data(), text.size()) == 0;
    };
    const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    // Moves p to the next `text` (stepping over double-quoted runs when asked); false when there is none.
    const auto find = [&](std::string_view text, bool skipQuotes) {
        while (p < end) {
            if (startsWith(p, text))
                return true;
            if (skipQuotes && *p == '"') {
                const void* close = std::memchr(p + 1, '"', size_t(end - p - 1));
                if (!close)
                    return false;
                p = static_cast<const char*>(close);
            }
            ++p;
        }
        return false;
    };
    // Moves p to the next of `chars` (stepping over double-quoted runs when asked).
    const auto findAny = [&](std::string_view chars, bool skipQuotes) {
        while (p < end) {
            if (skipQuotes && *p == '"') {
                const void* close = std::memchr(p + 1, '"', size_t(end - p - 1));
                if (!close)
                    return false;
                p = static_cast<const char*>(close);
            }
            if (chars.find(*p) != std::string_view::npos)
                return true;
            ++p;
        }
        return false;
    };
    // At `opening`: moves p past the next `closing`; false when there is none.
    const auto skipSection = [&](std::string_view opening, std::string_view closing, bool skipQuotes) {
        p += opening.size();
        if (!find(closing, skipQuotes))
            return false;
        p += closing.size();
        return true;
    };
    // The text of a value element up to its closing tag, comments and CDATA sections included.
    const auto skipText = [&](std::string_view tag) {
        for (;;) {
            const void* open = std::memchr(p, '<', size_t(end - p));
            if (!open)
                return false;
            p = static_cast<const char*>(open) + 1;
            if (startsWith(p, "!--")) {
                if (!skipSection("!--", "-->", false))
                    return false;
            } else if (startsWith(p, "![CDATA[")) {
                if (!skipSection("![CDATA[", "]]>", false))
                    return false;
            } else if (startsWith(p, "/")) {
                ++p;
                if (!startsWith(p, tag))
                    return false;
                p += tag.size();
                while (p < end && isSpace(*p))
                    ++p;
                if (p == end || *p != '>')
                    return false;
                ++p;
                return true;
            } else {
                return false;
            }
        }
    };
    static constexpr std::string_view valueTags[]
        = { "key", "string", "integer", "real", "date", "data", "true", "false" };
    int depth = 0;
    for (;;) {
        while (p < end && isSpace(*p))
            ++p;
        if (p == end)
            return true;
        if (*p != '<' || ++p == end)
            return false;
        if (*p == '?') {
            if (!skipSection("", "?>", true))
                return false;
        } else if (startsWith(p, "!--")) {
            if (!skipSection("!--", "-->", false))
                return false;
        } else if (startsWith(p, "!DOCTYPE")) {
            p += 8;
            if (!findAny("[>", true))
                return false;
            if (*p == '[') {
                if (!skipSection("", "]>", true))
                    return false;
            } else {
                ++p;
            }
        } else if (*p == '!') {
            return false;
        } else {
            const char* const name = p;
            if (!findAny(" \r\n\t<>", false))
                return false;
            std::string_view tag(name, size_t(p - name));
            if (*p != '>' && !findAny("<>", true))
                return false;
            if (*p != '>')
                return false;
            const bool empty = p[-1] == '/';
            if (empty && p - 1 - name < qsizetype(tag.size()))
                tag = tag.substr(0, size_t(p - 1 - name));
            ++p;
            if (tag.starts_with('/')) {
                if (depth == 0)
                    return false;
                --depth;
            } else if (empty) {
                continue;
            } else if (std::find(std::begin(valueTags), std::end(valueTags), tag) != std::end(valueTags)) {
                if (!skipText(tag))
                    return false;
            } else if (++depth > limit) {
                return false;
            }
        }
    }
}

} // namespace

bool PropertyList::isDateInRange(double secondsSince2001)
{
    // What 32-bit seconds hold: 1901-12-13 20:45:52 to 2069-01-19 03:14:07 (UTC), fractions included.
    return std::isfinite(secondsSince2001) && secondsSince2001 >= double(std::numeric_limits<int32_t>::min())
        && secondsSince2001 < double(std::numeric_limits<int32_t>::max()) + 1.0;
}

QVariant PropertyList::normalized(const QVariant& value)
{
    return normalizedValue(value, 0);
}

bool PropertyList::isSafeToParse(const QByteArray& bytes)
{
    constexpr qsizetype headerSize = 8, trailerSize = 32;
    if (bytes.size() > kMaximumSize)
        return false;
    // One more level for the <plist> element around the value.
    if (!bytes.startsWith("bplist00"))
        return isXmlNestingWithin(bytes, maxDepth + 2);
    if (bytes.size() < headerSize + trailerSize)
        return false;
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    const quint64 size = quint64(bytes.size());
    auto number = [data](quint64 at, int width) {
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | data[at + quint64(i)];
        return value;
    };
    const quint64 trailer = size - trailerSize;
    const int offsetSize = data[trailer + 6];
    const quint64 objectCount = number(trailer + 8, 8);
    const quint64 tableOffset = number(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || tableOffset < headerSize || tableOffset > trailer
        || objectCount > (trailer - tableOffset) / quint64(offsetSize))
        return false;
    const int refSize = data[trailer + 7];
    const quint64 topObject = number(trailer + 16, 8);
    if (refSize < 1 || refSize > 8 || topObject >= objectCount)
        return false;
    // The references of every array, set and dictionary, for the depth walk below.
    std::vector<quint64> childStart(size_t(objectCount) + 1, 0);
    std::vector<quint64> children;
    for (quint64 i = 0; i < objectCount; ++i) {
        const quint64 offset = number(tableOffset + i * quint64(offsetSize), offsetSize);
        if (offset < headerSize || offset >= tableOffset)
            return false;
        childStart[size_t(i)] = quint64(children.size());
        const quint8 marker = data[offset];
        const int kind = marker >> 4;
        const bool container = kind == 0xA || kind == 0xC || kind == 0xD;
        if (!container && kind != 0x5 && kind != 0x6 && kind != 0x7)
            continue;
        quint64 length = marker & 0x0f;
        quint64 start = offset + 1;
        if (length == 0x0f) {
            if (start >= tableOffset || (data[start] >> 4) != 0x1)
                return false;
            const int width = 1 << (data[start] & 0x0f);
            if (width > 8 || start + 1 + quint64(width) > tableOffset)
                return false;
            length = number(start + 1, width);
            start += 1 + quint64(width);
        }
        if (container) {
            const quint64 refs = kind == 0xD ? 2 : 1;
            if (length > (tableOffset - start) / quint64(refSize) / refs)
                return false;
            for (quint64 r = 0; r < length * refs; ++r) {
                const quint64 ref = number(start + r * quint64(refSize), refSize);
                if (ref >= objectCount)
                    return false;
                children.push_back(ref);
            }
            continue;
        }
        const quint64 unit = kind == 0x6 ? 2 : 1;
        if (length > (tableOffset - start) / unit)
            return false;
        for (quint64 at = start; at < start + length * unit; at += unit) {
            if (data[at] == 0 && (unit == 1 || data[at + 1] == 0))
                return false;
        }
    }
    childStart[size_t(objectCount)] = quint64(children.size());
    return isNestingWithin(childStart, children, topObject);
}

std::optional<QVariant> PropertyList::parse(const QByteArray& bytes)
{
    const CNumericLocale cLocale;
    // Editors may put a UTF-8 byte-order mark before the XML declaration.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    if (text.isEmpty() || text.size() > std::numeric_limits<int32_t>::max() || !isSafeToParse(text))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(text.constData(), static_cast<uint32_t>(text.size()), &root);
    PlistPtr owner(root);
    if (!root)
        return std::nullopt;
    return toVariant(root, 0);
}

QByteArray PropertyList::serialize(const QVariant& value, Format format)
{
    if (format == Format::Xml) {
        XmlWriter writer;
        writer.out().reserve(64 * 1024);
        writer.out() += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                        "<plist version=\"1.0\">\n";
        if (!writer.write(value, 0))
            return {};
        writer.out() += "</plist>\n";
        return QByteArray(writer.out().data(), qsizetype(writer.out().size()));
    }
    const CNumericLocale cLocale;
    PlistPtr root(fromVariant(value, 0));
    if (!root)
        return {};
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    QByteArray result(bytes, bytes ? static_cast<qsizetype>(length) : 0);
    plist_to_bin_free(bytes);
    return result;
}

std::optional<QVariant> PropertyList::readFile(const QString& path)
{
    const RegularFile::Read read = RegularFile::read(path, kMaximumSize);
    if (!read.ok())
        return std::nullopt;
    return parse(read.bytes);
}

bool PropertyList::writeFileAtomically(const QString& path, const QVariant& value, Format format)
{
    const QByteArray bytes = serialize(value, format);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace platform
