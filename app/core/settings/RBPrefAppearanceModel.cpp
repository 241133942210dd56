/*
 * Holds the appearance settings in memory, announces changes by signals and hands new values on
 * for storage under their settings keys. beforeLoadPreferences() fills the label and zone lists
 * and sets defaults; loadPreferences() then sends the stored values through the same setters the
 * views use, so derived state such as the enabled switches follows without extra code. Both run
 * inside whileLoading(), and the slot and zone setters consult isLoadingPreferences() to hold back
 * dictionary writes and notices. The four slot identifiers and the digital switch are the source
 * from which the complication dictionary is rebuilt as a whole.
 */
#include "app/core/settings/RBPrefAppearanceModel.h"

#include "app/core/support/ZVComplications.h"
#include "app/core/support/ZVKey.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/SystemAppearance.h"

using zv::key;

namespace {

// A slot holds a one-element array of its identifier; anything else reads as no complication.
QString identifierInSlot(const QVariantMap& dictionary, const char* slot)
{
    // A missing slot gives an invalid value, whose toList() is an empty list, so absence needs no
    // check of its own.
    const QVariantList array = dictionary.value(key(slot)).toList();
    // The type is checked before toString(), which would turn a number such as 5 into the text "5"
    // and let it pass as an identifier. Only the first element counts; later ones are ignored.
    if (!array.isEmpty() && array.constFirst().typeId() == QMetaType::QString) {
        const QString identifier = array.constFirst().toString();
        if (!identifier.isEmpty())
            return identifier;
    }
    return key(RBPrefAppearanceModel::complicationNone);
}

// The inverse of identifierInSlot(). An empty identifier is written as complicationNone, so a slot
// is never stored as an empty array or an empty text.
QVariantList slotArray(const QString& identifier)
{
    return { identifier.isEmpty() ? key(RBPrefAppearanceModel::complicationNone) : identifier };
}

} // namespace

RBPrefAppearanceModel::RBPrefAppearanceModel(QObject* parent)
    : RBPrefModelGeneric(parent)
    , m_bottomLeftComplicationIdentifier(key(complicationNone))
    , m_bottomRightComplicationIdentifier(key(complicationNone))
    , m_topRightComplicationIdentifier(key(complicationNone))
    , m_topLeftComplicationIdentifier(key(complicationNone))
{
}

// Has to run before loadPreferences(), whose stored values then replace the defaults set here.
void RBPrefAppearanceModel::beforeLoadPreferences()
{
    whileLoading([this] {
        populateDicoComplicationIdentifierToLabel();
        populateTimeZonesComplicationList();
        enableAllByDefault();
        // Starting from digital 0 and analog 1, this flips both through the paired setters. Inside
        // whileLoading() the dictionary update they trigger returns early, so the default slots do
        // not overwrite the stored ones.
        setDigitalAnalogDigital(1);
    });
}

void RBPrefAppearanceModel::loadPreferences()
{
    whileLoading([this] {
        setWindowColor(integerForKey(key(backgroundColorKey)));
        setInvertMoonPhaseEmisphere(integerForKey(key(invertMoonPhaseColorKey)));
        setMenubarHighlightType(integerForKey(key(menubarHighlightTypeKey)));
        // After the colour, so that following the menu bar overrides the stored colour.
        setWindowColorAsMenubar(integerForKey(key(windowColorAsMenuBarKey)));
        // Comes after both colour setters because it switches the colour to -1 and back; the
        // colour it restores is then the final one.
        setWindowTransparency(integerForKey(key(windowTransparencyKey)));
        setCalendarIconColored(integerForKey(key(calendarIconColoredKey)));
        setAnalogClockType(integerForKey(key(analogClockTypeKey)));
        setDigitalClockType(integerForKey(key(digitalClockTypeKey)));
        setTimeZoneForLeftComplication(integerForKey(key(timeZoneLeftKey)));
        setTimeZoneForRightComplication(integerForKey(key(timeZoneRightKey)));
        // Loads the slots last; their setters also decide whether the two zone choices loaded just
        // above are enabled.
        loadComplication();
    });
}

