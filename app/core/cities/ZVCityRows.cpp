#include "app/core/cities/ZVCityRows.h"

#include "app/core/cities/ZVBinaryPlistTable.h"
#include "app/core/cities/ZVCitySearch.h"
#include "app/core/cities/ZVLocalizedCities.h"
#include "platform/core/Bundle.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Zlib.h"
#include "platform/time/Locale.h"

#include <QFile>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <limits>
#include <numeric>
#include <system_error>
#include <thread>
#include <unicode/unorm2.h>

namespace {

using Table = ZVBinaryPlistTable;
using Kind = ZVBinaryPlistTable::Kind;

constexpr auto kTimezonesResource = "timezones";
constexpr auto kRowsDataType = "dat";
constexpr int kMaxDepth = 128;
// One record is a few dozen values; far more means an archive that unfolds shared parts into a
// huge tree, which is refused rather than expanded.
constexpr qint64 kMaxValuesPerRecord = 1'000'000;

// Most row texts (plain Latin, CJK) are their own decomposed form already; checking is much
// cheaper than decomposing every one of them.
QString decomposed(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    static const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    status = U_ZERO_ERROR;
    if (nfd
        && unorm2_isNormalized(
            nfd, reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()), &status)
        && U_SUCCESS(status))
        return text;
    return text.normalized(QString::NormalizationForm_D);
}

bool isPlainAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The folded and decomposed forms of a row are those of its city and country joined, since the
// separator " - " starts a new character on either side: the country's are made once per country.
struct Folded {
    QString folded;
    QString sortKey;
};

Folded foldedParts(const QString& text)
{
    if (isPlainAscii(text))
        return { text.toLower(), text };
    return { ZVCitySearch::foldedText(text), decomposed(text) };
}

// A keyed archive ("$objects" of values that refer to each other by number) read in place from
// the object table of its binary property list.
class ArchiveView {
public:
    static std::optional<ArchiveView> open(const QByteArray& bytes)
    {
        auto table = Table::open(bytes);
        if (!table)
            return std::nullopt;
        ArchiveView view(*table);
        const auto top = table->object(table->topObject());
        if (!top || top->kind != Kind::Dictionary)
            return std::nullopt;
        const auto archiver = view.tableObject(table->valueForKey(*top, QLatin1StringView("$archiver")));
        const auto version = view.tableObject(table->valueForKey(*top, QLatin1StringView("$version")));
        const auto topInfo = view.tableObject(table->valueForKey(*top, QLatin1StringView("$top")));
        const auto objects = view.tableObject(table->valueForKey(*top, QLatin1StringView("$objects")));
        if (!archiver || !table->stringEquals(*archiver, QLatin1StringView("NSKeyedArchiver")) || !version
            || version->kind != Kind::Integer || version->integer != 100000 || !topInfo
            || topInfo->kind != Kind::Dictionary || !objects || objects->kind != Kind::Array)
            return std::nullopt;
        view.m_objects = *objects;
        const auto null = view.tableObject(table->reference(*objects, 0));
        if (!null || !table->stringEquals(*null, QLatin1StringView("$null")))
            return std::nullopt;
        const auto root = view.uidOf(table->valueForKey(*topInfo, QLatin1StringView("root")));
        if (!root || *root == 0 || *root >= objects->count)
            return std::nullopt;
        view.m_root = *root;
        view.m_classKinds.assign(size_t(table->objectCount()), ClassKind::Unknown);
        view.m_fieldNames.assign(size_t(table->objectCount()), FieldName::Unknown);
        return view;
    }

    const Table& table() const { return m_table; }
    quint64 root() const { return m_root; }
    quint64 archivedCount() const { return m_objects.count; }

    std::optional<Table::Object> tableObject(std::optional<quint64> index) const
    {
        return index ? m_table.object(*index) : std::nullopt;
    }
    // The archived object a number refers to; "$null" (0) refers to nothing.
    std::optional<Table::Object> archived(quint64 uid) const
    {
        if (uid == 0)
            return std::nullopt;
        return tableObject(m_table.reference(m_objects, uid));
    }
    // The number held by the UID object at a table index.
    std::optional<quint64> uidOf(std::optional<quint64> index) const
    {
        const auto uid = index ? m_table.uid(*index) : std::nullopt;
        if (!uid || *uid >= m_objects.count)
            return std::nullopt;
        return uid;
    }

