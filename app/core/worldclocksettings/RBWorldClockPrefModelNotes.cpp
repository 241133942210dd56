/*
 * Passes the notes archive between the record and the dataText property, and converts between
 * archives and attributed strings in two static functions that touch no model state. Loading goes
 * through setDataText, so it saves too, and a value of the wrong type is removed from the record.
 */
#include "app/core/worldclocksettings/RBWorldClockPrefModelNotes.h"

#include "app/core/support/WorldClockRecord.h"

void RBWorldClockPrefModelNotes::loadPreferencesForEditedWorldClock()
{
    // Only data can be notes: a value of another type (a damaged backup) reads as no notes.
    const QVariant stored = modelData().value(QString::fromLatin1(WorldClockRecord::notesKey));
    setDataText(stored.typeId() == QMetaType::QByteArray ? stored.toByteArray() : QByteArray());
}

void RBWorldClockPrefModelNotes::setDataText(const QByteArray& value)
{
    // Qt treats null and empty arrays as equal, yet here null removes the key and empty is stored,
    // so nullness is compared separately.
    if (m_dataText != value || m_dataText.isNull() != value.isNull()) {
        m_dataText = value;
        emit dataTextChanged();
    }
    storeInModelDataAndSave(value.isNull() ? QVariant() : QVariant(value), WorldClockRecord::notesKey);
}

QByteArray RBWorldClockPrefModelNotes::notesAttributedStringToNSData(const platform::AttributedString& notes)
{
    // Only the text counts: attributes without any characters are no notes.
    if (notes.string.isEmpty())
        return QByteArray();
    const QByteArray archive = platform::KeyedArchive::encode(QVariant::fromValue(notes));
    return archive.isEmpty() ? QByteArray() : archive;
}

std::optional<platform::AttributedString> RBWorldClockPrefModelNotes::nsDataToNotesContent(
    const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    const std::optional<QVariant> root = platform::KeyedArchive::decode(data);
    // The type is checked first because value() would return a default-constructed string for a
    // mismatch instead of failing.
    if (!root || root->typeId() != qMetaTypeId<platform::AttributedString>())
        return std::nullopt;
    return root->value<platform::AttributedString>();
}