void RBPrefAppearanceModel::populateDicoComplicationIdentifierToLabel()
{
    QVariantMap dictionary;
    for (const ZVComplicationKind& kind : zvComplicationKinds)
        dictionary.insert(key(kind.identifier), QXMessagesObject::QXLocalizeString(key(kind.label)));
    // The map is built aside and assigned once, so a second call replaces the labels instead of
    // adding to them.
    m_complicationsIdentifiersToLabelText = dictionary;
}

void RBPrefAppearanceModel::populateTimeZonesComplicationList()
{
    // The zone pairs are fixed texts, while the last two entries are localized and so differ with
    // the language. Code that needs to recognise an entry should not compare those two with their
    // English text.
    m_timeZonesComplicationList = {
        QStringLiteral("PST/PDT"),
        QStringLiteral("CST/CDT"),
        QStringLiteral("EST/EDT"),
        QStringLiteral("MST/MDT"),
        QStringLiteral("GMT/BST"),
        QStringLiteral("WET/WEST"),
        QStringLiteral("CET/CEST"),
        QStringLiteral("MSK/MSD"),
        QStringLiteral("UTC"),
        QXMessagesObject::QXLocalizeString(QStringLiteral("Dynamic")),
        QXMessagesObject::QXLocalizeString(QStringLiteral("Dynamic Plus")),
    };
}

void RBPrefAppearanceModel::enableAllByDefault()
{
    setWindowColorisEnabled(true);
}

void RBPrefAppearanceModel::loadComplication()
{
    // The whole dictionary is fetched once, so the setters below cannot alter what is still to be
    // read.
    const QVariantMap stored = dicoForKey(key(unitClockComplicationsKey));
    // The key names do not match the corners: leftComplications is bottom left,
    // bottomComplications bottom right and rightComplications top right.
    // complicationDictionaryFromCurrentSettings() uses the same pairs; changing one side alone
    // would move complications to other corners on the next load.
    setBottomLeftComplicationIdentifier(identifierInSlot(stored, leftComplicationsKey));
    setBottomRightComplicationIdentifier(identifierInSlot(stored, bottomComplicationsKey));
    setTopRightComplicationIdentifier(identifierInSlot(stored, rightComplicationsKey));
    setTopLeftComplicationIdentifier(identifierInSlot(stored, topleftComplicationsKey));
    // A stored true converts to 1 and false to 0; an absent entry also gives 0, which selects the
    // analog clock.
    setDigitalAnalogDigital(stored.value(key(isDigitalKey)).toLongLong());
    // While loading, the setters above skip the rebuild, so it is done once here, when all five
    // values are in place.
    setComplicationDictionary(complicationDictionaryFromCurrentSettings());
}

void RBPrefAppearanceModel::postMenubarUpdate()
{
    platform::NotificationCenter::defaultCenter().post(key(ZVNotices::forceUpdateMenubarItems));
}

void RBPrefAppearanceModel::setWindowColor(qint64 value)
{
    // An unchanged colour ends here without a signal or a write. This is why
    // setWindowTransparency() has to pass through another value to force a redraw.
    if (value == m_windowColor)
        return;
    m_windowColor = value;
    emit windowColorChanged();
    if (!m_isWidgetHosted)
        updateIntegerForkey(value, key(backgroundColorKey));
}

void RBPrefAppearanceModel::setWindowTransparency(qint64 value)
{
    store(m_windowTransparency, value, &RBPrefAppearanceModel::windowTransparencyChanged,
        windowTransparencyKey);
    // The palette draws a clear background from the colour code; a round trip through -1 makes
    // every view bound to the colour redraw although the colour itself stays.
    const qint64 color = m_windowColor;
    // With colour 2 the views get two signals, for -1 and then for 2, and the last value handed to
    // storage is 2 again. The colour must be saved in a local first, as this call overwrites the
    // member.
    setWindowColor(-1);
    setWindowColor(color);
}

