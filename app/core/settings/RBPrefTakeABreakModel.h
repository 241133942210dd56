/*
 * Declares the model that holds the break cycle's settings and the timing derived from them. Raw
 * settings are writable properties, each tied to a store key; the derived seconds and the short
 * break count are read-only and share one change signal. Lengths are kept as choice indexes with
 * separate custom minutes, and static lookups turn these into seconds, so they can be used without
 * a model. Create the model through the base class's two steps, since before loading it holds only
 * the defaults below.
 */
#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"

#include "app/core/support/ZVSettingsKeys.h"
#include "platform/core/DelimitedTextReader.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The settings of the take-a-break cycle: lengths of work and breaks (a fixed choice or custom
// minutes), how often a long break comes, how breaks are shown, the sounds, the quotes and three
// behaviour switches; turned into seconds for the break engine.
class RBPrefTakeABreakModel : public RBPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 showInMenubar READ showInMenubar WRITE setShowInMenubar NOTIFY showInMenubarChanged)
    Q_PROPERTY(qint64 workDuration READ workDuration WRITE setWorkDuration NOTIFY workDurationChanged)
    Q_PROPERTY(qint64 customWorkDuration READ customWorkDuration WRITE setCustomWorkDuration NOTIFY customWorkDurationChanged)
    Q_PROPERTY(qint64 shortBreak READ shortBreak WRITE setShortBreak NOTIFY shortBreakChanged)
    Q_PROPERTY(qint64 customShortBreakDuration READ customShortBreakDuration WRITE setCustomShortBreakDuration NOTIFY
                   customShortBreakDurationChanged)
    Q_PROPERTY(qint64 longBreak READ longBreak WRITE setLongBreak NOTIFY longBreakChanged)
    Q_PROPERTY(qint64 customLongBreakBreakDuration READ customLongBreakBreakDuration WRITE
                   setCustomLongBreakBreakDuration NOTIFY customLongBreakBreakDurationChanged)
    Q_PROPERTY(qint64 longBreakAfter READ longBreakAfter WRITE setLongBreakAfter NOTIFY longBreakAfterChanged)
    Q_PROPERTY(qint64 shortBreakStyle READ shortBreakStyle WRITE setShortBreakStyle NOTIFY shortBreakStyleChanged)
    Q_PROPERTY(qint64 longBreakStyle READ longBreakStyle WRITE setLongBreakStyle NOTIFY longBreakStyleChanged)
    Q_PROPERTY(qint64 isPomodoroStyleUsed READ isPomodoroStyleUsed WRITE setIsPomodoroStyleUsed NOTIFY
                   isPomodoroStyleUsedChanged)
    Q_PROPERTY(qint64 endWorkSound READ endWorkSound WRITE setEndWorkSound NOTIFY endWorkSoundChanged)
    Q_PROPERTY(qint64 endBreakSound READ endBreakSound WRITE setEndBreakSound NOTIFY endBreakSoundChanged)
    Q_PROPERTY(qint64 quoteStyle READ quoteStyle WRITE setQuoteStyle NOTIFY quoteStyleChanged)
    Q_PROPERTY(qint64 isStartModeUsed READ isStartModeUsed WRITE setIsStartModeUsed NOTIFY isStartModeUsedChanged)
    Q_PROPERTY(qint64 isScreenSaverEnforceModeUsed READ isScreenSaverEnforceModeUsed WRITE
                   setIsScreenSaverEnforceModeUsed NOTIFY isScreenSaverEnforceModeUsedChanged)
    Q_PROPERTY(qint64 isDoNotDisturbUsed READ isDoNotDisturbUsed WRITE setIsDoNotDisturbUsed NOTIFY
                   isDoNotDisturbUsedChanged)
    Q_PROPERTY(QVariantList customQuotes READ customQuotes WRITE setCustomQuotes NOTIFY customQuotesChanged)
    Q_PROPERTY(float workDurationSecond READ workDurationSecond NOTIFY durationsChanged)
    Q_PROPERTY(float shortBreakDurationSecond READ shortBreakDurationSecond NOTIFY durationsChanged)
    Q_PROPERTY(float longBreakDurationSecond READ longBreakDurationSecond NOTIFY durationsChanged)
    Q_PROPERTY(qint64 shortBreakIteration READ shortBreakIteration NOTIFY durationsChanged)

