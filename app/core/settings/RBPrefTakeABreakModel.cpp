/*
 * Loads and saves the settings of the break cycle and turns them into values ready for use. Every
 * setter keeps its value and signals it, and outside a load also passes it to the store; those
 * that affect timing then call recomputeDurations, which maps choice indexes to seconds and a
 * count of short breaks. The same indexes select entries in the label lists, so tables and labels
 * must keep the same order. Quotes come from a bundled property list or from the user's own list,
 * as the quote style decides.
 */
#include "app/core/settings/RBPrefTakeABreakModel.h"

#include <algorithm>

#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "platform/core/Bundle.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemSounds.h"

#include <QHash>
#include <QRandomGenerator>

namespace {

// The position in this array is the stored quote style, and the text is both the lookup key in the
// bundled quotes and the key for translation. Reordering entries changes the meaning of saved
// settings, and renaming one loses its quotes.
const char* const kCategories[]
    = { "Inspirational", "Life", "Love", "Motivational", "Positive", "Art", "Music", "Wisdom" };
// Must equal the length of kCategories: the range loops walk the array itself, while index checks
// and random picks use this number.
constexpr int kCategoryCount = 8;

QString randomCategory()
{
    // bounded(8) yields 0 to 7, so the index stays inside the array.
    return QString::fromLatin1(kCategories[QRandomGenerator::global()->bounded(kCategoryCount)]);
}

} // namespace

void RBPrefTakeABreakModel::beforeLoadPreferences()
{
    // whileLoading restores the flag it found, so clearing it here makes sure that writes are
    // enabled again once the first load ends.
    setIsLoadingPreferences(false);
}

void RBPrefTakeABreakModel::loadPreferences()
{
    // The setters run in full here, signals and recomputation included; only the writes to the
    // store are held back. The derived durations are therefore recomputed several times per load
    // and reflect all stored values only after the last timing key is read.
    whileLoading([this] {
        setShowInMenubar(integerForKey(QString::fromLatin1(showInMenubarKey)));
        setWorkDuration(integerForKey(QString::fromLatin1(workDurationKey)));
        // A stored 1000 becomes 240 in memory. The store keeps its 1000, because writes are
        // suppressed during the load.
        setCustomWorkDuration(customMinutesAsTheFieldHolds(
            integerForKey(QString::fromLatin1(customWorkDurationKey)), maxCustomWorkMinutes));
        setShortBreak(integerForKey(QString::fromLatin1(shortBreakKey)));
        // Breaks have the lower limit of 60 minutes, so a stored 90 is held to 60.
        setCustomShortBreakDuration(customMinutesAsTheFieldHolds(
            integerForKey(QString::fromLatin1(customShortBreakDurationKey)), maxCustomBreakMinutes));
        setShortBreakStyle(integerForKey(QString::fromLatin1(shortBreakStyleKey)));
        setIsPomodoroStyleUsed(integerForKey(QString::fromLatin1(isPomodoroStyleUsedKey)));
        setLongBreakAfter(integerForKey(QString::fromLatin1(longBreakAfterKey)));
        setLongBreak(integerForKey(QString::fromLatin1(longBreakKey)));
        setCustomLongBreakBreakDuration(customMinutesAsTheFieldHolds(
            integerForKey(QString::fromLatin1(customLongBreakDurationKey)), maxCustomBreakMinutes));
        setLongBreakStyle(integerForKey(QString::fromLatin1(longBreakStyleKey)));
        setEndBreakSound(integerForKey(QString::fromLatin1(endBreakSoundKey)));
        setEndWorkSound(integerForKey(QString::fromLatin1(endWorkSoundKey)));
        setQuoteStyle(integerForKey(QString::fromLatin1(quoteStyleKey)));
        setIsStartModeUsed(integerForKey(QString::fromLatin1(isStartModeUsedKey)));
        setIsScreenSaverEnforceModeUsed(integerForKey(QString::fromLatin1(isScreenSaverEnforceModeUsedKey)));
        setIsDoNotDisturbUsed(integerForKey(QString::fromLatin1(isDoNotDisturbUsedKey)));
        setCustomQuotes(arrayForKey(QString::fromLatin1(customQuotesKey)));
    });
}