    enum class ClassKind : quint8 { Unknown, Dictionary, Array, String, Data, Other, Damaged };

    // The table references of an archived instance's fields. Field names are shared strings, so
    // each key's table index is recognised once and then compared as a number.
    struct Fields {
        std::optional<quint64> classRef;
        std::optional<quint64> keys;
        std::optional<quint64> objects;
    };
    Fields fields(const Table::Object& instance)
    {
        Fields result;
        for (quint64 i = 0; i < instance.count; ++i) {
            const auto key = m_table.reference(instance, i);
            if (!key)
                return {};
            FieldName& name = m_fieldNames[size_t(*key)];
            if (name == FieldName::Unknown) {
                const auto object = m_table.object(*key);
                name = !object                                                       ? FieldName::Other
                    : m_table.stringEquals(*object, QLatin1StringView("$class"))     ? FieldName::Class
                    : m_table.stringEquals(*object, QLatin1StringView("NS.keys"))    ? FieldName::Keys
                    : m_table.stringEquals(*object, QLatin1StringView("NS.objects")) ? FieldName::Objects
                                                                                     : FieldName::Other;
            }
            switch (name) {
            case FieldName::Class:
                result.classRef = m_table.reference(instance, i, true);
                break;
            case FieldName::Keys:
                result.keys = m_table.reference(instance, i, true);
                break;
            case FieldName::Objects:
                result.objects = m_table.reference(instance, i, true);
                break;
            default:
                break;
            }
        }
        return result;
    }

    // The class of an archived instance (a table dictionary with "$class"), remembered per
    // reference to the class since every entry shares a few.
    ClassKind classOf(const Fields& fields)
    {
        if (!fields.classRef)
            return ClassKind::Damaged;
        ClassKind& known = m_classKinds[size_t(*fields.classRef)];
        if (known != ClassKind::Unknown)
            return known;
        const auto uid = uidOf(fields.classRef);
        if (!uid) {
            known = ClassKind::Damaged;
            return known;
        }
        const auto description = archived(*uid);
        const auto name = description && description->kind == Kind::Dictionary
            ? tableObject(m_table.valueForKey(*description, QLatin1StringView("$classname")))
            : std::nullopt;
        if (!name || (name->kind != Kind::AsciiString && name->kind != Kind::Utf16String)) {
            known = ClassKind::Damaged;
            return known;
        }
        const QString className = m_table.string(*name);
        if (className == u"NSDictionary" || className == u"NSMutableDictionary")
            known = ClassKind::Dictionary;
        else if (className == u"NSArray" || className == u"NSMutableArray")
            known = ClassKind::Array;
        else if (className == u"NSString" || className == u"NSMutableString")
            known = ClassKind::String;
        else if (className == u"NSData" || className == u"NSMutableData")
            known = ClassKind::Data;
        else
            known = ClassKind::Other;
        return known;
    }

    // The array object of a list field ("NS.keys", "NS.objects"); its items are read with uidAt.
    std::optional<Table::Object> list(std::optional<quint64> ref) const
    {
        const auto object = tableObject(ref);
        if (!object || object->kind != Kind::Array)
            return std::nullopt;
        return object;
    }
    // The i-th number of such a list; "$null" is no value.
    std::optional<quint64> uidAt(const Table::Object& list, quint64 i) const
    {
        const auto uid = uidOf(m_table.reference(list, i));
        if (!uid || *uid == 0)
            return std::nullopt;
        return uid;
    }

    // The numbers listed in a list field.
    std::optional<std::vector<quint64>> uidList(std::optional<quint64> ref) const
    {
        const auto items = list(ref);
        if (!items)
            return std::nullopt;
        std::vector<quint64> uids;
        uids.reserve(size_t(items->count));
        for (quint64 i = 0; i < items->count; ++i) {
            const auto uid = uidAt(*items, i);
            if (!uid)
                return std::nullopt;
            uids.push_back(*uid);
        }
        return uids;
    }

