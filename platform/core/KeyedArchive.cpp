/*
 * Converts between QVariant trees and NSKeyedArchiver property lists, where values sit in a flat
 * $objects array and refer to each other by index (UID), starting from "root" in $top. decode()
 * checks the envelope and lets Decoder follow the references from the root; encode() lets Encoder
 * fill the array, then wraps it in the same envelope. A bad part met on the way refuses the whole
 * value, so callers get a complete result or none. The nodes being decoded belong to the tree that
 * decode() holds.
 */
#include "platform/core/KeyedArchive.h"

#include "platform/core/CNumericLocale.h"
#include "platform/core/PlistNode.h"

#include <QHash>
#include <QStringList>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <vector>

namespace platform {

namespace {

const char* const archiverName = "NSKeyedArchiver";
constexpr uint64_t archiveVersion = 100000;

std::optional<QString> stringOf(plist_t node) { return plistString(node); }

QByteArray dataOf(plist_t node) { return plistData(node); }

// False for a null node too, so a missing dictionary key fails the same test as a value of the
// wrong type.
bool isType(plist_t node, plist_type type)
{
    return node && plist_get_node_type(node) == type;
}

// A reference: a UID node, or its XML spelling {"CF$UID": n}.
std::optional<uint64_t> uidOf(plist_t node)
{
    if (isType(node, PLIST_UID)) {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return value;
    }
    // Only a dictionary with this single key counts as a reference; one with further keys is an
    // ordinary dictionary.
    if (isType(node, PLIST_DICT) && plist_dict_get_size(node) == 1) {
        plist_t number = plist_dict_get_item(node, "CF$UID");
        if (isType(number, PLIST_UINT)) {
            uint64_t value = 0;
            plist_get_uint_val(number, &value);
            return value;
        }
    }
    return std::nullopt;
}

std::vector<plist_t> itemsOf(plist_t array) { return plistArrayItems(array); }

// Decodes table entries on demand. m_state, m_values and m_weights run parallel to m_items, so an
// object with many references is built once and then taken from m_values. An object's weight is
// the number of values it would unfold into if each reference got its own copy.
class Decoder {
public:
    explicit Decoder(plist_t objects)
        : m_objects(objects)
        , m_items(itemsOf(objects))
        , m_count(uint32_t(m_items.size()))
        , m_state(m_count, State::Unvisited)
        , m_values(m_count)
        , m_weights(m_count, 0)
    {
    }

    // Marks the object Visiting before building it and settles the mark afterwards. An object that
    // leads back to itself therefore meets its own mark and is refused, where it would otherwise
    // recurse until the depth limit.
    std::optional<QVariant> object(uint64_t uid, int depth)
    {
        // UID 0 is "$null": nil has no place in the values we read.
        if (uid == 0 || uid >= m_count || depth > KeyedArchive::maxDepth)
            return std::nullopt;
        const size_t index = size_t(uid);
        switch (m_state[index]) {
        case State::Done:
            return m_values[index];
        case State::Visiting: // a cycle
        case State::Failed:
            return std::nullopt;
        case State::Unvisited:
            break;
        }
        m_state[index] = State::Visiting;
        // The object counts as one value itself; child() adds the weights of what it refers to.
        qint64 weight = 1;
        auto value = build(m_items[size_t(uid)], depth, weight);
        if (!value || weight > KeyedArchive::maxExpandedValues) {
            m_state[index] = State::Failed;
            return std::nullopt;
        }
        m_state[index] = State::Done;
        m_values[index] = *value;
        m_weights[index] = weight;
        return value;
    }

private:
    enum class State : char { Unvisited, Visiting, Done, Failed };

    // Decodes a referenced child and adds its expanded size to its parent's; shared objects are
    // decoded once, but an archive that would unfold into a huge tree is refused.
    std::optional<QVariant> child(plist_t reference, int depth, qint64& weight)
    {
        const auto uid = uidOf(reference);
        if (!uid)
            return std::nullopt;
        auto value = object(*uid, depth + 1);
        if (!value)
            return std::nullopt;
        // A string weighs 1, an array naming it twice 1+1+1 = 3, an array naming that array twice
        // 1+3+3 = 7. The weight more than doubles per level while the table grows by one object,
        // which is why the weight is limited and not just the table's size.
        weight += m_weights[size_t(*uid)];
        if (weight > KeyedArchive::maxExpandedValues)
            return std::nullopt;
        return value;
    }