void RBPrefTakeABreakModel::setShowInMenubar(qint64 value)
{
    // The status item rebuilds its modules on every set, loading included, and reads the flag
    // while it does: the new value is in place before the notice goes out.
    m_showInMenubar = value;
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVNotices::forceUpdateMenubarItems));
    // The member already equals value here, so store sees no difference and returns false. The
    // signal still goes out because the default is Announce::Always; with WhenChanged it would
    // never be emitted.
    store(m_showInMenubar, value, &RBPrefTakeABreakModel::showInMenubarChanged, showInMenubarKey);
}

void RBPrefTakeABreakModel::setWorkDuration(qint64 value)
{
    // The member must be set before recomputeDurations, which reads the members and takes no
    // arguments.
    store(m_workDuration, value, &RBPrefTakeABreakModel::workDurationChanged, workDurationKey);
    recomputeDurations();
}

// Takes the minutes as given; the limit is applied by loadPreferences, not here. The value affects
// the work length only while workDuration is customChoice, but it is kept and stored in either
// case.
void RBPrefTakeABreakModel::setCustomWorkDuration(qint64 value)
{
    store(m_customWorkDuration, value, &RBPrefTakeABreakModel::customWorkDurationChanged,
        customWorkDurationKey);
    recomputeDurations();
}

void RBPrefTakeABreakModel::setShortBreak(qint64 value)
{
    store(m_shortBreak, value, &RBPrefTakeABreakModel::shortBreakChanged, shortBreakKey);
    recomputeDurations();
}

void RBPrefTakeABreakModel::setCustomShortBreakDuration(qint64 value)
{
    store(m_customShortBreakDuration, value, &RBPrefTakeABreakModel::customShortBreakDurationChanged,
        customShortBreakDurationKey);
    recomputeDurations();
}

void RBPrefTakeABreakModel::setLongBreak(qint64 value)
{
    store(m_longBreak, value, &RBPrefTakeABreakModel::longBreakChanged, longBreakKey);
    recomputeDurations();
}

void RBPrefTakeABreakModel::setCustomLongBreakBreakDuration(qint64 value)
{
    store(m_customLongBreakBreakDuration, value, &RBPrefTakeABreakModel::customLongBreakBreakDurationChanged,
        customLongBreakDurationKey);
    recomputeDurations();
}

// The value is an index into the table of iterationsForChoice, not the number of breaks itself:
// index 1 means 2 short breaks.
void RBPrefTakeABreakModel::setLongBreakAfter(qint64 value)
{
    store(m_longBreakAfter, value, &RBPrefTakeABreakModel::longBreakAfterChanged, longBreakAfterKey);
    recomputeDurations();
}

// How a break is shown has no part in the timing, so this setter and the ones below up to
// setCustomQuotes do not recompute durations.
void RBPrefTakeABreakModel::setShortBreakStyle(qint64 value)
{
    store(m_shortBreakStyle, value, &RBPrefTakeABreakModel::shortBreakStyleChanged, shortBreakStyleKey);
}

void RBPrefTakeABreakModel::setLongBreakStyle(qint64 value)
{
    store(m_longBreakStyle, value, &RBPrefTakeABreakModel::longBreakStyleChanged, longBreakStyleKey);
}

void RBPrefTakeABreakModel::setIsPomodoroStyleUsed(qint64 value)
{
    store(m_isPomodoroStyleUsed, value, &RBPrefTakeABreakModel::isPomodoroStyleUsedChanged,
        isPomodoroStyleUsedKey);
}

void RBPrefTakeABreakModel::setEndWorkSound(qint64 value)
{
    store(m_endWorkSound, value, &RBPrefTakeABreakModel::endWorkSoundChanged, endWorkSoundKey);
}

void RBPrefTakeABreakModel::setEndBreakSound(qint64 value)
{
    store(m_endBreakSound, value, &RBPrefTakeABreakModel::endBreakSoundChanged, endBreakSoundKey);
}