    // Any value of the kinds a city entry may hold, as the whole-archive decoder gives it.
    std::optional<QVariant> value(quint64 uid, int depth, qint64& budget)
    {
        if (depth > kMaxDepth || --budget < 0)
            return std::nullopt;
        const auto object = archived(uid);
        if (!object)
            return std::nullopt;
        return plainValue(*object, depth, budget);
    }

private:
    explicit ArchiveView(const Table& table)
        : m_table(table)
    {
    }

    std::optional<QVariant> plainValue(const Table::Object& object, int depth, qint64& budget)
    {
        switch (object.kind) {
        case Kind::AsciiString:
        case Kind::Utf16String:
            return QVariant(m_table.string(object));
        case Kind::Integer:
            return QVariant(qlonglong(object.integer));
        case Kind::Real:
            return QVariant(object.real);
        case Kind::Bool:
            return QVariant(object.integer != 0);
        case Kind::Data:
            return QVariant(m_table.data(object));
        case Kind::Dictionary:
            return instance(object, depth, budget);
        default:
            return std::nullopt;
        }
    }

    std::optional<QVariantList> values(const std::vector<quint64>& uids, int depth, qint64& budget)
    {
        QVariantList list;
        list.reserve(qsizetype(uids.size()));
        for (quint64 uid : uids) {
            auto item = value(uid, depth + 1, budget);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return list;
    }

    // A field that holds its value inline or refers to it.
    std::optional<QVariant> field(const Table::Object& instance, QLatin1StringView key, Kind inlineKind,
        QMetaType::Type type, int depth, qint64& budget)
    {
        const auto index = m_table.valueForKey(instance, key);
        const auto object = tableObject(index);
        if (!object)
            return std::nullopt;
        std::optional<QVariant> result;
        if (object->kind == inlineKind
            || (inlineKind == Kind::AsciiString && object->kind == Kind::Utf16String))
            result = plainValue(*object, depth, budget);
        else if (const auto uid = uidOf(index))
            result = value(*uid, depth + 1, budget);
        if (!result || result->typeId() != type)
            return std::nullopt;
        return result;
    }

    std::optional<QVariant> instance(const Table::Object& object, int depth, qint64& budget)
    {
        const Fields parts = fields(object);
        switch (classOf(parts)) {
        case ClassKind::Dictionary: {
            const auto keyUids = uidList(parts.keys);
            const auto valueUids = uidList(parts.objects);
            if (!keyUids || !valueUids || keyUids->size() != valueUids->size())
                return std::nullopt;
            const auto keys = values(*keyUids, depth, budget);
            const auto items = values(*valueUids, depth, budget);
            if (!keys || !items)
                return std::nullopt;
            QVariantMap map;
            for (qsizetype i = 0; i < keys->size(); ++i) {
                if (keys->at(i).typeId() != QMetaType::QString)
                    return std::nullopt;
                map.insert(keys->at(i).toString(), items->at(i));
            }
            return QVariant(map);
        }
        case ClassKind::Array: {
            const auto uids = uidList(parts.objects);
            if (!uids)
                return std::nullopt;
            auto list = values(*uids, depth, budget);
            if (!list)
                return std::nullopt;
            return QVariant(*list);
        }
        case ClassKind::String:
            return field(
                object, QLatin1StringView("NS.string"), Kind::AsciiString, QMetaType::QString, depth, budget);
        case ClassKind::Data:
            return field(
                object, QLatin1StringView("NS.data"), Kind::Data, QMetaType::QByteArray, depth, budget);
        default:
            return std::nullopt;
        }
    }

    enum class FieldName : quint8 { Unknown, Class, Keys, Objects, Other };

    Table m_table;
    Table::Object m_objects;
    quint64 m_root = 0;
    std::vector<ClassKind> m_classKinds; // by table index of the class's UID object
    std::vector<FieldName> m_fieldNames;
};

} // namespace

struct ZVCityRows::Storage {
    // The inflated archive, read in place when a record is asked for.
    QByteArray archive;
    std::optional<ArchiveView> view;
    // The entry of each row, in row order: its number in the archive, or (for an archive that is
    // not in binary form) its decoded dictionary.
    std::vector<quint64> entryUids;
    std::vector<QVariantMap> entryMaps;
};