    // One bad item refuses the whole list instead of being skipped, so positions stay true:
    // NS.keys and NS.objects are matched by index.
    std::optional<QVariantList> children(plist_t array, int depth, qint64& weight)
    {
        if (!isType(array, PLIST_ARRAY))
            return std::nullopt;
        QVariantList list;
        const std::vector<plist_t> items = itemsOf(array);
        list.reserve(qsizetype(items.size()));
        for (plist_t item : items) {
            auto value = child(item, depth, weight);
            if (!value)
                return std::nullopt;
            list.append(std::move(*value));
        }
        return list;
    }

    // Turns one table entry into a value. Plain values leave the weight alone; a dictionary is an
    // instance of some class and may recurse through its references. A null node counts as
    // PLIST_NONE and is refused by the default case.
    std::optional<QVariant> build(plist_t node, int depth, qint64& weight)
    {
        switch (node ? plist_get_node_type(node) : PLIST_NONE) {
        case PLIST_STRING: {
            auto text = stringOf(node);
            if (!text)
                return std::nullopt;
            return QVariant(*text);
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // The signed cast brings negative numbers back: 2^64 - 1 becomes -1, the reverse of
            // the cast in Encoder::encode.
            return QVariant(qlonglong(value));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return QVariant(value);
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return QVariant(value != 0);
        }
        case PLIST_DATA:
            return QVariant(dataOf(node));
        case PLIST_DICT:
            return instance(node, depth, weight);
        default:
            return std::nullopt;
        }
    }

    // Reads the class description straight from the table and not through object(): a description
    // has no "$class" of its own, so build() would refuse it.
    std::optional<QString> className(plist_t instance)
    {
        const auto uid = uidOf(plist_dict_get_item(instance, "$class"));
        if (!uid || *uid == 0 || *uid >= m_count)
            return std::nullopt;
        plist_t description = *uid < m_count ? m_items[size_t(*uid)] : nullptr;
        plist_t name
            = isType(description, PLIST_DICT) ? plist_dict_get_item(description, "$classname") : nullptr;
        if (!isType(name, PLIST_STRING))
            return std::nullopt;
        return stringOf(name);
    }

    // A field that holds a value inline or refers to one.
    std::optional<QVariant> field(
        plist_t instance, const char* key, plist_type inlineType, int depth, qint64& weight)
    {
        // An inline value belongs to its owner and adds no weight, while a referenced one does. A
        // missing key ends up in child(), which finds no reference and gives nothing.
        plist_t node = plist_dict_get_item(instance, key);
        if (isType(node, inlineType))
            return build(node, depth, weight);
        return child(node, depth, weight);
    }

    std::optional<QVariant> instance(plist_t node, int depth, qint64& weight)
    {
        const auto name = className(node);
        if (!name)
            return std::nullopt;
        if (*name == QLatin1String("NSDictionary") || *name == QLatin1String("NSMutableDictionary")) {
            auto keys = children(plist_dict_get_item(node, "NS.keys"), depth, weight);
            auto values = children(plist_dict_get_item(node, "NS.objects"), depth, weight);
            if (!keys || !values || keys->size() != values->size())
                return std::nullopt;
            QVariantMap map;
            for (qsizetype i = 0; i < keys->size(); ++i) {
                if (keys->at(i).typeId() != QMetaType::QString)
                    return std::nullopt;
                // When a key occurs twice, the later value replaces the earlier one.
                map.insert(keys->at(i).toString(), values->at(i));
            }
            return QVariant(map);
        }
        if (*name == QLatin1String("NSArray") || *name == QLatin1String("NSMutableArray")) {
            auto values = children(plist_dict_get_item(node, "NS.objects"), depth, weight);
            if (!values)
                return std::nullopt;
            return QVariant(*values);
        }
        if (*name == QLatin1String("NSString") || *name == QLatin1String("NSMutableString")) {
            auto value = field(node, "NS.string", PLIST_STRING, depth, weight);
            if (!value || value->typeId() != QMetaType::QString)
                return std::nullopt;
            return value;
        }
        if (*name == QLatin1String("NSData") || *name == QLatin1String("NSMutableData")) {
            auto value = field(node, "NS.data", PLIST_DATA, depth, weight);
            if (!value || value->typeId() != QMetaType::QByteArray)
                return std::nullopt;
            return value;
        }
        if (*name == QLatin1String("NSAttributedString")
            || *name == QLatin1String("NSMutableAttributedString"))
            return attributedString(node, depth, weight);
        return std::nullopt;
    }