void RBPrefTakeABreakModel::setQuoteStyle(qint64 value)
{
    store(m_quoteStyle, value, &RBPrefTakeABreakModel::quoteStyleChanged, quoteStyleKey);
}

void RBPrefTakeABreakModel::setIsStartModeUsed(qint64 value)
{
    store(m_isStartModeUsed, value, &RBPrefTakeABreakModel::isStartModeUsedChanged, isStartModeUsedKey);
}

void RBPrefTakeABreakModel::setIsScreenSaverEnforceModeUsed(qint64 value)
{
    store(m_isScreenSaverEnforceModeUsed, value, &RBPrefTakeABreakModel::isScreenSaverEnforceModeUsedChanged,
        isScreenSaverEnforceModeUsedKey);
}

void RBPrefTakeABreakModel::setIsDoNotDisturbUsed(qint64 value)
{
    store(m_isDoNotDisturbUsed, value, &RBPrefTakeABreakModel::isDoNotDisturbUsedChanged,
        isDoNotDisturbUsedKey);
}

// Does not go through store, whose writeStored handles only strings, booleans and values
// convertible to an integer. An empty list is passed on as a list, not as nullopt, which is what
// would remove the key.
void RBPrefTakeABreakModel::setCustomQuotes(const QVariantList& quotes)
{
    m_customQuotes = quotes;
    updateArrayForkey(quotes, QString::fromLatin1(customQuotesKey));
    emit customQuotesChanged();
}

// Indexes 0 to 5 read the table and customChoice (10) uses the minutes; everything else gets the
// fallback of 1500 seconds. For example, index 1 gives 2700, index 10 with 50 minutes gives 3000,
// and index 7 gives 1500.
float RBPrefTakeABreakModel::workSecondsForChoice(qint64 index, qint64 customMinutes)
{
    // The order is that of the labels in workDurations, with 1500 last rather than sorted. Stored
    // settings hold these positions, so a new length cannot be inserted in the middle without
    // shifting them.
    static const float seconds[] = { 1800, 2700, 3600, 5400, 7200, 1500 };
    constexpr float fallback = 1500;
    float result = fallback;
    if (index >= 0 && index < 6)
        result = seconds[index];
    else if (index == customChoice)
        // The length the pane shows and stores is the length that runs.
        result = static_cast<float>(customMinutes) * 60;
    // Catches a custom choice with an empty field: index 10 with 0 minutes would be a work period
    // of no length, and becomes 1500 seconds instead. Negative minutes end the same way.
    return result > 0 ? result : fallback;
}

// Serves short and long breaks alike. Index 2 gives 600 seconds, index 10 with 7 minutes gives
// 420, and index 10 with 0 minutes or an unknown index such as 4 gives 120.
float RBPrefTakeABreakModel::breakSecondsForChoice(qint64 index, qint64 customMinutes)
{
    // Must match the order of the labels in both shortDurations and longDurations.
    static const float seconds[] = { 120, 300, 600, 900 };
    constexpr float fallback = 120;
    float result = fallback;
    if (index >= 0 && index < 4)
        result = seconds[index];
    else if (index == customChoice)
        result = static_cast<float>(customMinutes) * 60;
    return result > 0 ? result : fallback;
}

qint64 RBPrefTakeABreakModel::customMinutesAsTheFieldHolds(qint64 minutes, qint64 maxMinutes)
{
    // An edited or damaged file must not make work endless or breaks come every few seconds.
    return minutes > 0 ? std::min(minutes, maxMinutes) : minutes;
}

// Index 0 gives 4, index 1 gives 2 and index 8 gives 10. Unlike the duration lookups, an index
// outside 0 to 8 has no usual value to fall back on and gives 0, so a caller must be ready for
// that.
qint64 RBPrefTakeABreakModel::iterationsForChoice(qint64 index)
{
    static const qint64 iterations[] = { 4, 2, 3, 5, 6, 7, 8, 9, 10 };
    return index >= 0 && index < 9 ? iterations[index] : 0;
}