namespace {

// What a row needs from one entry.
struct EntryFields {
    QString identifier;
    QString city;
    int country = -1; // from RowMaker::country; -1: none
    std::optional<qint64> number;
    QVariant otherRef; // a "ref" that is not an integer, looked up as the names file allows
};

// Turns entries into rows: localized city, country text, folded and decomposed forms, one sort.
class RowMaker {
public:
    explicit RowMaker(const ZVLocalizedCities& names)
        : m_names(names)
    {
    }

    // `entry` says where the entry's record is (its archive number, or its position in a list).
    void add(EntryFields&& entry, quint64 entryPosition)
    {
        QString name;
        if (entry.number)
            name = m_names.cityForNumber(*entry.number);
        else if (entry.otherRef.isValid())
            name = m_names.cityForRef(entry.otherRef);
        if (name.isEmpty())
            name = std::move(entry.city);

        static const Country noCountry;
        const Country* country = entry.country >= 0 ? &m_countries[size_t(entry.country)] : &noCountry;

        Pending row;
        row.identifier = std::move(entry.identifier);
        if (country->text.isEmpty()) {
            Folded parts = foldedParts(name);
            row.text = std::move(name);
            row.folded = std::move(parts.folded);
            row.sortKey = parts.sortKey.isSharedWith(row.text) ? row.text : std::move(parts.sortKey);
        } else if (isPlainAscii(name)) {
            // The common case, made with one allocation per string.
            row.text = joined(name, country->text);
            row.folded = joined(name, country->parts.folded);
            char16_t* folded = reinterpret_cast<char16_t*>(row.folded.data());
            for (qsizetype i = 0; i < name.size(); ++i) {
                if (folded[i] >= u'A' && folded[i] <= u'Z')
                    folded[i] = char16_t(folded[i] + (u'a' - u'A'));
            }
            row.sortKey = country->parts.sortKey.isSharedWith(country->text)
                ? row.text
                : joined(name, country->parts.sortKey);
        } else {
            const Folded parts = foldedParts(name);
            row.text = joined(name, country->text);
            row.folded = joined(parts.folded, country->parts.folded);
            row.sortKey
                = parts.sortKey.isSharedWith(name) && country->parts.sortKey.isSharedWith(country->text)
                ? row.text
                : joined(parts.sortKey, country->parts.sortKey);
        }
        row.prefix = prefixOf(row.sortKey);
        row.entry = entryPosition;
        m_pending.push_back(std::move(row));
    }

    // The country text of a code, made once per code: its display name in the current locale, else
    // the code itself.
    int country(const QString& code)
    {
        const auto known = m_countryIndexes.constFind(code);
        if (known != m_countryIndexes.cend())
            return *known;
        QString text = code.isEmpty() ? QString() : platform::Locale::countryDisplayName(code);
        if (text.isEmpty())
            text = code;
        Folded parts = foldedParts(text);
        m_countries.push_back({ std::move(text), std::move(parts) });
        const int index = int(m_countries.size() - 1);
        m_countryIndexes.insert(code, index);
        return index;
    }