void RBPrefAppearanceModel::setWindowColorAsMenubar(qint64 value)
{
    store(m_windowColorAsMenubar, value, &RBPrefAppearanceModel::windowColorAsMenubarChanged,
        windowColorAsMenuBarKey);
    // The user can choose a colour only while the window does not follow the menu bar.
    setWindowColorisEnabled(value == 0);
    // Following picks 0 on a dark system and 1 on a light one, replacing the chosen colour.
    // Turning it off enables the choice again but leaves the colour as it is.
    if (value != 0)
        setWindowColor(platform::SystemAppearance::isDark() ? 0 : 1);
}

// Unlike setWindowColor(), this setter and the next two do not compare with the old value, so
// setting the same value again still signals and posts the menu-bar notice.
void RBPrefAppearanceModel::setMenubarHighlightType(qint64 value)
{
    m_menubarHighlightType = value;
    emit menubarHighlightTypeChanged();
    postMenubarUpdate();
    updateIntegerForkey(value, key(menubarHighlightTypeKey));
}

void RBPrefAppearanceModel::setCalendarIconColored(qint64 value)
{
    m_calendarIconColored = value;
    emit calendarIconColoredChanged();
    postMenubarUpdate();
    updateIntegerForkey(value, key(calendarIconColoredKey));
}

void RBPrefAppearanceModel::setInvertMoonPhaseEmisphere(qint64 value)
{
    m_invertMoonPhaseEmisphere = value;
    emit invertMoonPhaseEmisphereChanged();
    postMenubarUpdate();
    updateIntegerForkey(value, key(invertMoonPhaseColorKey));
}

void RBPrefAppearanceModel::setAnalogClockType(qint64 value)
{
    store(m_analogClockType, value, &RBPrefAppearanceModel::analogClockTypeChanged, analogClockTypeKey);
}

void RBPrefAppearanceModel::setDigitalClockType(qint64 value)
{
    store(m_digitalClockType, value, &RBPrefAppearanceModel::digitalClockTypeChanged, digitalClockTypeKey);
}

void RBPrefAppearanceModel::setTimeZoneForLeftComplication(qint64 value)
{
    store(m_timeZoneForLeftComplication, value, &RBPrefAppearanceModel::timeZoneForLeftComplicationChanged,
        timeZoneLeftKey);
    // Loading sets both zones, so the world-clock notice is posted only for changes made outside
    // loading. Left and right share one notice.
    if (!isLoadingPreferences())
        platform::NotificationCenter::defaultCenter().post(key(ZVNotices::forceUpdateWorldClockComplication));
}

void RBPrefAppearanceModel::setTimeZoneForRightComplication(qint64 value)
{
    store(m_timeZoneForRightComplication, value, &RBPrefAppearanceModel::timeZoneForRightComplicationChanged,
        timeZoneRightKey);
    if (!isLoadingPreferences())
        platform::NotificationCenter::defaultCenter().post(key(ZVNotices::forceUpdateWorldClockComplication));
}

void RBPrefAppearanceModel::setBottomLeftComplicationIdentifier(const QString& identifier)
{
    m_bottomLeftComplicationIdentifier = identifier;
    emit bottomLeftComplicationIdentifierChanged();
    // A zone matters only to the time-zone-offset complication, so its choice is enabled for that
    // identifier alone. The top slots have no zone setting and therefore no such step.
    setTimeZoneForLeftComplicationisEnabled(identifier == key(complicationTimeZoneOffset));
    updateComplicationDictionary();
}

void RBPrefAppearanceModel::setBottomRightComplicationIdentifier(const QString& identifier)
{
    m_bottomRightComplicationIdentifier = identifier;
    emit bottomRightComplicationIdentifierChanged();
    setTimeZoneForRightComplicationisEnabled(identifier == key(complicationTimeZoneOffset));
    updateComplicationDictionary();
}