// Derives all four values from the current members, whichever setter called it, so none can lag
// behind its source. The signal is sent even when the results are the same, and only after all
// four are assigned.
void RBPrefTakeABreakModel::recomputeDurations()
{
    m_workDurationSecond = workSecondsForChoice(m_workDuration, m_customWorkDuration);
    m_shortBreakDurationSecond = breakSecondsForChoice(m_shortBreak, m_customShortBreakDuration);
    m_longBreakDurationSecond = breakSecondsForChoice(m_longBreak, m_customLongBreakBreakDuration);
    m_shortBreakIteration = iterationsForChoice(m_longBreakAfter);
    emit durationsChanged();
}

namespace {
// Builds one label per length in the order given, so a label's position equals its table index.
// The closing Custom entry is the exception: it lands at position 6 for work and 4 for breaks,
// while the value that selects custom minutes is customChoice, 10.
QStringList durationLabels(std::initializer_list<int> seconds)
{
    QStringList labels;
    for (int value : seconds)
        labels << QXDateTimeFormatter::sharedInstance().timeIntervalToString(value);
    labels << QXMessagesObject::QXLocalizeString(QStringLiteral("Custom"));
    return labels;
}
} // namespace

QStringList RBPrefTakeABreakModel::workDurations() const
{
    // The same numbers in the same order as the table in workSecondsForChoice; change both
    // together, or the label shown will not be the length that runs.
    return durationLabels({ 1800, 2700, 3600, 5400, 7200, 1500 });
}

QStringList RBPrefTakeABreakModel::shortDurations() const
{
    // Mirrors the table in breakSecondsForChoice.
    return durationLabels({ 120, 300, 600, 900 });
}

QStringList RBPrefTakeABreakModel::longDurations() const
{
    return durationLabels({ 120, 300, 600, 900 });
}

QStringList RBPrefTakeABreakModel::longAfters() const
{
    QStringList labels;
    const QString format = QXMessagesObject::QXLocalizeString(QStringLiteral("%ld Short Breaks"));
    // Same sequence as the table in iterationsForChoice, starting with 4 and not sorted.
    for (int count : { 4, 2, 3, 5, 6, 7, 8, 9, 10 }) {
        // QString::replace changes the string it is called on, so each pass needs its own copy;
        // otherwise the placeholder would be gone after the first label.
        QString label = format;
        labels << label.replace(QStringLiteral("%ld"), QString::number(count));
    }
    return labels;
}

QStringList RBPrefTakeABreakModel::quotesCategoryUntranslated()
{
    QStringList names;
    for (const char* name : kCategories)
        names << QString::fromLatin1(name);
    return names;
}

// Keeps the order of the untranslated names, so a position here is still a valid quote style. Look
// up quotes with the untranslated name, never with these labels.
QStringList RBPrefTakeABreakModel::quotesCategory()
{
    QStringList names;
    for (const QString& name : quotesCategoryUntranslated())
        names << QXMessagesObject::QXLocalizeString(name);
    return names;
}

QVariantMap RBPrefTakeABreakModel::quotesResource()
{
    // Read once per bundle file; a missing or damaged file gives no quotes.
    static QHash<QString, QVariantMap> cache;
    const QString path = platform::Bundle::pathForResource(QStringLiteral("quotes"), QStringLiteral("plist"));
    // Returns before the cache is touched, so a file that was not found is searched for again on
    // the next call.
    if (path.isEmpty())
        return {};
    auto it = cache.find(path);
    if (it == cache.end()) {
        const std::optional<QVariant> value = platform::PropertyList::readFile(path);
        // A failed read is cached as an empty map too, so a damaged file is not read again on
        // every quote for the rest of the process.
        it = cache.insert(path, value ? value->toMap() : QVariantMap());
    }
    return *it;
}