    // "NSAttributes" comes in two shapes: a dictionary that applies to the whole text, or an array
    // of dictionaries that "NSAttributeInfo" spreads over the text run by run. Without it the text
    // becomes one run with no attributes. Empty text gets no run in the first and third case,
    // since a run must have a length.
    std::optional<QVariant> attributedString(plist_t node, int depth, qint64& weight)
    {
        auto text = field(node, "NSString", PLIST_STRING, depth, weight);
        if (!text || text->typeId() != QMetaType::QString)
            return std::nullopt;
        AttributedString result;
        result.string = text->toString();
        // Counted in UTF-16 units, as are run locations and lengths; a character outside the basic
        // plane takes two.
        const qsizetype length = result.string.size();

        plist_t attributesNode = plist_dict_get_item(node, "NSAttributes");
        if (!attributesNode) {
            if (length > 0)
                result.runs.append({ 0, length, {} });
            return QVariant::fromValue(result);
        }
        auto attributes = child(attributesNode, depth, weight);
        if (!attributes)
            return std::nullopt;
        if (attributes->typeId() == QMetaType::QVariantMap) {
            if (length > 0)
                result.runs.append({ 0, length, attributes->toMap() });
            return QVariant::fromValue(result);
        }
        if (attributes->typeId() != QMetaType::QVariantList)
            return std::nullopt;
        const QVariantList table = attributes->toList();
        // Checked up front because toMap() further down would quietly turn an entry of another
        // type into an empty map.
        for (const QVariant& entry : table) {
            if (entry.typeId() != QMetaType::QVariantMap)
                return std::nullopt;
        }
        auto info = field(node, "NSAttributeInfo", PLIST_DATA, depth, weight);
        if (!info || info->typeId() != QMetaType::QByteArray)
            return std::nullopt;
        // Pairs of base-128 numbers: the run's length, then its index in the attribute table.
        const QByteArray bytes = info->toByteArray();
        qsizetype position = 0, location = 0;
        // Reads one number, lowest seven bits first, with the high bit set while more bytes
        // follow: 0xAC 0x02 gives 44 + (2 << 7) = 300. Gives nothing when the bytes run out in
        // mid-number or ten bytes pass without an end; the bound on shift also keeps the shift
        // within 64 bits.
        auto next = [&]() -> std::optional<quint64> {
            quint64 value = 0;
            for (int shift = 0; shift < 64 && position < bytes.size(); shift += 7) {
                const quint8 byte = quint8(bytes.at(position++));
                value |= quint64(byte & 0x7f) << shift;
                if (!(byte & 0x80))
                    return value;
            }
            return std::nullopt;
        };
        while (position < bytes.size()) {
            // Two statements and not one expression, because the length must be taken from the
            // bytes before the index.
            const auto runLength = next();
            const auto index = next();
            // Comparing with what is left of the text keeps location from passing length, so the
            // subtraction cannot go negative. For a text of 5, the bytes 3 0 2 1 give a run at 0
            // of length 3 with entry 0 and a run at 3 of length 2 with entry 1.
            if (!runLength || !index || *runLength == 0 || *runLength > quint64(length - location)
                || *index >= quint64(table.size()))
                return std::nullopt;
            result.runs.append({ location, qsizetype(*runLength), table.at(qsizetype(*index)).toMap() });
            location += qsizetype(*runLength);
        }
        // The runs must reach the end of the text; a shorter cover is refused, as it is when
        // encoding.
        if (location != length)
            return std::nullopt;
        return QVariant::fromValue(result);
    }

