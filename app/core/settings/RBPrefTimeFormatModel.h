/*
 * Declares the settings model that a view binds to through Qt properties. Most options exist in up
 * to three forms: a qint64 value, a bit in one shared 32-bit field, and an isEnable flag that says
 * whether the switch can be used. Writing an option runs its setter, which updates value and bit
 * and calls other setters where options exclude each other, so one write can emit several signals.
 * The field has no setter of its own and changes through these rules or a load.
 * beforeLoadPreferences has to run before loadPreferences, because it opens the switches that the
 * loaded options then close.
 */
#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"
#include "app/core/support/ZVSettingsKeys.h"
#include "app/core/support/ZVTimeFormatOptions.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The display-option field of the clocks (`clockTimeAndDateOption`) with the rules that keep its
// bits consistent, the custom date format, the moon-phase switch and the two copy formats. The
// global field is stored split over "zvClockTimeAndDateOptionsTime" and
// "zvClockTimeAndDateOptionsDate", never whole.
class RBPrefTimeFormatModel : public RBPrefModelGeneric, public ZVTimeFormatOptions {
    Q_OBJECT
    Q_PROPERTY(
        quint32 clockTimeAndDateOption READ clockTimeAndDateOption NOTIFY clockTimeAndDateOptionChanged)
    Q_PROPERTY(qint64 digitalAnalogTimeSettingDigital READ digitalAnalogTimeSettingDigital WRITE
            setDigitalAnalogTimeSettingDigital NOTIFY digitalAnalogTimeSettingDigitalChanged)
    Q_PROPERTY(qint64 digitalAnalogTimeSettingAnalog READ digitalAnalogTimeSettingAnalog WRITE
            setDigitalAnalogTimeSettingAnalog NOTIFY digitalAnalogTimeSettingAnalogChanged)
    Q_PROPERTY(qint64 digitalAnalogTimeSettingNone READ digitalAnalogTimeSettingNone WRITE
            setDigitalAnalogTimeSettingNone NOTIFY digitalAnalogTimeSettingNoneChanged)
    Q_PROPERTY(qint64 displayTimeWithSeconds READ displayTimeWithSeconds WRITE setDisplayTimeWithSeconds
            NOTIFY displayTimeWithSecondsChanged)
    Q_PROPERTY(qint64 flashTimeSeparators READ flashTimeSeparators WRITE setFlashTimeSeparators NOTIFY
            flashTimeSeparatorsChanged)
    Q_PROPERTY(qint64 use24h READ use24h WRITE setUse24h NOTIFY use24hChanged)
    Q_PROPERTY(qint64 showAMPM READ showAMPM WRITE setShowAMPM NOTIFY showAMPMChanged)
    Q_PROPERTY(qint64 hideTimeSeparators READ hideTimeSeparators WRITE setHideTimeSeparators NOTIFY
            hideTimeSeparatorsChanged)
    Q_PROPERTY(qint64 showMilitaryTimeZone READ showMilitaryTimeZone WRITE setShowMilitaryTimeZone NOTIFY
            showMilitaryTimeZoneChanged)
    Q_PROPERTY(qint64 showDayOfTheWeek READ showDayOfTheWeek WRITE setShowDayOfTheWeek NOTIFY
            showDayOfTheWeekChanged)
    Q_PROPERTY(qint64 showDate READ showDate WRITE setShowDate NOTIFY showDateChanged)
    Q_PROPERTY(qint64 showDateAsIcon READ showDateAsIcon WRITE setShowDateAsIcon NOTIFY showDateAsIconChanged)
    Q_PROPERTY(qint64 showDateAsIconType READ showDateAsIconType WRITE setShowDateAsIconType NOTIFY
            showDateAsIconTypeChanged)
    Q_PROPERTY(qint64 showWeek READ showWeek WRITE setShowWeek NOTIFY showWeekChanged)
    Q_PROPERTY(qint64 showWeekAsIcon READ showWeekAsIcon WRITE setShowWeekAsIcon NOTIFY showWeekAsIconChanged)
    Q_PROPERTY(qint64 showCityName READ showCityName WRITE setShowCityName NOTIFY showCityNameChanged)
    Q_PROPERTY(qint64 customFormatDate READ customFormatDate WRITE setCustomFormatDate NOTIFY
            customFormatDateChanged)
    Q_PROPERTY(qint64 showMoonPhase READ showMoonPhase WRITE setShowMoonPhase NOTIFY showMoonPhaseChanged)
    Q_PROPERTY(QString customFormatDateString READ customFormatDateString WRITE setCustomFormatDateString
            NOTIFY customFormatDateStringChanged)
    Q_PROPERTY(QVariantList tokenArraysMeetingPlanner READ tokenArraysMeetingPlanner WRITE
            setTokenArraysMeetingPlanner NOTIFY tokenArraysMeetingPlannerChanged)
    Q_PROPERTY(QVariantList tokenArraysTimestamp READ tokenArraysTimestamp WRITE setTokenArraysTimestamp
            NOTIFY tokenArraysTimestampChanged)
    Q_PROPERTY(bool displayTimeWithSecondsisEnable READ displayTimeWithSecondsisEnable WRITE
            setDisplayTimeWithSecondsisEnable NOTIFY displayTimeWithSecondsisEnableChanged)
    Q_PROPERTY(bool flashTimeSeparatorsisEnable READ flashTimeSeparatorsisEnable WRITE
            setFlashTimeSeparatorsisEnable NOTIFY flashTimeSeparatorsisEnableChanged)
    Q_PROPERTY(bool use24hisEnable READ use24hisEnable WRITE setUse24hisEnable NOTIFY use24hisEnableChanged)
    Q_PROPERTY(
        bool showAMPMisEnable READ showAMPMisEnable WRITE setShowAMPMisEnable NOTIFY showAMPMisEnableChanged)
    Q_PROPERTY(bool hideTimeSeparatorsisEnable READ hideTimeSeparatorsisEnable WRITE
            setHideTimeSeparatorsisEnable NOTIFY hideTimeSeparatorsisEnableChanged)
    Q_PROPERTY(bool showMilitaryTimeZoneisEnable READ showMilitaryTimeZoneisEnable WRITE
            setShowMilitaryTimeZoneisEnable NOTIFY showMilitaryTimeZoneisEnableChanged)
    Q_PROPERTY(bool showDayOfTheWeekisEnable READ showDayOfTheWeekisEnable WRITE setShowDayOfTheWeekisEnable
            NOTIFY showDayOfTheWeekisEnableChanged)
    Q_PROPERTY(
        bool showDateisEnable READ showDateisEnable WRITE setShowDateisEnable NOTIFY showDateisEnableChanged)
    Q_PROPERTY(bool showDateAsIconisEnable READ showDateAsIconisEnable WRITE setShowDateAsIconisEnable NOTIFY
            showDateAsIconisEnableChanged)
    Q_PROPERTY(bool showDateAsIconTypeisEnable READ showDateAsIconTypeisEnable WRITE
            setShowDateAsIconTypeisEnable NOTIFY showDateAsIconTypeisEnableChanged)
    Q_PROPERTY(
        bool showWeekisEnable READ showWeekisEnable WRITE setShowWeekisEnable NOTIFY showWeekisEnableChanged)
    Q_PROPERTY(bool showWeekAsIconisEnable READ showWeekAsIconisEnable WRITE setShowWeekAsIconisEnable NOTIFY
            showWeekAsIconisEnableChanged)
    Q_PROPERTY(bool showCityNameisEnable READ showCityNameisEnable WRITE setShowCityNameisEnable NOTIFY
            showCityNameisEnableChanged)
    Q_PROPERTY(bool showMoonPhaseisEnable READ showMoonPhaseisEnable WRITE setShowMoonPhaseisEnable NOTIFY
            showMoonPhaseisEnableChanged)
    Q_PROPERTY(bool customFormatDateFieldisHidden READ customFormatDateFieldisHidden WRITE
            setCustomFormatDateFieldisHidden NOTIFY customFormatDateFieldisHiddenChanged)

public:
    // The bits of the display-option field are ZVTimeFormatOptions::Option, named here too.
    static constexpr quint32 timeHalfMask = 0x100000F7;
    // Shares no bit with timeHalfMask, and together they cover 0x1AE03FFF. A bit outside that
    // value, such as 0x4000, is lost on saving, so a new option bit has to be added to one of the
    // two masks.
    static constexpr quint32 dateHalfMask = 0x0AE03F08;

