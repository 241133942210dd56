/*
 * Declares a settings model that views bind to through Qt properties, with storage keys, slot
 * identifiers and loading steps beside them. Call beforeLoadPreferences() first and
 * loadPreferences() after it; from then on the setters are the one way in, for views and code
 * alike. Some setters change more than their own field: following the menu bar also sets the
 * colour, a bottom slot also switches its zone choice, and the digital and analog switches move
 * each other. The complication dictionary is derived from the slots and the digital switch.
 */
#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"
#include "app/core/support/ZVSettingsKeys.h"

#include <QStringList>
#include <QVariantMap>

// How the windows and the world-clock rows look: the window colour and its transparency, the
// clock faces, the four complication slots of a world-clock row with its analog or digital main
// clock, the zones of the time-zone-offset complications and three menu-bar drawing switches.
//
// `windowColor`: 0 dark grey, 1 white, 2 blue-grey, 3 black (-1 only for an instant, so that
// every binding redraws when the transparency changes).
class RBPrefAppearanceModel : public RBPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor NOTIFY windowColorChanged)
    Q_PROPERTY(qint64 windowTransparency READ windowTransparency WRITE setWindowTransparency NOTIFY
            windowTransparencyChanged)
    Q_PROPERTY(qint64 windowColorAsMenubar READ windowColorAsMenubar WRITE setWindowColorAsMenubar NOTIFY
            windowColorAsMenubarChanged)
    Q_PROPERTY(qint64 menubarHighlightType READ menubarHighlightType WRITE setMenubarHighlightType NOTIFY
            menubarHighlightTypeChanged)
    Q_PROPERTY(qint64 calendarIconColored READ calendarIconColored WRITE setCalendarIconColored NOTIFY
            calendarIconColoredChanged)
    Q_PROPERTY(qint64 invertMoonPhaseEmisphere READ invertMoonPhaseEmisphere WRITE setInvertMoonPhaseEmisphere
            NOTIFY invertMoonPhaseEmisphereChanged)
    Q_PROPERTY(
        qint64 analogClockType READ analogClockType WRITE setAnalogClockType NOTIFY analogClockTypeChanged)
    Q_PROPERTY(qint64 digitalClockType READ digitalClockType WRITE setDigitalClockType NOTIFY
            digitalClockTypeChanged)
    Q_PROPERTY(qint64 timeZoneForLeftComplication READ timeZoneForLeftComplication WRITE
            setTimeZoneForLeftComplication NOTIFY timeZoneForLeftComplicationChanged)
    Q_PROPERTY(qint64 timeZoneForRightComplication READ timeZoneForRightComplication WRITE
            setTimeZoneForRightComplication NOTIFY timeZoneForRightComplicationChanged)
    Q_PROPERTY(QString bottomLeftComplicationIdentifier READ bottomLeftComplicationIdentifier WRITE
            setBottomLeftComplicationIdentifier NOTIFY bottomLeftComplicationIdentifierChanged)
    Q_PROPERTY(QString bottomRightComplicationIdentifier READ bottomRightComplicationIdentifier WRITE
            setBottomRightComplicationIdentifier NOTIFY bottomRightComplicationIdentifierChanged)
    Q_PROPERTY(QString topRightComplicationIdentifier READ topRightComplicationIdentifier WRITE
            setTopRightComplicationIdentifier NOTIFY topRightComplicationIdentifierChanged)
    Q_PROPERTY(QString topLeftComplicationIdentifier READ topLeftComplicationIdentifier WRITE
            setTopLeftComplicationIdentifier NOTIFY topLeftComplicationIdentifierChanged)
    Q_PROPERTY(qint64 digitalAnalogDigital READ digitalAnalogDigital WRITE setDigitalAnalogDigital NOTIFY
            digitalAnalogDigitalChanged)
    Q_PROPERTY(qint64 digitalAnalogAnalog READ digitalAnalogAnalog WRITE setDigitalAnalogAnalog NOTIFY
            digitalAnalogAnalogChanged)
    Q_PROPERTY(QVariantMap complicationDictionary READ complicationDictionary WRITE setComplicationDictionary
            NOTIFY complicationDictionaryChanged)
    Q_PROPERTY(bool windowColorisEnabled READ windowColorisEnabled WRITE setWindowColorisEnabled NOTIFY
            windowColorisEnabledChanged)
    Q_PROPERTY(bool timeZoneForLeftComplicationisEnabled READ timeZoneForLeftComplicationisEnabled WRITE
            setTimeZoneForLeftComplicationisEnabled NOTIFY timeZoneForLeftComplicationisEnabledChanged)
    Q_PROPERTY(bool timeZoneForRightComplicationisEnabled READ timeZoneForRightComplicationisEnabled WRITE
            setTimeZoneForRightComplicationisEnabled NOTIFY timeZoneForRightComplicationisEnabledChanged)
    Q_PROPERTY(bool isWidgetHosted READ isWidgetHosted WRITE setIsWidgetHosted NOTIFY isWidgetHostedChanged)
    Q_PROPERTY(
        QVariantMap complicationsIdentifiersToLabelText READ complicationsIdentifiersToLabelText CONSTANT)
    Q_PROPERTY(QStringList timeZonesComplicationList READ timeZonesComplicationList CONSTANT)