    plist_t m_objects;
    std::vector<plist_t> m_items;
    uint32_t m_count;
    std::vector<State> m_state;
    std::vector<QVariant> m_values;
    std::vector<qint64> m_weights;
};

// Builds the object table depth first: children are appended before their parent, because the
// parent's node needs their UIDs. The list ["a"] gives "$null" at 0, "a" at 1, the class
// description of NSArray at 2 and the array itself at 3, which is the UID returned.
class Encoder {
public:
    Encoder()
        : m_objects(plist_new_array())
    {
        // Must come before anything else is appended: decode() refuses an archive whose first
        // object is not this string.
        plist_array_append_item(m_objects.get(), plist_new_string("$null"));
    }

    // Gives the table away to the caller, so it comes last; nothing can be encoded after it.
    plist_t takeObjects() { return m_objects.release(); }

    std::optional<uint64_t> encode(const QVariant& value, int depth)
    {
        if (depth > KeyedArchive::maxDepth)
            return std::nullopt;
        switch (value.typeId()) {
        case QMetaType::Bool:
            return append(plist_new_bool(value.toBool() ? 1 : 0));
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
            // A negative number is stored as its 64-bit two's complement, which the Decoder casts
            // back.
            return append(plist_new_uint(uint64_t(value.toLongLong())));
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // A number above 2^63 - 1 would come back negative from the Decoder's signed cast, so
            // it is refused instead.
            if (value.toULongLong() > qulonglong(std::numeric_limits<qlonglong>::max()))
                return std::nullopt;
            return append(plist_new_uint(value.toULongLong()));
        case QMetaType::Float:
        case QMetaType::Double:
            return append(plist_new_real(value.toDouble()));
        case QMetaType::QString:
            if (value.toString().contains(QChar(0)))
                return std::nullopt; // the library would cut the text at the NUL
            return string(value.toString());
        case QMetaType::QByteArray: {
            const QByteArray data = value.toByteArray();
            return append(plist_new_data(data.constData(), uint64_t(data.size())));
        }
        case QMetaType::QStringList: {
            QVariantList list;
            for (const QString& text : value.toStringList())
                list.append(text);
            return array(list, depth);
        }
        case QMetaType::QVariantList:
            return array(value.toList(), depth);
        case QMetaType::QVariantMap:
            return dictionary(value.toMap(), depth);
        // Goes through a sorted map, so that equal contents are written in the same order whatever
        // order the hash has.
        case QMetaType::QVariantHash: {
            const QVariantHash hash = value.toHash();
            QVariantMap map;
            for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
                map.insert(it.key(), it.value());
            return dictionary(map, depth);
        }
        default:
            // This type's id is assigned at run time and so cannot be a case label.
            if (value.typeId() == qMetaTypeId<AttributedString>())
                return attributedString(value.value<AttributedString>(), depth);
            return std::nullopt;
        }
    }

private:
    // The library counts an array by walking it: keep the count here.
    uint64_t append(plist_t node)
    {
        // The table takes over the node. The number returned is the slot it lands in, which holds
        // only while nodes enter the table through here and nowhere else after "$null".
        plist_array_append_item(m_objects.get(), node);
        return m_appended++;
    }

    // Equal texts share one object, whether they are keys, values or the text of an attributed
    // string. The text goes to the library as a C string, so the caller must have ruled out NULs.
    uint64_t string(const QString& text)
    {
        auto it = m_strings.constFind(text);
        if (it != m_strings.constEnd())
            return it.value();
        const uint64_t uid = append(plist_new_string(text.toUtf8().constData()));
        m_strings.insert(text, uid);
        return uid;
    }

    // Returns a new instance that is not yet in the table: the caller fills in its fields and
    // appends it. The class description is appended on first use and shared by later instances of
    // that class.
    plist_t instanceOf(const char* className)
    {
        const QString name = QString::fromLatin1(className);
        auto it = m_classes.constFind(name);
        uint64_t uid;
        if (it != m_classes.constEnd()) {
            uid = it.value();
        } else {
            plist_t description = plist_new_dict();
            plist_dict_set_item(description, "$classname", plist_new_string(className));
            plist_t chain = plist_new_array();
            plist_array_append_item(chain, plist_new_string(className));
            plist_array_append_item(chain, plist_new_string("NSObject"));
            plist_dict_set_item(description, "$classes", chain);
            uid = append(description);
            m_classes.insert(name, uid);
        }
        plist_t instance = plist_new_dict();
        plist_dict_set_item(instance, "$class", plist_new_uid(uid));
        return instance;
    }