    // Serves both as the preference key and as the entry name in the maps that the two conversion
    // functions exchange.
    static constexpr const char* timeHalfKey = ZVSettingsKeys::clockTimeAndDateOptionsTime;
    static constexpr const char* dateHalfKey = ZVSettingsKeys::clockTimeAndDateOptionsDate;
    static constexpr const char* oldOptionsKey = ZVSettingsKeys::clockTimeAndDateOptions;
    // Keeps the text of the format; the field holds only whether a custom format is on and whether
    // it has seconds.
    static constexpr const char* customFormatDateStringKey = ZVSettingsKeys::customFormatDateString;
    static constexpr const char* showMoonPhaseKey = ZVSettingsKeys::showMoonPhase;
    // Holds an array of formats, of which the first is the one in use.
    static constexpr const char* copyPasteFormatsKey = ZVSettingsKeys::copyPasteFormats;
    static constexpr const char* timeStampCopyFormatKey = ZVSettingsKeys::timeStampCopyFormat;
    // 1 while the hour cycle in the time half is the desktop's, put there at a launch rather than
    // chosen in the settings; 0 or absent once the user chose (or for settings of older versions).
    static constexpr const char* hourCycleFollowsLocaleKey = ZVSettingsKeys::hourCycleFollowsLocale;