    void reserve(size_t rows) { m_pending.reserve(rows); }
    // Sorts small keys (the packed prefix and a position) rather than the rows themselves, which
    // are then put in order once.
    void sort()
    {
        struct Key {
            Prefix prefix;
            int position;
        };
        std::vector<Key> keys;
        keys.reserve(m_pending.size());
        for (size_t i = 0; i < m_pending.size(); ++i)
            keys.push_back({ m_pending[i].prefix, int(i) });
        std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            return before(m_pending[size_t(a.position)], m_pending[size_t(b.position)]);
        });
        std::vector<Pending> sorted;
        sorted.reserve(m_pending.size());
        for (const Key& key : keys)
            sorted.push_back(std::move(m_pending[size_t(key.position)]));
        m_pending = std::move(sorted);
    }

    // The sorted rows of several makers as one list, and where each row's entry is.
    static std::vector<ZVCityRow> merged(std::vector<RowMaker*> makers, std::vector<quint64>& entries)
    {
        // Pairwise merging of the sorted parts: the parts are few, so this is linear in practice.
        while (makers.size() > 1) {
            RowMaker* a = makers[makers.size() - 2];
            RowMaker* b = makers.back();
            std::vector<Pending> both;
            both.reserve(a->m_pending.size() + b->m_pending.size());
            std::merge(std::make_move_iterator(a->m_pending.begin()),
                std::make_move_iterator(a->m_pending.end()), std::make_move_iterator(b->m_pending.begin()),
                std::make_move_iterator(b->m_pending.end()), std::back_inserter(both), before);
            a->m_pending = std::move(both);
            b->m_pending.clear();
            makers.pop_back();
        }
        std::vector<ZVCityRow> rows;
        entries.clear();
        if (makers.empty())
            return rows;
        std::vector<Pending>& pending = makers.front()->m_pending;
        rows.reserve(pending.size());
        entries.reserve(pending.size());
        for (Pending& row : pending) {
            rows.push_back({ std::move(row.identifier), std::move(row.text), std::move(row.folded) });
            entries.push_back(row.entry);
        }
        pending.clear();
        return rows;
    }

private:
    struct Country {
        QString text;
        Folded parts;
    };
    using Prefix = std::pair<quint64, quint64>;
    struct Pending {
        QString identifier;
        QString text;
        QString folded;
        QString sortKey;
        Prefix prefix;
        quint64 entry = 0;
    };

    // Most comparisons are settled by the first code units, packed into numbers once per row.
    static bool before(const Pending& x, const Pending& y)
    {
        if (x.prefix != y.prefix)
            return x.prefix < y.prefix;
        const int byText = codeUnitOrder(x.sortKey, y.sortKey);
        return byText != 0 ? byText < 0 : codeUnitOrder(x.identifier, y.identifier) < 0;
    }

    static QString joined(QStringView first, QStringView second)
    {
        QString text(first.size() + 3 + second.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        std::copy(first.utf16(), first.utf16() + first.size(), out);
        out += first.size();
        *out++ = u' ';
        *out++ = u'-';
        *out++ = u' ';
        std::copy(second.utf16(), second.utf16() + second.size(), out);
        return text;
    }

    // The first eight code units, in order of significance; a shorter text is padded with zeros,
    // and a tie is settled by the whole texts.
    static Prefix prefixOf(QStringView text)
    {
        quint64 parts[2] = { 0, 0 };
        for (qsizetype i = 0; i < 8; ++i) {
            const quint64 unit = i < text.size() ? text.utf16()[i] : 0;
            parts[i / 4] |= unit << (16 * (3 - i % 4));
        }
        return { parts[0], parts[1] };
    }

    static int codeUnitOrder(QStringView a, QStringView b)
    {
        const auto [x, y] = std::mismatch(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
        if (x != a.utf16() + a.size() && y != b.utf16() + b.size())
            return *x < *y ? -1 : 1;
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }

    const ZVLocalizedCities& m_names;
    std::vector<Country> m_countries;
    QHash<QString, int> m_countryIndexes;
    std::vector<Pending> m_pending;
};

} // namespace

namespace {

enum class FieldKind : quint8 { Unknown, City, CountryCode, Ref, Other };

// The two lists of the database's root dictionary: clock ids and their entries.
struct RootLists {
    ZVBinaryPlistTable::Object keys;
    ZVBinaryPlistTable::Object entries;
};

std::optional<RootLists> rootLists(ArchiveView& view)
{
    const auto root = view.archived(view.root());
    if (!root || root->kind != Kind::Dictionary)
        return std::nullopt;
    const ArchiveView::Fields fields = view.fields(*root);
    const auto keys = view.list(fields.keys);
    const auto entries = view.list(fields.objects);
    if (view.classOf(fields) != ArchiveView::ClassKind::Dictionary || !keys || !entries
        || keys->count != entries->count)
        return std::nullopt;
    return RootLists { *keys, *entries };
}

// Reads the root dictionary's entries straight from the archive into the row maker; false when
// the archive is damaged. Entries that are not dictionaries cannot become clocks and are skipped.
class EntryReader {
public:
    EntryReader(ArchiveView& view, RowMaker& maker)
        : m_view(view)
        , m_maker(maker)
        , m_fieldKinds(size_t(view.table().objectCount()), FieldKind::Unknown)
    {
    }