    // Encodes the values one level deeper and returns an array of their UIDs, which the caller
    // then owns. Until it is complete the array stays in a PlistPtr, so the early return does not
    // leak it.
    std::optional<plist_t> references(const QVariantList& values, int depth)
    {
        PlistPtr array(plist_new_array());
        for (const QVariant& value : values) {
            const auto uid = encode(value, depth + 1);
            if (!uid)
                return std::nullopt;
            plist_array_append_item(array.get(), plist_new_uid(*uid));
        }
        return array.release();
    }

    std::optional<uint64_t> array(const QVariantList& list, int depth)
    {
        auto objects = references(list, depth);
        if (!objects)
            return std::nullopt;
        plist_t instance = instanceOf("NSArray");
        plist_dict_set_item(instance, "NS.objects", *objects);
        return append(instance);
    }

    std::optional<uint64_t> dictionary(const QVariantMap& map, int depth)
    {
        QVariantList keys;
        // keys() and values() of a QMap come in the same key order, so entry i of one belongs to
        // entry i of the other.
        for (const QString& key : map.keys())
            keys.append(key);
        auto keyReferences = references(keys, depth);
        if (!keyReferences)
            return std::nullopt;
        // Encoding the values can still fail; the owner holds the key array until the instance
        // takes it over.
        PlistPtr keyOwner(*keyReferences);
        auto objects = references(map.values(), depth);
        if (!objects)
            return std::nullopt;
        plist_t instance = instanceOf("NSDictionary");
        plist_dict_set_item(instance, "NS.keys", keyOwner.release());
        plist_dict_set_item(instance, "NS.objects", *objects);
        return append(instance);
    }

