/*
 * Keeps the Mars choices and a working copy of the format word in step, and saves the owned bits
 * after each change. A setter updates its field and bit through setChoice, switches off the rival
 * solar time if needed, then calls saveClockTimeAndDateOption. Loading runs the same setters
 * inside whileLoading, which holds back those saves.
 */
#include "app/core/worldclocksettings/RBWorldClockPrefModelMars.h"

#include "app/core/support/WorldClockRecord.h"

void RBWorldClockPrefModelMars::loadPreferencesForEditedWorldClock()
{
    whileLoading([this] {
        setMarsCustomEnabled(1);
        // Also disables both solar time choices; they are enabled again below only if the stored
        // word has the override bit.
        setMarsCustom(0);
        setMarsLtst(0);
        setMarsLmst(0);
        const auto word = static_cast<quint32>(
            WorldClockRecord::integerValue(modelData(), WorldClockRecord::customTimeFormatKey));
        // Must follow the resets, which clear the owned bits of the working word, and so would
        // wipe what was just read.
        setWord(word);
        // Tested on the stored word, so one holding both solar times ends with the true one.
        if (word & ZVTimeFormatOptions::MarsOverrideActive)
            setMarsCustom(1);
        if (word & ZVTimeFormatOptions::MarsLocalMeanSolarTime)
            setMarsLmst(1);
        if (word & ZVTimeFormatOptions::MarsLocalTrueSolarTime)
            setMarsLtst(1);
    });
}

void RBWorldClockPrefModelMars::saveClockTimeAndDateOption()
{
    // Without this, the resets made while loading would be written over the record's own bits.
    if (isLoadingPreferences())
        return;
    storeOwnedBitsOfCustomTimeFormat(m_clockTimeAndDateOption, ownedBits);
}

void RBWorldClockPrefModelMars::setMarsCustom(qint64 value)
{
    setChoice(m_marsCustom, value, ZVTimeFormatOptions::MarsOverrideActive,
        &RBWorldClockPrefModelMars::marsCustomChanged);
    setMarsLmstEnabled(value);
    setMarsLtstEnabled(value);
    saveClockTimeAndDateOption();
}

void RBWorldClockPrefModelMars::setMarsLmst(qint64 value)
{
    setChoice(m_marsLmst, value, ZVTimeFormatOptions::MarsLocalMeanSolarTime,
        &RBWorldClockPrefModelMars::marsLmstChanged);
    // The nested call passes 0, so it does not call back. Its save already holds both changes, and
    // the save below then finds nothing to write.
    if (value == 1)
        setMarsLtst(0);
    saveClockTimeAndDateOption();
}

void RBWorldClockPrefModelMars::setMarsLtst(qint64 value)
{
    setChoice(m_marsLtst, value, ZVTimeFormatOptions::MarsLocalTrueSolarTime,
        &RBWorldClockPrefModelMars::marsLtstChanged);
    if (value == 1)
        setMarsLmst(0);
    saveClockTimeAndDateOption();
}

void RBWorldClockPrefModelMars::setValue(
    qint64& field, qint64 value, void (RBWorldClockPrefModelMars::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void RBWorldClockPrefModelMars::setChoice(
    qint64& field, qint64 value, quint32 bit, void (RBWorldClockPrefModelMars::*changed)())
{
    setValue(field, value, changed);
    // Done even if the field already had this value, since the word may have been replaced
    // separately by setWord.
    setWord(value ? (m_clockTimeAndDateOption | bit) : (m_clockTimeAndDateOption & ~bit));
}

void RBWorldClockPrefModelMars::setWord(quint32 word)
{
    if (m_clockTimeAndDateOption == word)
        return;
    m_clockTimeAndDateOption = word;
    emit clockTimeAndDateOptionChanged();
}
