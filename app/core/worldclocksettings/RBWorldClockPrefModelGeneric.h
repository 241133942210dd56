#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Base of the models of the per-clock settings tabs. They own no settings keys: each property is a
// field of the edited clock's record inside the world-clock model, which stores every record after
// a change. Without an edited clock they read and write the fallback record, and edits are lost.
class RBWorldClockPrefModelGeneric : public RBPrefModelGeneric {
    Q_OBJECT
public:
    using RBPrefModelGeneric::RBPrefModelGeneric;

    // Reads the model's fields from the edited record; each tab's model overrides it.
    virtual void loadPreferencesForEditedWorldClock() { }

    // The edited clock's record (the fallback record when no clock is edited).
    QVariantMap modelData() const;
    bool isWorldClockOnMars() const;
    bool isWorldClockDynamic() const;

protected:
    // Writes one field into the edited record (an invalid value removes it) and saves: days off and
    // the reference clock are recomputed, every record is stored and the clocks redraw.
    void storeInModelDataAndSave(const QVariant& value, const char* key);
    // The saving half alone, after the record was changed in place.
    static void saveWorldClocks();
    // Replaces only the bits of `mask` in the record's current "customTimeFormat" with those of
    // `word` (the time-format and Mars tabs each own some bits of the same word) and saves; nothing
    // when that leaves the word as it is.
    void storeOwnedBitsOfCustomTimeFormat(quint32 word, quint32 mask);
};