    using RBPrefModelGeneric::RBPrefModelGeneric;

    // {timeHalfKey: field & timeHalfMask, dateHalfKey: field & dateHalfMask}.
    static QVariantMap oldClockTimeAndDateOptionToNewFormat(quint32 field);
    // The OR of the two halves; a date half that is 0 or missing is taken from the store.
    static quint32 newFormatClockTimeAndDateOptionToOldFormat(const QVariantMap& halves);

    // First-launch defaults that leave the hour cycle open (a time half with neither Use24Hour nor
    // ShowAMPM) take the desktop's: 24-hour where its time locale writes 24-hour times, else
    // 12-hour with AM/PM. A time half that names a cycle, and any other key, is kept.
    static QVariantMap defaultsWithLocaleHourCycle(QVariantMap defaults);
    // `timeHalf` with the hour cycle of the desktop's time locale in place of its own (AM/PM
    // leaving the military letter out, as the AM/PM rule does).
    static quint32 timeHalfWithLocaleHourCycle(quint32 timeHalf);

    // A flat list of twelve strings, token names mixed with literal separators.
    static QVariantList defaultMeetingPlannerFormat();
    // Derived from the meeting planner default by dropping its first two entries, so a change to
    // that list changes this one too.
    static QVariantList defaultTimeStampFormat();
    // The format in use: the first element of the stored array, or the default when there is none.
    QVariantList meetingPlannerFormatInUse() const;
    // Returns one flat format and never an empty list, whereas tokenArraysTimestamp returns the
    // stored array of formats and may be empty.
    QVariantList timeStampFormatInUse() const;

    // Puts the enable flags in their starting state. Run after loadPreferences, it would reopen
    // switches that the loaded options had closed.
    void beforeLoadPreferences() override;
    // Can run again for a reload, since it resets the values before reading the store.
    void loadPreferences() override;