    std::optional<uint64_t> attributedString(const AttributedString& value, int depth)
    {
        QList<AttributedString::Run> runs = value.runs;
        if (runs.isEmpty() && !value.string.isEmpty())
            runs.append({ 0, value.string.size(), {} });
        // The runs must follow one another from 0 without gaps, overlaps or empty runs. For a text
        // of 5, runs at 0 (length 3) and 3 (length 2) pass; runs at 0 (length 3) and 4 (length 1)
        // are refused.
        qsizetype location = 0;
        for (const auto& run : runs) {
            if (run.location != location || run.length <= 0 || run.length > value.string.size() - location)
                return std::nullopt;
            location += run.length;
        }
        if (location != value.string.size())
            return std::nullopt;

        // Repeated here because string() is called directly, past the check in encode().
        if (value.string.contains(QChar(0)))
            return std::nullopt;
        const uint64_t text = string(value.string);
        std::optional<uint64_t> attributes;
        std::optional<uint64_t> info;
        // One run needs no table: its dictionary is written directly and the Decoder applies it to
        // the whole text. Empty text has no runs and gets neither attributes nor info.
        if (runs.size() == 1) {
            attributes = dictionary(runs.first().attributes, depth + 1);
        } else if (runs.size() > 1) {
            // Equal attribute sets share one entry of the table.
            QVariantList table;
            QByteArray bytes;
            // Writes what the Decoder's next() reads: 200 becomes 0xC8 0x01, the low seven bits
            // (72) with the high bit set, then 1. The test comes at the end of the loop so that 0,
            // the first table index, still takes one byte.
            auto put = [&bytes](quint64 number) {
                do {
                    quint8 byte = number & 0x7f;
                    number >>= 7;
                    if (number)
                        byte |= 0x80;
                    bytes.append(char(byte));
                } while (number);
            };
            for (const auto& run : runs) {
                qsizetype index = table.indexOf(run.attributes);
                if (index < 0) {
                    index = table.size();
                    table.append(run.attributes);
                }
                put(quint64(run.length));
                put(quint64(index));
            }
            attributes = array(table, depth + 1);
            info = append(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
        }
        // With runs present, missing attributes mean that encoding them failed, not that there are
        // none.
        if (!runs.isEmpty() && !attributes)
            return std::nullopt;
        plist_t instance = instanceOf("NSAttributedString");
        plist_dict_set_item(instance, "NSString", plist_new_uid(text));
        if (attributes)
            plist_dict_set_item(instance, "NSAttributes", plist_new_uid(*attributes));
        if (info)
            plist_dict_set_item(instance, "NSAttributeInfo", plist_new_uid(*info));
        return append(instance);
    }

    PlistPtr m_objects;
    uint64_t m_appended = 1; // "$null" is object 0
    QHash<QString, uint64_t> m_strings;
    // Kept apart from m_strings: the text "NSArray" and the description of the class NSArray are
    // different objects.
    QHash<QString, uint64_t> m_classes;
};

} // namespace

std::optional<QVariant> KeyedArchive::decode(const QByteArray& bytes)
{
    // The size limit keeps the cast to uint32_t below exact, and the safety check has to come
    // before the library sees the bytes.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int32_t>::max()
        || !PropertyList::isSafeToParse(bytes))
        return std::nullopt;
    const CNumericLocale cLocale;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    // Holds the tree until the function returns, so the nodes picked out of it below stay valid
    // while the Decoder runs. If parsing fails, root is still null and the type check refuses it.
    PlistPtr owner(root);
    if (!isType(root, PLIST_DICT))
        return std::nullopt;
    plist_t archiver = plist_dict_get_item(root, "$archiver");
    plist_t version = plist_dict_get_item(root, "$version");
    plist_t top = plist_dict_get_item(root, "$top");
    plist_t objects = plist_dict_get_item(root, "$objects");
    if (!isType(archiver, PLIST_STRING) || stringOf(archiver) != QString::fromLatin1(archiverName)
        || !isType(version, PLIST_UINT) || !isType(top, PLIST_DICT) || !isType(objects, PLIST_ARRAY))
        return std::nullopt;
    uint64_t versionNumber = 0;
    plist_get_uint_val(version, &versionNumber);
    plist_t null = plist_array_get_item(objects, 0);
    if (versionNumber != archiveVersion || !isType(null, PLIST_STRING)
        || stringOf(null) != QLatin1String("$null"))
        return std::nullopt;
    const auto rootUid = uidOf(plist_dict_get_item(top, "root"));
    if (!rootUid)
        return std::nullopt;
    // Only objects reachable from the root are decoded, so an unknown class elsewhere in the table
    // does not matter.
    return Decoder(objects).object(*rootUid, 0);
}

// Gives empty bytes when some part of the value cannot be archived, never a partial archive.
QByteArray KeyedArchive::encode(const QVariant& value, PropertyList::Format format)
{
    Encoder encoder;
    const auto rootUid = encoder.encode(value, 0);
    if (!rootUid)
        return {};
    PlistPtr archive(plist_new_dict());
    plist_dict_set_item(archive.get(), "$archiver", plist_new_string(archiverName));
    plist_dict_set_item(archive.get(), "$version", plist_new_uint(archiveVersion));
    plist_t top = plist_new_dict();
    // Top-level values are found by name, and "root" is the one decode() looks up.
    plist_dict_set_item(top, "root", plist_new_uid(*rootUid));
    plist_dict_set_item(archive.get(), "$top", top);
    plist_dict_set_item(archive.get(), "$objects", encoder.takeObjects());

    const CNumericLocale cLocale;
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == PropertyList::Format::Binary) {
        plist_to_bin(archive.get(), &bytes, &length);
        // The bytes are copied because the library's buffer is freed next. A buffer left null by a
        // failure gives an empty result, the same answer as for a refused value.
        QByteArray result(bytes, bytes ? qsizetype(length) : 0);
        plist_to_bin_free(bytes);
        return result;
    }
    plist_to_xml(archive.get(), &bytes, &length);
    QByteArray result(bytes, bytes ? qsizetype(length) : 0);
    plist_to_xml_free(bytes);
    return result;
}

} // namespace platform