public:
    // The names under which the setters write and loadPreferences reads. Both sides use the same
    // constant, so a value is read back from where it was written.
    static constexpr const char* showInMenubarKey = ZVSettingsKeys::tbShowInMenubar;
    static constexpr const char* workDurationKey = ZVSettingsKeys::tbWorkDuration;
    static constexpr const char* customWorkDurationKey = ZVSettingsKeys::tbCustomWorkDuration;
    // The store's name for the short break speaks only of a break; the long break has separate
    // keys, so the two never share a value.
    static constexpr const char* shortBreakKey = ZVSettingsKeys::tbBreakDuration;
    static constexpr const char* customShortBreakDurationKey = ZVSettingsKeys::tbCustomBreakDuration;
    static constexpr const char* longBreakKey = ZVSettingsKeys::tbLongBreakDuration;
    static constexpr const char* customLongBreakDurationKey = ZVSettingsKeys::tbCustomLongBreakDuration;
    static constexpr const char* longBreakAfterKey = ZVSettingsKeys::tbLongBreakAfter;
    static constexpr const char* shortBreakStyleKey = ZVSettingsKeys::tbShortBreakStyle;
    static constexpr const char* longBreakStyleKey = ZVSettingsKeys::tbLongBreakStyle;
    static constexpr const char* isPomodoroStyleUsedKey = ZVSettingsKeys::tbIsPomodoroStyleUsed;
    // The sound for the end of work is kept under the store's general notifier key, while the end
    // of a break has a key of its own.
    static constexpr const char* endWorkSoundKey = ZVSettingsKeys::tbPlayNotifierSound;
    static constexpr const char* endBreakSoundKey = ZVSettingsKeys::tbEndBreakNotifierSound;
    static constexpr const char* quoteStyleKey = ZVSettingsKeys::tbQuotesCategory;
    static constexpr const char* isStartModeUsedKey = ZVSettingsKeys::tbSmartMode;
    static constexpr const char* isScreenSaverEnforceModeUsedKey = ZVSettingsKeys::tbEnforceMode;
    static constexpr const char* isDoNotDisturbUsedKey = ZVSettingsKeys::tbIsDoNotDisturbUsed;
    static constexpr const char* customQuotesKey = ZVSettingsKeys::customQuotes;
    // The stored index that selects custom minutes, for work and breaks alike. It lies beyond the
    // fixed choices, 0 to 5 for work and 0 to 3 for breaks, so it cannot be taken for one of them;
    // a longer table must stay below it.
    static constexpr qint64 customChoice = 10;
    // The longest custom lengths the pane's fields hold, in minutes.
    static constexpr qint64 maxCustomWorkMinutes = 240;
    static constexpr qint64 maxCustomBreakMinutes = 60;

    using RBPrefModelGeneric::RBPrefModelGeneric;

    // Runs once from initModel and again on each direct reloadPreferences, but not for external
    // updates.
    void beforeLoadPreferences() override;
    // Safe to repeat: it sets every stored property anew and leaves the loading flag as it found
    // it.
    void loadPreferences() override;

    // A switch held as an integer, as the store returns it; the setter keeps whatever number it is
    // given and does not reduce it to 0 or 1.
    qint64 showInMenubar() const { return m_showInMenubar; }
    void setShowInMenubar(qint64 value);
    // An index into the fixed work lengths, or customChoice; it is not a number of minutes. Use
    // workDurationSecond for the real length.
    qint64 workDuration() const { return m_workDuration; }
    void setWorkDuration(qint64 value);
    // Minutes, used only when workDuration is customChoice; 0 or less makes the work length fall
    // back to 1500 seconds.
    qint64 customWorkDuration() const { return m_customWorkDuration; }
    void setCustomWorkDuration(qint64 value);
    // An index into the fixed break lengths, which the long break shares, or customChoice.
    qint64 shortBreak() const { return m_shortBreak; }
    void setShortBreak(qint64 value);
    qint64 customShortBreakDuration() const { return m_customShortBreakDuration; }
    void setCustomShortBreakDuration(qint64 value);
    qint64 longBreak() const { return m_longBreak; }
    void setLongBreak(qint64 value);
    qint64 customLongBreakBreakDuration() const { return m_customLongBreakBreakDuration; }
    void setCustomLongBreakBreakDuration(qint64 value);
    // An index: 0 stands for 4 short breaks and 1 for 2. shortBreakIteration gives the count
    // itself.
    qint64 longBreakAfter() const { return m_longBreakAfter; }
    void setLongBreakAfter(qint64 value);
    qint64 shortBreakStyle() const { return m_shortBreakStyle; }
    void setShortBreakStyle(qint64 value);
    qint64 longBreakStyle() const { return m_longBreakStyle; }
    void setLongBreakStyle(qint64 value);
    qint64 isPomodoroStyleUsed() const { return m_isPomodoroStyleUsed; }
    void setIsPomodoroStyleUsed(qint64 value);
    qint64 endWorkSound() const { return m_endWorkSound; }
    void setEndWorkSound(qint64 value);
    qint64 endBreakSound() const { return m_endBreakSound; }
    void setEndBreakSound(qint64 value);
    // 0 to 7 name a category, 8 means a random one, and 9 or more the user's own quotes, with a
    // random category when there are none.
    qint64 quoteStyle() const { return m_quoteStyle; }
    void setQuoteStyle(qint64 value);
    qint64 isStartModeUsed() const { return m_isStartModeUsed; }
    void setIsStartModeUsed(qint64 value);
    qint64 isScreenSaverEnforceModeUsed() const { return m_isScreenSaverEnforceModeUsed; }
    void setIsScreenSaverEnforceModeUsed(qint64 value);
    qint64 isDoNotDisturbUsed() const { return m_isDoNotDisturbUsed; }
    void setIsDoNotDisturbUsed(qint64 value);
    // Expected to hold maps with the keys Quote and Author, the same form as the bundled lists; an
    // entry without them is displayed as empty text.
    QVariantList customQuotes() const { return m_customQuotes; }
    void setCustomQuotes(const QVariantList& quotes);

    // Always above 0, because the lookup replaces 0 and negative results with its fallback. The
    // two break lengths below keep the same rule.
    float workDurationSecond() const { return m_workDurationSecond; }
    float shortBreakDurationSecond() const { return m_shortBreakDurationSecond; }
    float longBreakDurationSecond() const { return m_longBreakDurationSecond; }
    // The number from the longBreakAfter table, 2 to 10, or 0 when the stored index is outside it.
    qint64 shortBreakIteration() const { return m_shortBreakIteration; }

    // Pop-up labels, built on each call.
    QStringList workDurations() const;
    // Positions match breakSecondsForChoice, except for the last label, which stands for
    // customChoice.
    QStringList shortDurations() const;
    QStringList longDurations() const;
    // Positions are the values of longBreakAfter; there is no custom entry here.
    QStringList longAfters() const;
    static QStringList quotesCategory();
    // These names are the keys of quotesResource, in the order of the quote style.
    static QStringList quotesCategoryUntranslated();

    // {"quoteText", "quoteAuthor"}: a quote of the chosen source, picked at random.
    QVariantMap quoteTextAndAuthorToDisplay() const;
    // The untranslated category for styles 0 to 7, a newly drawn one for 8, and a null string for
    // the rest.
    QString quoteCategory() const;

    // The desktop's sounds (see platform::SystemSounds).
    static QStringList systemSounds();
    static QString urlForSound(const QString& name);
    static void playSoundNamed(const QString& name);

    // The bundle's quotes: untranslated category -> [{"Quote", "Author"}]. Read once.
    static QVariantMap quotesResource();
    // What the quotes import tells when a file gave no quotes, by the reader's reason; the
    // quotes there were stay.
    static QString quotesImportFailureText(platform::DelimitedTextReader::Failure failure, const QString& reason);

    // Index -> seconds of the duration choices, with their fallbacks.
    static float workSecondsForChoice(qint64 index, qint64 customMinutes);
    // Fallback 120 seconds, against 1500 for work.
    static float breakSecondsForChoice(qint64 index, qint64 customMinutes);
    // 0 for an index outside the table; there is no fallback count.
    static qint64 iterationsForChoice(qint64 index);
    // A custom length read from a file or a backup, held to what the pane's field could hold
    // (1 to the maximum); 0 or less stays, meaning an empty field.
    static qint64 customMinutesAsTheFieldHolds(qint64 minutes, qint64 maxMinutes);

