#pragma once

#include "platform/core/KeyedArchive.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelGeneric.h"

#include <QByteArray>
#include <optional>

// The "Notes" tab of a clock: the user's notes, kept in the record as a keyed archive of an
// attributed string ("notes"), absent when the notes are empty.
class RBWorldClockPrefModelNotes : public RBWorldClockPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(QByteArray dataText READ dataText WRITE setDataText NOTIFY dataTextChanged)

public:
    using RBWorldClockPrefModelGeneric::RBWorldClockPrefModelGeneric;

    void loadPreferencesForEditedWorldClock() override;

    QByteArray dataText() const { return m_dataText; }
    // Stores the archive; a null one removes the notes. Saves.
    void setDataText(const QByteArray& value);

    // The archive of the notes; null when their text is empty (or they cannot be archived).
    static QByteArray notesAttributedStringToNSData(const platform::AttributedString& notes);
    // The notes in an archive; none when it holds anything but an attributed string.
    static std::optional<platform::AttributedString> nsDataToNotesContent(const QByteArray& data);

signals:
    void dataTextChanged();

private:
    QByteArray m_dataText;
};