    // Does nothing while the field equals the last saved one, so a setter may call it without
    // checking for a change.
    void saveClockTimeAndDateOption();
    // Derives the face bit from the digital and analog values, so it has to follow a change of
    // either. Off the digital face it also sets the date and day-of-week values to 0, and a return
    // to digital does not bring them back.
    void updateEnableStateForDigitalAnalog();
    // Touches only the flags; option values and the field stay as they are.
    void enableAllByDefault();
    // Works through the public setters, so it also moves enable flags and emits signals. It
    // belongs inside whileLoading: elsewhere those setters would store the reset values and could
    // mark the hour cycle as chosen by the user.
    void disableAllSettings();
    // Expects values already reset by disableAllSettings, because a bit that is off is skipped
    // rather than passed on as 0.
    void loadTimeAndDatePreferences();

    quint32 clockTimeAndDateOption() const { return m_clockTimeAndDateOption; }
    qint64 digitalAnalogTimeSettingDigital() const { return m_digitalAnalogTimeSettingDigital; }
    // Setting 1 sets the other two faces to 0. Only exactly 1 counts as chosen here, while for the
    // options kept as single bits any non-zero value means on.
    void setDigitalAnalogTimeSettingDigital(qint64 value);
    qint64 digitalAnalogTimeSettingAnalog() const { return m_digitalAnalogTimeSettingAnalog; }
    void setDigitalAnalogTimeSettingAnalog(qint64 value);
    qint64 digitalAnalogTimeSettingNone() const { return m_digitalAnalogTimeSettingNone; }
    // Setting this back to 0 selects no other face: the field keeps NoClock until digital or
    // analog becomes 1.
    void setDigitalAnalogTimeSettingNone(qint64 value);
    qint64 displayTimeWithSeconds() const { return m_displayTimeWithSeconds; }
    // The value survives a change to another face; only its enable flag follows the face.
    void setDisplayTimeWithSeconds(qint64 value);
    qint64 flashTimeSeparators() const { return m_flashTimeSeparators; }
    void setFlashTimeSeparators(qint64 value);
    qint64 use24h() const { return m_use24h; }
    // Turning it on switches AM/PM off. A change outside a load also records that the user picked
    // the cycle.
    void setUse24h(qint64 value);
    qint64 showAMPM() const { return m_showAMPM; }
    // Turning it on removes the 24-hour and military bits from the field; turning it off does not
    // select 24-hour time.
    void setShowAMPM(qint64 value);
    qint64 hideTimeSeparators() const { return m_hideTimeSeparators; }
    void setHideTimeSeparators(qint64 value);
    qint64 showMilitaryTimeZone() const { return m_showMilitaryTimeZone; }
    // Changes neither cycle bit; turning it on just closes the AM/PM switch.
    void setShowMilitaryTimeZone(qint64 value);
    qint64 showDayOfTheWeek() const { return m_showDayOfTheWeek; }
    void setShowDayOfTheWeek(qint64 value);
    qint64 showDate() const { return m_showDate; }
    // The model itself sets this to 0 when the digital face is left, so a view should follow the
    // signal rather than its own last input.
    void setShowDate(qint64 value);
    qint64 showDateAsIcon() const { return m_showDateAsIcon; }
    // Also opens or closes the choice of icon type.
    void setShowDateAsIcon(qint64 value);
    qint64 showDateAsIconType() const { return m_showDateAsIconType; }
    // 0, 1 and 2 each select one of three style bits; another value clears them all.
    void setShowDateAsIconType(qint64 value);
    qint64 showWeek() const { return m_showWeek; }
    // Turning it on sets showWeekAsIcon to 0 and closes that switch, because the field holds at
    // most one of the two week bits after either is turned on.
    void setShowWeek(qint64 value);
    qint64 showWeekAsIcon() const { return m_showWeekAsIcon; }
    void setShowWeekAsIcon(qint64 value);
    qint64 showCityName() const { return m_showCityName; }
    void setShowCityName(qint64 value);
    qint64 customFormatDate() const { return m_customFormatDate; }
    // Turning it on closes the day, date and week switches without changing their values, and
    // reveals the field for the format.
    void setCustomFormatDate(qint64 value);
    qint64 showMoonPhase() const { return m_showMoonPhase; }
    // Has no bit in the field and is stored directly under showMoonPhaseKey.
    void setShowMoonPhase(qint64 value);
    QString customFormatDateString() const { return m_customFormatDateString; }
    void setCustomFormatDateString(const QString& value); // null removes the stored format
    QVariantList tokenArraysMeetingPlanner() const { return m_tokenArraysMeetingPlanner; }
    // Takes the array of formats, so a single format has to be wrapped in an outer list. With a
    // flat list the first element would be a string, and meetingPlannerFormatInUse would fall back
    // to the default.
    void setTokenArraysMeetingPlanner(const QVariantList& value);
    QVariantList tokenArraysTimestamp() const { return m_tokenArraysTimestamp; }
    // Expects the same nested shape as the meeting planner array.
    void setTokenArraysTimestamp(const QVariantList& value);