    // The entries [begin, end) of the root dictionary's lists.
    bool read(const RootLists& root, quint64 begin, quint64 end)
    {
        for (quint64 i = begin; i < end; ++i) {
            const auto keyUid = m_view.uidAt(root.keys, i);
            const auto entryUid = m_view.uidAt(root.entries, i);
            const auto identifier = keyUid ? text(*keyUid, false) : std::nullopt;
            const auto entry = entryUid ? m_view.archived(*entryUid) : std::nullopt;
            if (!identifier || !entry)
                return false;
            if (entry->kind != Kind::Dictionary)
                continue;
            const ArchiveView::Fields entryFields = m_view.fields(*entry);
            switch (m_view.classOf(entryFields)) {
            case ArchiveView::ClassKind::Dictionary:
                break;
            case ArchiveView::ClassKind::Damaged:
                return false;
            default:
                continue;
            }
            EntryFields fields;
            fields.identifier = *identifier;
            if (!readEntry(entryFields, fields))
                return false;
            m_maker.add(std::move(fields), *entryUid);
        }
        return true;
    }

private:
    bool readEntry(const ArchiveView::Fields& entry, EntryFields& fields)
    {
        const auto keys = m_view.list(entry.keys);
        const auto values = m_view.list(entry.objects);
        if (!keys || !values || keys->count != values->count)
            return false;
        // Only the three fields a row needs are followed; the others are read with the record.
        for (quint64 j = 0; j < keys->count; ++j) {
            const FieldKind kind = fieldKind(m_view.table().reference(*keys, j));
            if (kind == FieldKind::Unknown)
                return false;
            if (kind == FieldKind::Other)
                continue;
            const auto valueRef = m_view.table().reference(*values, j);
            if (!valueRef)
                return false;
            if (kind == FieldKind::CountryCode) {
                // Codes are shared objects: each is looked up once.
                const auto known = m_countries.constFind(*valueRef);
                if (known != m_countries.cend()) {
                    fields.country = *known;
                    continue;
                }
            }
            const auto valueUid = m_view.uidOf(valueRef);
            if (!valueUid || *valueUid == 0)
                return false;
            const quint64 value = *valueUid;
            switch (kind) {
            case FieldKind::Unknown:
            case FieldKind::Other:
                break;
            case FieldKind::City: {
                const auto city = text(value, true);
                if (!city)
                    return false;
                fields.city = *city;
                break;
            }
            case FieldKind::CountryCode: {
                const auto code = text(value, true);
                if (!code)
                    return false;
                fields.country = m_maker.country(*code);
                m_countries.insert(*valueRef, fields.country);
                break;
            }
            case FieldKind::Ref: {
                const auto object = m_view.archived(value);
                if (object && object->kind == Kind::Integer) {
                    fields.number = object->integer;
                    break;
                }
                qint64 budget = kMaxValuesPerRecord;
                const auto ref = m_view.value(value, 1, budget);
                if (!ref)
                    return false;
                fields.otherRef = *ref;
                break;
            }
            }
        }
        return true;
    }

    // Keys are shared by every entry, so each is recognised once, by the table index of its
    // reference.
    FieldKind fieldKind(std::optional<quint64> keyRef)
    {
        if (!keyRef)
            return FieldKind::Unknown;
        FieldKind& kind = m_fieldKinds[size_t(*keyRef)];
        if (kind == FieldKind::Unknown) {
            const auto uid = m_view.uidOf(keyRef);
            const auto key = uid && *uid != 0 ? text(*uid, false) : std::nullopt;
            if (!key)
                return FieldKind::Unknown;
            kind = *key == u"City"       ? FieldKind::City
                : *key == u"CountryCode" ? FieldKind::CountryCode
                : *key == u"ref"         ? FieldKind::Ref
                                         : FieldKind::Other;
        }
        return kind;
    }