void RBPrefAppearanceModel::setTopRightComplicationIdentifier(const QString& identifier)
{
    m_topRightComplicationIdentifier = identifier;
    emit topRightComplicationIdentifierChanged();
    updateComplicationDictionary();
}

void RBPrefAppearanceModel::setTopLeftComplicationIdentifier(const QString& identifier)
{
    m_topLeftComplicationIdentifier = identifier;
    emit topLeftComplicationIdentifierChanged();
    updateComplicationDictionary();
}

void RBPrefAppearanceModel::setDigitalAnalogDigital(qint64 value)
{
    // Ends the mutual calls with setDigitalAnalogAnalog(). From 0/1, setting digital to 1 sets
    // analog to 0, which calls back with 1; that equals the member and stops here. Without the
    // check the two setters would call each other endlessly.
    if (value == m_digitalAnalogDigital)
        return;
    m_digitalAnalogDigital = value;
    emit digitalAnalogDigitalChanged();
    setDigitalAnalogAnalog(value == 0 ? 1 : 0);
    updateComplicationDictionary();
}

void RBPrefAppearanceModel::setDigitalAnalogAnalog(qint64 value)
{
    if (value == m_digitalAnalogAnalog)
        return;
    m_digitalAnalogAnalog = value;
    emit digitalAnalogAnalogChanged();
    // Carries the change to the other side when analog was set first: analog 1 gives digital 0,
    // whose call back with 1 returns at once.
    setDigitalAnalogDigital(value == 0 ? 1 : 0);
    updateComplicationDictionary();
}

void RBPrefAppearanceModel::setComplicationDictionary(const QVariantMap& dictionary)
{
    m_complicationDictionary = dictionary;
    emit complicationDictionaryChanged();
}

void RBPrefAppearanceModel::updateComplicationDictionary()
{
    // The slot setters call this one by one during loading; writing then would store a mix of
    // loaded slots and defaults.
    if (isLoadingPreferences())
        return;
    setComplicationDictionary(complicationDictionaryFromCurrentSettings());
    updateDicoForkey(m_complicationDictionary, key(unitClockComplicationsKey));
}

QVariantMap RBPrefAppearanceModel::complicationDictionaryFromCurrentSettings() const
{
    // Each of the five entries is written every time, so the stored dictionary is complete even if
    // only one slot changed. The comparison stores the switch as a yes or no, with any nonzero
    // number counting as digital.
    return {
        { key(leftComplicationsKey), slotArray(m_bottomLeftComplicationIdentifier) },
        { key(bottomComplicationsKey), slotArray(m_bottomRightComplicationIdentifier) },
        { key(rightComplicationsKey), slotArray(m_topRightComplicationIdentifier) },
        { key(topleftComplicationsKey), slotArray(m_topLeftComplicationIdentifier) },
        { key(isDigitalKey), m_digitalAnalogDigital != 0 },
    };
}

void RBPrefAppearanceModel::setWindowColorisEnabled(bool enabled)
{
    m_windowColorisEnabled = enabled;
    emit windowColorisEnabledChanged();
}

void RBPrefAppearanceModel::setTimeZoneForLeftComplicationisEnabled(bool enabled)
{
    m_timeZoneForLeftComplicationisEnabled = enabled;
    emit timeZoneForLeftComplicationisEnabledChanged();
}

void RBPrefAppearanceModel::setTimeZoneForRightComplicationisEnabled(bool enabled)
{
    m_timeZoneForRightComplicationisEnabled = enabled;
    emit timeZoneForRightComplicationisEnabledChanged();
}

void RBPrefAppearanceModel::setIsWidgetHosted(bool hosted)
{
    m_isWidgetHosted = hosted;
    emit isWidgetHostedChanged();
}