    // The isEnable flags are state for the view: they are not stored, and no setter refuses a
    // value because its switch is closed. The rules depend on that when they reset an option whose
    // switch they have just disabled.
    bool displayTimeWithSecondsisEnable() const { return m_displayTimeWithSecondsisEnable; }
    void setDisplayTimeWithSecondsisEnable(bool value)
    {
        setFlag(m_displayTimeWithSecondsisEnable, value,
            &RBPrefTimeFormatModel::displayTimeWithSecondsisEnableChanged);
    }
    bool flashTimeSeparatorsisEnable() const { return m_flashTimeSeparatorsisEnable; }
    void setFlashTimeSeparatorsisEnable(bool value)
    {
        setFlag(
            m_flashTimeSeparatorsisEnable, value, &RBPrefTimeFormatModel::flashTimeSeparatorsisEnableChanged);
    }
    bool use24hisEnable() const { return m_use24hisEnable; }
    // Closed while AM/PM is being turned on and opened again when AM/PM goes off.
    void setUse24hisEnable(bool value)
    {
        setFlag(m_use24hisEnable, value, &RBPrefTimeFormatModel::use24hisEnableChanged);
    }
    bool showAMPMisEnable() const { return m_showAMPMisEnable; }
    // Driven by two options, 24-hour time and the military letter.
    void setShowAMPMisEnable(bool value)
    {
        setFlag(m_showAMPMisEnable, value, &RBPrefTimeFormatModel::showAMPMisEnableChanged);
    }
    bool hideTimeSeparatorsisEnable() const { return m_hideTimeSeparatorsisEnable; }
    // Opened by enableAllByDefault; no option rule changes it afterwards.
    void setHideTimeSeparatorsisEnable(bool value)
    {
        setFlag(
            m_hideTimeSeparatorsisEnable, value, &RBPrefTimeFormatModel::hideTimeSeparatorsisEnableChanged);
    }
    bool showMilitaryTimeZoneisEnable() const { return m_showMilitaryTimeZoneisEnable; }
    void setShowMilitaryTimeZoneisEnable(bool value)
    {
        setFlag(m_showMilitaryTimeZoneisEnable, value,
            &RBPrefTimeFormatModel::showMilitaryTimeZoneisEnableChanged);
    }
    bool showDayOfTheWeekisEnable() const { return m_showDayOfTheWeekisEnable; }
    // Set by two rules, the clock face and the custom format; the one that ran last decides. The
    // same holds for showDateisEnable.
    void setShowDayOfTheWeekisEnable(bool value)
    {
        setFlag(m_showDayOfTheWeekisEnable, value, &RBPrefTimeFormatModel::showDayOfTheWeekisEnableChanged);
    }
    bool showDateisEnable() const { return m_showDateisEnable; }
    void setShowDateisEnable(bool value)
    {
        setFlag(m_showDateisEnable, value, &RBPrefTimeFormatModel::showDateisEnableChanged);
    }
    bool showDateAsIconisEnable() const { return m_showDateAsIconisEnable; }
    void setShowDateAsIconisEnable(bool value)
    {
        setFlag(m_showDateAsIconisEnable, value, &RBPrefTimeFormatModel::showDateAsIconisEnableChanged);
    }
    bool showDateAsIconTypeisEnable() const { return m_showDateAsIconTypeisEnable; }
    void setShowDateAsIconTypeisEnable(bool value)
    {
        setFlag(
            m_showDateAsIconTypeisEnable, value, &RBPrefTimeFormatModel::showDateAsIconTypeisEnableChanged);
    }
    bool showWeekisEnable() const { return m_showWeekisEnable; }
    // Closed by the week icon and by a custom format, so turning the icon off reopens it only
    // without a custom format.
    void setShowWeekisEnable(bool value)
    {
        setFlag(m_showWeekisEnable, value, &RBPrefTimeFormatModel::showWeekisEnableChanged);
    }
    bool showWeekAsIconisEnable() const { return m_showWeekAsIconisEnable; }
    void setShowWeekAsIconisEnable(bool value)
    {
        setFlag(m_showWeekAsIconisEnable, value, &RBPrefTimeFormatModel::showWeekAsIconisEnableChanged);
    }
    bool showCityNameisEnable() const { return m_showCityNameisEnable; }
    void setShowCityNameisEnable(bool value)
    {
        setFlag(m_showCityNameisEnable, value, &RBPrefTimeFormatModel::showCityNameisEnableChanged);
    }
    bool showMoonPhaseisEnable() const { return m_showMoonPhaseisEnable; }
    void setShowMoonPhaseisEnable(bool value)
    {
        setFlag(m_showMoonPhaseisEnable, value, &RBPrefTimeFormatModel::showMoonPhaseisEnableChanged);
    }
    bool customFormatDateFieldisHidden() const { return m_customFormatDateFieldisHidden; }
    // Has the opposite sense of the isEnable flags: true takes the field away. It becomes false
    // when a custom format is turned on.
    void setCustomFormatDateFieldisHidden(bool value)
    {
        setFlag(m_customFormatDateFieldisHidden, value,
            &RBPrefTimeFormatModel::customFormatDateFieldisHiddenChanged);
    }

signals:
    // Tells that some bit changed, not which one. A single property write can emit it more than
    // once when a rule changes bits in several steps.
    void clockTimeAndDateOptionChanged();
    void digitalAnalogTimeSettingDigitalChanged();
    void digitalAnalogTimeSettingAnalogChanged();
    void digitalAnalogTimeSettingNoneChanged();
    void displayTimeWithSecondsChanged();
    void flashTimeSeparatorsChanged();
    void use24hChanged();
    void showAMPMChanged();
    void hideTimeSeparatorsChanged();
    void showMilitaryTimeZoneChanged();
    void showDayOfTheWeekChanged();
    void showDateChanged();
    void showDateAsIconChanged();
    void showDateAsIconTypeChanged();
    void showWeekChanged();
    void showWeekAsIconChanged();
    void showCityNameChanged();
    void customFormatDateChanged();
    void showMoonPhaseChanged();
    // This and the other isEnable signals are emitted by setFlag, and only when the flag really
    // changes.
    void displayTimeWithSecondsisEnableChanged();
    void flashTimeSeparatorsisEnableChanged();
    void use24hisEnableChanged();
    void showAMPMisEnableChanged();
    void hideTimeSeparatorsisEnableChanged();
    void showMilitaryTimeZoneisEnableChanged();
    void showDayOfTheWeekisEnableChanged();
    void showDateisEnableChanged();
    void showDateAsIconisEnableChanged();
    void showDateAsIconTypeisEnableChanged();
    void showWeekisEnableChanged();
    void showWeekAsIconisEnableChanged();
    void showCityNameisEnableChanged();
    void showMoonPhaseisEnableChanged();
    void customFormatDateFieldisHiddenChanged();
    void customFormatDateStringChanged();
    void tokenArraysMeetingPlannerChanged();
    void tokenArraysTimestampChanged();

private:
    // The last argument is the signal belonging to the flag, passed as a member pointer so that
    // one helper serves all the flags. A mismatched pair would compile and notify the wrong
    // property.
    void setFlag(bool& flag, bool value, void (RBPrefTimeFormatModel::*changed)());
    // Changes the field in memory and emits its signal but does not save, so callers follow it
    // with saveClockTimeAndDateOption.
    void setBits(quint32 clear, quint32 set);
    void setBit(quint32 bit, bool on) { setBits(bit, on ? bit : 0); }
    // Has to run after the format string changes, as the bit is derived from its text.
    void updateCustomFormatSecondsBit();
    void postForceUpdateWorldClockComplication();
    // To be called only when store reports a changed cycle value, since it ends the link to the
    // desktop's locale.
    void hourCycleChosen();
    // The first argument is an array of formats, while the fallback and the result are one flat
    // format.
    static QVariantList formatInUse(const QVariantList& stored, QVariantList fallback);