    // A text value: a string object, or an archived string; with `anyValue` any readable value
    // as its text (a number as its digits), as a dictionary look-up would give it.
    std::optional<QString> text(quint64 uid, bool anyValue)
    {
        const auto object = m_view.archived(uid);
        if (object && (object->kind == Kind::AsciiString || object->kind == Kind::Utf16String))
            return m_view.table().string(*object);
        qint64 budget = kMaxValuesPerRecord;
        const auto value = m_view.value(uid, 1, budget);
        if (!value || (!anyValue && value->typeId() != QMetaType::QString))
            return std::nullopt;
        return value->toString();
    }

    ArchiveView& m_view;
    RowMaker& m_maker;
    std::vector<FieldKind> m_fieldKinds; // by table index
    QHash<quint64, int> m_countries; // by table index
};

// Rows of a large database are made by a few threads, each over its own share of the entries
// with its own copy of the caches; a small one is not worth starting threads for.
int workerCount(quint64 entries)
{
    constexpr quint64 kEntriesPerWorker = 4000;
    constexpr int kMaxWorkers = 4;
    const quint64 wanted = std::max<quint64>(1, entries / kEntriesPerWorker);
    return int(std::min<quint64>(
        { wanted, quint64(kMaxWorkers), quint64(std::max(1, QThread::idealThreadCount())) }));
}

// The rows of a binary archive, sorted, with the archive number of each row's entry; nothing when
// the archive is damaged.
std::optional<std::vector<ZVCityRow>> readBinary(
    ArchiveView& view, const ZVLocalizedCities& names, std::vector<quint64>& entries)
{
    const auto root = rootLists(view);
    if (!root)
        return std::nullopt;
    struct Share {
        std::unique_ptr<RowMaker> maker;
        bool ok = false;
    };
    const int workers = workerCount(root->keys.count);
    std::vector<Share> shares(static_cast<size_t>(workers));
    auto work = [&](int index) {
        ArchiveView ownView = view;
        Share& share = shares[size_t(index)];
        share.maker = std::make_unique<RowMaker>(names);
        const quint64 begin = root->keys.count * quint64(index) / quint64(workers);
        const quint64 end = root->keys.count * quint64(index + 1) / quint64(workers);
        share.maker->reserve(size_t(end - begin));
        share.ok = EntryReader(ownView, *share.maker).read(*root, begin, end);
        if (share.ok)
            share.maker->sort();
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) {
        try {
            threads.emplace_back(work, i);
        } catch (const std::system_error&) {
            work(i); // no thread to be had: this share is made here
        }
    }
    work(0);
    for (std::thread& thread : threads)
        thread.join();

    std::vector<RowMaker*> makers;
    for (Share& share : shares) {
        if (!share.ok)
            return std::nullopt;
        makers.push_back(share.maker.get());
    }
    return RowMaker::merged(std::move(makers), entries);
}

} // namespace

ZVCityRows::ZVCityRows() = default;
ZVCityRows::~ZVCityRows() = default;

std::shared_ptr<const ZVCityRows> ZVCityRows::load(const ZVLocalizedCities* names)
{
    const QString path = platform::Bundle::pathForResource(
        QString::fromLatin1(kTimezonesResource), QString::fromLatin1(kRowsDataType));
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return fromFileData(file.readAll(), names);
}

