/*
 * Translates between single choices and the bits of the clock's format word. Each setter changes
 * its field and bit through setChoice, switches off the styles that cannot stand beside it, and
 * saves; the nested setters do the same with 0. Loading first resets everything, then replays the
 * stored bits through these setters with saving held back, so a word with conflicting styles is
 * reduced in memory and reaches the record only with a later change.
 */
#include "app/core/worldclocksettings/RBWorldClockPrefModelTimeFormat.h"

#include "app/core/support/WorldClockRecord.h"

void RBWorldClockPrefModelTimeFormat::loadPreferencesForEditedWorldClock()
{
    whileLoading([this] {
        enableAllByDefault();
        setShowUnixisHidden(isWorldClockOnMars());
        loadTimeAndDatePreferences();
        // Set here because saveClockTimeAndDateOption returns early during loading and leaves this
        // field alone.
        m_lastClockTimeAndDateOptionSaved = m_clockTimeAndDateOption;
    });
}

void RBWorldClockPrefModelTimeFormat::enableAllByDefault()
{
    setCustomisEnabled(1);
    // Also disables the five choices below it, since setCustom passes its value on as their
    // enabled state.
    setCustom(0);
    setUse24h(0);
    setShowAMPM(0);
    setShowUnix(0);
    setShowSeconds(0);
    setShowMarSolDate(0);
}

void RBWorldClockPrefModelTimeFormat::loadTimeAndDatePreferences()
{
    // Replaces the whole working word, including bits this tab does not own; the mask keeps those
    // out of a save.
    setWord(static_cast<quint32>(
        WorldClockRecord::integerValue(modelData(), WorldClockRecord::customTimeFormatKey)));
    // Each bit is tested on the word as the previous choices left it.
    if (m_clockTimeAndDateOption & ZVTimeFormatOptions::ClockOverrideActive)
        setCustom(1);
    // A word of 48 has bits 4 and 5 set: this call clears bit 5 and leaves 16, so the AM/PM test
    // below fails.
    if (m_clockTimeAndDateOption & ZVTimeFormatOptions::Use24Hour)
        setUse24h(1);
    if (m_clockTimeAndDateOption & ZVTimeFormatOptions::ShowAMPM)
        setShowAMPM(1);
    if (m_clockTimeAndDateOption & ZVTimeFormatOptions::UnixTime)
        setShowUnix(1);
    // Unix time with the sol date is 16384 + 131072 = 147456. Both tests pass, and this call then
    // clears bit 14, leaving 131072.
    if (m_clockTimeAndDateOption & ZVTimeFormatOptions::MarsSolDate)
        setShowMarSolDate(1);
    if (m_clockTimeAndDateOption & ZVTimeFormatOptions::ShowSecondsOverride)
        setShowSeconds(1);
}

void RBWorldClockPrefModelTimeFormat::saveClockTimeAndDateOption()
{
    if (isLoadingPreferences())
        return;
    // Records the working word, not the merged one, and does so even when the record needs no
    // change.
    m_lastClockTimeAndDateOptionSaved = m_clockTimeAndDateOption;
    storeOwnedBitsOfCustomTimeFormat(m_clockTimeAndDateOption, ownedBits);
}

void RBWorldClockPrefModelTimeFormat::setCustom(qint64 value)
{
    setChoice(m_custom, value, ZVTimeFormatOptions::ClockOverrideActive,
        &RBWorldClockPrefModelTimeFormat::customChanged);
    // Only the enabled states follow the override. The choices and their bits stay, so turning it
    // on again brings back the earlier style.
    setUse24hisEnabled(value);
    setShowAMPMisEnabled(value);
    setShowUnixisEnabled(value);
    setShowSecondsisEnabled(value);
    setShowMarSolDateisEnabled(value);
    saveClockTimeAndDateOption();
}

void RBWorldClockPrefModelTimeFormat::setUse24h(qint64 value)
{
    setChoice(
        m_use24h, value, ZVTimeFormatOptions::Use24Hour, &RBWorldClockPrefModelTimeFormat::use24hChanged);
    // The nested calls pass 0 and so end there, but each one saves. Going from Unix time (16384)
    // to 24-hour first stores 16400, then 16 once setShowUnix has cleared its bit.
    if (value == 1) {
        setShowAMPM(0);
        setShowUnix(0);
        setShowMarSolDate(0);
    }
    saveClockTimeAndDateOption();
}

void RBWorldClockPrefModelTimeFormat::setShowAMPM(qint64 value)
{
    setChoice(
        m_showAMPM, value, ZVTimeFormatOptions::ShowAMPM, &RBWorldClockPrefModelTimeFormat::showAMPMChanged);
    if (value == 1) {
        setUse24h(0);
        setShowUnix(0);
        setShowMarSolDate(0);
    }
    saveClockTimeAndDateOption();
}

void RBWorldClockPrefModelTimeFormat::setShowUnix(qint64 value)
{
    setChoice(
        m_showUnix, value, ZVTimeFormatOptions::UnixTime, &RBWorldClockPrefModelTimeFormat::showUnixChanged);
    if (value == 1) {
        setShowAMPM(0);
        setUse24h(0);
    }
    saveClockTimeAndDateOption();
}

void RBWorldClockPrefModelTimeFormat::setShowSeconds(qint64 value)
{
    // Seconds combine with any style, so no other choice is switched off.
    setChoice(m_showSeconds, value, ZVTimeFormatOptions::ShowSecondsOverride,
        &RBWorldClockPrefModelTimeFormat::showSecondsChanged);
    saveClockTimeAndDateOption();
}

void RBWorldClockPrefModelTimeFormat::setShowMarSolDate(qint64 value)
{
    setChoice(m_showMarSolDate, value, ZVTimeFormatOptions::MarsSolDate,
        &RBWorldClockPrefModelTimeFormat::showMarSolDateChanged);
    if (value == 1) {
        setUse24h(0);
        setShowAMPM(0);
        setShowUnix(0);
    }
    saveClockTimeAndDateOption();
}

void RBWorldClockPrefModelTimeFormat::setShowUnixisHidden(bool value)
{
    if (m_showUnixisHidden == value)
        return;
    m_showUnixisHidden = value;
    emit showUnixisHiddenChanged();
}

void RBWorldClockPrefModelTimeFormat::setValue(
    qint64& field, qint64 value, void (RBWorldClockPrefModelTimeFormat::*changed)())
{
    // Staying silent on an equal value lets a control bound both ways settle instead of echoing
    // the change.
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void RBWorldClockPrefModelTimeFormat::setChoice(
    qint64& field, qint64 value, quint32 bit, void (RBWorldClockPrefModelTimeFormat::*changed)())
{
    setValue(field, value, changed);
    // Must run even when the field is unchanged: while loading, a rival's field is already 0 but
    // its bit may still be set in the word just read.
    setWord(value ? (m_clockTimeAndDateOption | bit) : (m_clockTimeAndDateOption & ~bit));
}

void RBWorldClockPrefModelTimeFormat::setWord(quint32 word)
{
    if (m_clockTimeAndDateOption == word)
        return;
    m_clockTimeAndDateOption = word;
    emit clockTimeAndDateOptionChanged();
}