signals:
    // Like the other property signals here, sent on every set, even when the value is the same,
    // and during loads as well. A handler that sets the same property again without comparing
    // would call itself endlessly.
    void showInMenubarChanged();
    void workDurationChanged();
    void customWorkDurationChanged();
    void shortBreakChanged();
    void customShortBreakDurationChanged();
    void longBreakChanged();
    void customLongBreakBreakDurationChanged();
    void longBreakAfterChanged();
    void shortBreakStyleChanged();
    void longBreakStyleChanged();
    void isPomodoroStyleUsedChanged();
    void endWorkSoundChanged();
    void endBreakSoundChanged();
    void quoteStyleChanged();
    void isStartModeUsedChanged();
    void isScreenSaverEnforceModeUsedChanged();
    void isDoNotDisturbUsedChanged();
    void customQuotesChanged();
    // Shared by the four derived values. A single setter call sends it after its own property
    // signal, so a handler of that earlier signal still reads the old seconds.
    void durationsChanged();

private:
    // Must follow every change to an index or custom length; a new setter that affects timing has
    // to call it.
    void recomputeDurations();
    // The list that quoteTextAndAuthorToDisplay draws from; it may be empty.
    QVariantList quoteSource() const;

    qint64 m_showInMenubar = 0;
    qint64 m_workDuration = 0;
    qint64 m_customWorkDuration = 0;
    qint64 m_shortBreak = 0;
    qint64 m_customShortBreakDuration = 0;
    qint64 m_longBreak = 0;
    qint64 m_customLongBreakBreakDuration = 0;
    qint64 m_longBreakAfter = 0;
    qint64 m_shortBreakStyle = 0;
    qint64 m_longBreakStyle = 0;
    qint64 m_isPomodoroStyleUsed = 0;
    qint64 m_endWorkSound = 0;
    qint64 m_endBreakSound = 0;
    qint64 m_quoteStyle = 0;
    qint64 m_isStartModeUsed = 0;
    qint64 m_isScreenSaverEnforceModeUsed = 0;
    qint64 m_isDoNotDisturbUsed = 0;
    QVariantList m_customQuotes;
    // These defaults, together with the count of 4 below, are what recomputeDurations yields for
    // index 0, the default of the choices above. A model not yet loaded is therefore consistent;
    // keep them in step with the first table entries.
    float m_workDurationSecond = 1800;
    float m_shortBreakDurationSecond = 120;
    float m_longBreakDurationSecond = 120;
    qint64 m_shortBreakIteration = 4;
};