std::shared_ptr<const ZVCityRows> ZVCityRows::fromFileData(
    const QByteArray& bytes, const ZVLocalizedCities* names)
{
    const ZVLocalizedCities& localized = names ? *names : ZVLocalizedCities::sharedObject();
    std::optional<QByteArray> archive = platform::Zlib::zlibInflate(bytes);
    if (!archive || archive->isEmpty())
        return nullptr;

    auto storage = std::make_unique<Storage>();
    std::shared_ptr<ZVCityRows> rows(new ZVCityRows);
    if (archive->startsWith("bplist00")) {
        storage->archive = std::move(*archive);
        storage->view = ArchiveView::open(storage->archive);
        auto made = storage->view ? readBinary(*storage->view, localized, storage->entryUids) : std::nullopt;
        if (!made)
            return nullptr;
        rows->m_rows = std::move(*made);
    } else {
        // The text form of the archive is read whole; only the binary form is read in place.
        const std::optional<QVariant> root = platform::KeyedArchive::decode(*archive);
        if (!root || root->typeId() != QMetaType::QVariantMap)
            return nullptr;
        const QVariantMap database = root->toMap();
        RowMaker maker(localized);
        std::vector<QVariantMap> entries;
        for (auto it = database.cbegin(); it != database.cend(); ++it) {
            if (it.value().typeId() != QMetaType::QVariantMap)
                continue;
            QVariantMap entry = it.value().toMap();
            EntryFields fields;
            fields.identifier = it.key();
            fields.city = entry.value(QStringLiteral("City")).toString();
            fields.country = maker.country(entry.value(QStringLiteral("CountryCode")).toString());
            fields.otherRef = entry.value(QStringLiteral("ref"));
            maker.add(std::move(fields), entries.size());
            entries.push_back(std::move(entry));
        }
        maker.sort();
        std::vector<quint64> positions;
        rows->m_rows = RowMaker::merged({ &maker }, positions);
        for (quint64 position : positions)
            storage->entryMaps.push_back(std::move(entries[size_t(position)]));
    }
    rows->m_storage = std::move(storage);
    // The folded texts one after the other in one block, so the filter's pass reads memory in order.
    qsizetype length = 0;
    for (const ZVCityRow& row : rows->m_rows)
        length += row.foldedKey.size();
    rows->m_foldedTexts.reserve(length);
    rows->m_foldedEnds.reserve(rows->m_rows.size());
    for (const ZVCityRow& row : rows->m_rows) {
        rows->m_foldedTexts.append(row.foldedKey);
        rows->m_foldedEnds.push_back(rows->m_foldedTexts.size());
    }
    return rows;
}

namespace {

// The positions of the folded texts that contain the folded typed text, those starting with it
// first: a keystroke is one linear pass over texts folded in advance.
template <typename FoldedAt> std::vector<int> matching(size_t count, FoldedAt foldedAt, const QString& typed)
{
    std::vector<int> found;
    if (typed.isEmpty()) {
        found.resize(count);
        std::iota(found.begin(), found.end(), 0);
        return found;
    }
    const QString part = ZVCitySearch::foldedText(typed);
    if (part.isEmpty())
        return matching(count, foldedAt, QString());
    return ZVCitySearch::positionsMatching<int>(count, foldedAt, part);
}

} // namespace

std::vector<int> ZVCityRows::filter(const QString& typed) const
{
    return matching(
        m_foldedEnds.size(),
        [this](size_t i) {
            const qsizetype start = i == 0 ? 0 : m_foldedEnds[i - 1];
            return QStringView(m_foldedTexts).sliced(start, m_foldedEnds[i] - start);
        },
        typed);
}

std::vector<int> ZVCityRows::filter(const std::vector<ZVCityRow>& rows, const QString& typed)
{
    return matching(
        rows.size(), [&rows](size_t i) { return QStringView(rows[i].foldedKey); }, typed);
}

int ZVCityRows::rowForIdentifier(const QString& identifier) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].identifier == identifier)
            return int(i);
    }
    return -1;
}

std::optional<QVariantMap> ZVCityRows::recordForIdentifier(const QString& identifier) const
{
    const int row = rowForIdentifier(identifier);
    if (row < 0)
        return std::nullopt;
    if (!m_storage->view)
        return m_storage->entryMaps[size_t(row)];
    // A copy of the view, whose class cache it fills, so readers on other threads share nothing.
    ArchiveView view = *m_storage->view;
    qint64 budget = kMaxValuesPerRecord;
    const auto record = view.value(m_storage->entryUids[size_t(row)], 0, budget);
    if (!record || record->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return record->toMap();
}

std::optional<QVariantMap> ZVCityRows::allRecords() const
{
    QVariantMap all;
    std::optional<ArchiveView> view = m_storage->view;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!view) {
            all.insert(m_rows[i].identifier, m_storage->entryMaps[i]);
            continue;
        }
        qint64 budget = kMaxValuesPerRecord;
        const auto record = view->value(m_storage->entryUids[i], 0, budget);
        if (!record)
            return std::nullopt;
        all.insert(m_rows[i].identifier, *record);
    }
    return all;
}