    // Has to agree with the face values below: digital is 1 there, so its bit is set here.
    quint32 m_clockTimeAndDateOption = DigitalClock;
    // Equal to the field at the start, so nothing is written before a first change.
    quint32 m_lastClockTimeAndDateOptionSaved = DigitalClock;
    // At most one of the three face values is 1 once a setter has run; all three may be 0, which
    // counts as NoClock.
    qint64 m_digitalAnalogTimeSettingDigital = 1;
    qint64 m_digitalAnalogTimeSettingAnalog = 0;
    qint64 m_digitalAnalogTimeSettingNone = 0;
    qint64 m_displayTimeWithSeconds = 0;
    qint64 m_flashTimeSeparators = 0;
    // May be 0 together with m_showAMPM, in which case the field names no hour cycle.
    qint64 m_use24h = 0;
    qint64 m_showAMPM = 0;
    qint64 m_hideTimeSeparators = 0;
    qint64 m_showMilitaryTimeZone = 0;
    qint64 m_showDayOfTheWeek = 0;
    qint64 m_showDate = 0;
    qint64 m_showDateAsIcon = 0;
    // Keeps the value as given, even one outside 0 to 2 that has no style bit.
    qint64 m_showDateAsIconType = 0;
    qint64 m_showWeek = 0;
    qint64 m_showWeekAsIcon = 0;
    qint64 m_showCityName = 0;
    qint64 m_customFormatDate = 0;
    qint64 m_showMoonPhase = 0;
    // The enable flags start false and stay so until enableAllByDefault or a rule opens them.
    bool m_displayTimeWithSecondsisEnable = false;
    bool m_flashTimeSeparatorsisEnable = false;
    bool m_use24hisEnable = false;
    bool m_showAMPMisEnable = false;
    bool m_hideTimeSeparatorsisEnable = false;
    bool m_showMilitaryTimeZoneisEnable = false;
    bool m_showDayOfTheWeekisEnable = false;
    bool m_showDateisEnable = false;
    bool m_showDateAsIconisEnable = false;
    bool m_showDateAsIconTypeisEnable = false;
    bool m_showWeekisEnable = false;
    bool m_showWeekAsIconisEnable = false;
    bool m_showCityNameisEnable = false;
    bool m_showMoonPhaseisEnable = false;
    bool m_customFormatDateFieldisHidden = false;
    // Null and empty differ: null stands for no stored format, while an empty string is a format
    // without seconds.
    QString m_customFormatDateString;
    // Holds the array as stored. The default format is supplied on reading by
    // meetingPlannerFormatInUse and is never placed here by it.
    QVariantList m_tokenArraysMeetingPlanner;
    QVariantList m_tokenArraysTimestamp;
};