public:
    // Settings keys.
    static constexpr const char* backgroundColorKey = ZVSettingsKeys::backgroundColor;
    static constexpr const char* windowTransparencyKey = ZVSettingsKeys::windowTransparency;
    // Nonzero under this key makes the window colour follow the system's dark or light look
    // instead of the stored colour.
    static constexpr const char* windowColorAsMenuBarKey = ZVSettingsKeys::windowColorAsMenuBar;
    static constexpr const char* menubarHighlightTypeKey = ZVSettingsKeys::menubarHighlightType;
    static constexpr const char* calendarIconColoredKey = ZVSettingsKeys::calendarIconColored;
    static constexpr const char* invertMoonPhaseColorKey = ZVSettingsKeys::invertMoonPhaseColor;
    static constexpr const char* analogClockTypeKey = ZVSettingsKeys::analogClockType;
    static constexpr const char* digitalClockTypeKey = ZVSettingsKeys::digitalClockType;
    // The left zone belongs to the bottom-left slot.
    static constexpr const char* timeZoneLeftKey = ZVSettingsKeys::timeZoneForTimeZoneOffsetComplicationLeft;
    // The settings name carries no side, but this is the zone of the right complication, used with
    // the bottom-right slot.
    static constexpr const char* timeZoneRightKey = ZVSettingsKeys::timeZoneForTimeZoneOffsetComplication;
    // One settings entry holds all four slots and the digital switch, so a change to any of them
    // rewrites the whole dictionary.
    static constexpr const char* unitClockComplicationsKey = ZVSettingsKeys::unitClockComplications;
    // Keys of the complication slot dictionary.
    static constexpr const char* leftComplicationsKey = "leftComplications";
    // Holds the bottom-right slot, despite its name.
    static constexpr const char* bottomComplicationsKey = "bottomComplications";
    // Holds the top-right slot; the bottom-right one is under bottomComplications.
    static constexpr const char* rightComplicationsKey = "rightComplications";
    static constexpr const char* topleftComplicationsKey = "topleftComplications";
    // Sits beside the slots in the same dictionary, but holds a plain yes or no, not an array.
    static constexpr const char* isDigitalKey = "isDigital";
    // Complication identifiers.
    static constexpr const char* complicationNone = "com.complication.none";
    // In a bottom slot this identifier enables the matching zone choice; any other identifier
    // disables it.
    static constexpr const char* complicationTimeZoneOffset = "com.complication.timezoneoffset";

    explicit RBPrefAppearanceModel(QObject* parent = nullptr);

    // Prepares lists and defaults without storing the default slots. It has to come before the
    // views bind, because the two lists are CONSTANT properties and have no signal to announce a
    // later fill.
    void beforeLoadPreferences() override;
    // Order matters inside: colour, then following the menu bar, then transparency, with the slots
    // at the end.
    void loadPreferences() override;

    qint64 windowColor() const { return m_windowColor; }
    // Does nothing when the value is unchanged. Otherwise it signals, and hands the value to
    // storage unless a widget host shows the views.
    void setWindowColor(qint64 value);
    qint64 windowTransparency() const { return m_windowTransparency; }
    // Also signals the colour twice, so code listening to windowColorChanged() must cope with a
    // passing -1.
    void setWindowTransparency(qint64 value);
    qint64 windowColorAsMenubar() const { return m_windowColorAsMenubar; }
    // Nonzero disables the colour choice and sets the colour at once. The system look is read only
    // during this call, so a later change from light to dark needs another call to take effect.
    void setWindowColorAsMenubar(qint64 value);
    qint64 menubarHighlightType() const { return m_menubarHighlightType; }
    // This setter and those for the calendar icon and the moon phase also post a notice that makes
    // the menu-bar items update.
    void setMenubarHighlightType(qint64 value);
    qint64 calendarIconColored() const { return m_calendarIconColored; }
    void setCalendarIconColored(qint64 value);
    qint64 invertMoonPhaseEmisphere() const { return m_invertMoonPhaseEmisphere; }
    void setInvertMoonPhaseEmisphere(qint64 value);
    qint64 analogClockType() const { return m_analogClockType; }
    void setAnalogClockType(qint64 value);
    qint64 digitalClockType() const { return m_digitalClockType; }
    void setDigitalClockType(qint64 value);
    qint64 timeZoneForLeftComplication() const { return m_timeZoneForLeftComplication; }
    // Outside loading it also posts the world-clock notice, as does the right-hand setter.
    void setTimeZoneForLeftComplication(qint64 value);
    qint64 timeZoneForRightComplication() const { return m_timeZoneForRightComplication; }
    void setTimeZoneForRightComplication(qint64 value);

    QString bottomLeftComplicationIdentifier() const { return m_bottomLeftComplicationIdentifier; }
    // Takes an identifier such as complicationTimeZoneOffset, not a label. It updates the zone
    // switch, then rebuilds and stores the dictionary unless loading.
    void setBottomLeftComplicationIdentifier(const QString& identifier);
    QString bottomRightComplicationIdentifier() const { return m_bottomRightComplicationIdentifier; }
    void setBottomRightComplicationIdentifier(const QString& identifier);
    QString topRightComplicationIdentifier() const { return m_topRightComplicationIdentifier; }
    // The top slots only signal and update the dictionary; they have no zone to enable.
    void setTopRightComplicationIdentifier(const QString& identifier);
    QString topLeftComplicationIdentifier() const { return m_topLeftComplicationIdentifier; }
    void setTopLeftComplicationIdentifier(const QString& identifier);
    // The row's main clock: each is the negation of the other.
    qint64 digitalAnalogDigital() const { return m_digitalAnalogDigital; }
    // Set either switch and the other follows: digital 0 turns analog to 1. Both signals are
    // emitted when the pair flips.
    void setDigitalAnalogDigital(qint64 value);
    qint64 digitalAnalogAnalog() const { return m_digitalAnalogAnalog; }
    void setDigitalAnalogAnalog(qint64 value);

    QVariantMap complicationDictionary() const { return m_complicationDictionary; }
    // Replaces the dictionary and signals, but neither stores it nor changes the slot identifiers.
    // The next updateComplicationDictionary() outside loading overwrites what was set here, so use
    // the slot setters to change a slot.
    void setComplicationDictionary(const QVariantMap& dictionary);

    bool windowColorisEnabled() const { return m_windowColorisEnabled; }
    // Driven by setWindowColorAsMenubar(); a value set by hand lasts until that setter runs again.
    void setWindowColorisEnabled(bool enabled);
    bool timeZoneForLeftComplicationisEnabled() const { return m_timeZoneForLeftComplicationisEnabled; }
    void setTimeZoneForLeftComplicationisEnabled(bool enabled);
    bool timeZoneForRightComplicationisEnabled() const { return m_timeZoneForRightComplicationisEnabled; }
    void setTimeZoneForRightComplicationisEnabled(bool enabled);
    // While the views run in a widget host, colour changes are not stored.
    bool isWidgetHosted() const { return m_isWidgetHosted; }
    // Set this before the first colour change that must stay unstored, loading included, since
    // earlier changes are not undone. Only the colour depends on it; the other setters do not look
    // at it.
    void setIsWidgetHosted(bool hosted);

    // Complication identifier to its label, and the zones the time-zone-offset complication offers.
    QVariantMap complicationsIdentifiersToLabelText() const { return m_complicationsIdentifiersToLabelText; }
    // Empty until populateTimeZonesComplicationList() has run, as the label map is until its own
    // step has.
    QStringList timeZonesComplicationList() const { return m_timeZonesComplicationList; }

    // Unless loading, rebuilds the slot dictionary from the settings and stores it.
    void updateComplicationDictionary();
    // Builds a new map from the members and changes nothing; empty identifiers come out as
    // complicationNone.
    QVariantMap complicationDictionaryFromCurrentSettings() const;

    // Steps of loading.
    void populateDicoComplicationIdentifierToLabel();
    void populateTimeZonesComplicationList();
    // Enables only the window colour choice. Loading disables it again if the window follows the
    // menu bar.
    void enableAllByDefault();
    // Must follow the default steps, because it overwrites the digital switch they set.
    void loadComplication();