// Builds a sentence for the specific failure, followed by the statement that the quotes are
// unchanged. Only Unreadable uses reason; the other cases take their numbers from the reader's
// limits, so the text follows when a limit changes.
QString RBPrefTakeABreakModel::quotesImportFailureText(
    platform::DelimitedTextReader::Failure failure, const QString& reason)
{
    using Failure = platform::DelimitedTextReader::Failure;
    QString why;
    switch (failure) {
    case Failure::Unreadable:
        why = QXMessagesObject::QXLocalizeString(QStringLiteral("The file could not be read: %1")).arg(reason);
        break;
    case Failure::NotAFile:
        why = QXMessagesObject::QXLocalizeString(QStringLiteral("This is not a text file."));
        break;
    case Failure::TooLarge:
        // Integer division: a limit that is not a whole number of megabytes is shown rounded down.
        why = QXMessagesObject::QXLocalizeString(QStringLiteral("This file is larger than %1 MB."))
                  .arg(platform::DelimitedTextReader::maxFileSize / (1024 * 1024));
        break;
    case Failure::NotText:
        why = QXMessagesObject::QXLocalizeString(QStringLiteral("This file is not UTF-8 text."));
        break;
    case Failure::LineTooLong:
        why = QXMessagesObject::QXLocalizeString(QStringLiteral("A line of this file is longer than %1 characters."))
                  .arg(platform::DelimitedTextReader::maxLineLength);
        break;
    case Failure::TooManyLines:
        why = QXMessagesObject::QXLocalizeString(QStringLiteral("This file has more than %1 lines."))
                  .arg(platform::DelimitedTextReader::maxRows);
        break;
    // The file was read without trouble but gave no quotes, so why stays empty and the closing
    // sentence stands alone.
    case Failure::None:
        break;
    }
    const QString unchanged = QXMessagesObject::QXLocalizeString(
        QStringLiteral("This file holds no quotes that Zonavia can read. Your quotes are unchanged."));
    return why.isEmpty() ? unchanged : why + QLatin1Char(' ') + unchanged;
}

// Styles 0 to 7 take that category and 9 or more the user's own quotes. Style 8, a negative style,
// and 9 or more with no own quotes all fall through to a random category. The result is empty when
// the bundled quotes lack the category.
QVariantList RBPrefTakeABreakModel::quoteSource() const
{
    if (m_quoteStyle >= 0 && m_quoteStyle < kCategoryCount)
        return quotesResource().value(QString::fromLatin1(kCategories[m_quoteStyle])).toList();
    if (m_quoteStyle >= kCategoryCount + 1 && !m_customQuotes.isEmpty())
        return m_customQuotes;
    return quotesResource().value(randomCategory()).toList();
}

QVariantMap RBPrefTakeABreakModel::quoteTextAndAuthorToDisplay() const
{
    const QVariantList source = quoteSource();
    QString text, author;
    // An empty list has no index to draw, so both texts stay empty; the returned map holds both
    // keys regardless.
    if (!source.isEmpty()) {
        const QVariantMap quote = source.at(QRandomGenerator::global()->bounded(source.size())).toMap();
        text = quote.value(QStringLiteral("Quote")).toString();
        author = quote.value(QStringLiteral("Author")).toString();
    }
    return { { QStringLiteral("quoteText"), text }, { QStringLiteral("quoteAuthor"), author } };
}

// Gives the untranslated name. For style 8 each call draws afresh, independently of the draw in
// quoteSource, and other styles outside 0 to 7 give a null string.
QString RBPrefTakeABreakModel::quoteCategory() const
{
    if (m_quoteStyle >= 0 && m_quoteStyle < kCategoryCount)
        return QString::fromLatin1(kCategories[m_quoteStyle]);
    if (m_quoteStyle == kCategoryCount)
        return randomCategory();
    return QString();
}

QStringList RBPrefTakeABreakModel::systemSounds()
{
    return platform::SystemSounds::systemSounds();
}

QString RBPrefTakeABreakModel::urlForSound(const QString& name)
{
    return platform::SystemSounds::pathForSound(name);
}

void RBPrefTakeABreakModel::playSoundNamed(const QString& name)
{
    platform::SystemSounds::playSoundNamed(name);
}