signals:
    // Also emitted for the passing -1 while the transparency is being set.
    void windowColorChanged();
    void windowTransparencyChanged();
    void windowColorAsMenubarChanged();
    void menubarHighlightTypeChanged();
    void calendarIconColoredChanged();
    void invertMoonPhaseEmisphereChanged();
    void analogClockTypeChanged();
    void digitalClockTypeChanged();
    void timeZoneForLeftComplicationChanged();
    void timeZoneForRightComplicationChanged();
    void bottomLeftComplicationIdentifierChanged();
    void bottomRightComplicationIdentifierChanged();
    void topRightComplicationIdentifierChanged();
    void topLeftComplicationIdentifierChanged();
    void digitalAnalogDigitalChanged();
    void digitalAnalogAnalogChanged();
    // Emitted for each rebuild, even when the new dictionary equals the old one.
    void complicationDictionaryChanged();
    void windowColorisEnabledChanged();
    void timeZoneForLeftComplicationisEnabledChanged();
    void timeZoneForRightComplicationisEnabledChanged();
    void isWidgetHostedChanged();

private:
    // Has no loading check, so the notice also goes out when the three menu-bar switches are
    // loaded.
    void postMenubarUpdate();

    // The starting 0 is itself a colour, so loading a stored 0 into a fresh model leaves it
    // unchanged and gives no signal from that call.
    qint64 m_windowColor = 0;
    qint64 m_windowTransparency = 0;
    qint64 m_windowColorAsMenubar = 0;
    qint64 m_menubarHighlightType = 0;
    qint64 m_calendarIconColored = 0;
    qint64 m_invertMoonPhaseEmisphere = 0;
    qint64 m_analogClockType = 0;
    qint64 m_digitalClockType = 0;
    qint64 m_timeZoneForLeftComplication = 0;
    qint64 m_timeZoneForRightComplication = 0;
    // The constructor sets the four identifiers to complicationNone, so they are not empty before
    // loading.
    QString m_bottomLeftComplicationIdentifier;
    QString m_bottomRightComplicationIdentifier;
    QString m_topRightComplicationIdentifier;
    QString m_topLeftComplicationIdentifier;
    // Starts as the opposite of the analog switch. If both started at 0, setting digital to 0
    // would return early and leave neither clock chosen.
    qint64 m_digitalAnalogDigital = 0;
    qint64 m_digitalAnalogAnalog = 1;
    // Derived from the four identifiers and the digital switch; stays empty until loading or the
    // first change outside loading fills it.
    QVariantMap m_complicationDictionary;
    bool m_windowColorisEnabled = false;
    // Both zone switches start off, in step with slots that start as complicationNone.
    bool m_timeZoneForLeftComplicationisEnabled = false;
    bool m_timeZoneForRightComplicationisEnabled = false;
    bool m_isWidgetHosted = false;
    QVariantMap m_complicationsIdentifiersToLabelText;
    QStringList m_timeZonesComplicationList;
};
