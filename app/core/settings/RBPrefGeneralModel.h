/*
 * Offers the general settings as Qt properties over fields that start at off or 0.
 * loadPreferences() fills them, and from then on a setter updates its field, signals the change
 * and stores it. Only the start at login has no key, since the system keeps that state.
 */
#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"
#include "app/core/support/ZVSettingsKeys.h"

#include <QStringList>

// Window behaviour, the start at login and the number of world clocks shown.
class RBPrefGeneralModel : public RBPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(bool isVisibleInAllSpace READ isVisibleInAllSpace WRITE setIsVisibleInAllSpace NOTIFY
            isVisibleInAllSpaceChanged)
    Q_PROPERTY(bool isVisibleAtLaunch READ isVisibleAtLaunch WRITE setIsVisibleAtLaunch NOTIFY
            isVisibleAtLaunchChanged)
    Q_PROPERTY(qint64 detachWindowMode READ detachWindowMode WRITE setDetachWindowMode NOTIFY
            detachWindowModeChanged)
    Q_PROPERTY(qint64 worldClocksMaxDisplayMode READ worldClocksMaxDisplayMode WRITE
            setWorldClocksMaxDisplayMode NOTIFY worldClocksMaxDisplayModeChanged)
    Q_PROPERTY(qint64 worldClocksMaxDisplayMode2 READ worldClocksMaxDisplayMode2 WRITE
            setWorldClocksMaxDisplayMode2 NOTIFY worldClocksMaxDisplayMode2Changed)
    Q_PROPERTY(bool isLittleIconAlreadyTapped READ isLittleIconAlreadyTapped WRITE
            setIsLittleIconAlreadyTapped NOTIFY isLittleIconAlreadyTappedChanged)
    Q_PROPERTY(bool isAlwaysOn READ isAlwaysOn WRITE setIsAlwaysOn NOTIFY isAlwaysOnChanged)
    Q_PROPERTY(bool isOpenAtLogin READ isOpenAtLogin WRITE setIsOpenAtLogin NOTIFY isOpenAtLoginChanged)

public:
    static constexpr const char* isVisibleInAllSpaceKey = ZVSettingsKeys::windowVisibleInAllSpace;
    static constexpr const char* isVisibleAtLaunchKey = ZVSettingsKeys::windowVisibleAtLaunch;
    // The key is named after the application type, but its value is the window mode described at
    // detachWindowMode().
    static constexpr const char* detachWindowModeKey = ZVSettingsKeys::applicationType;
    static constexpr const char* worldClocksMaxDisplayModeKey = ZVSettingsKeys::maxWorldClocksDisplay;
    // The second limit has a key of its own, so the two limits can differ.
    static constexpr const char* worldClocksMaxDisplayMode2Key
        = ZVSettingsKeys::maxWorldClocksMeetingPlannerDisplay;
    static constexpr const char* isLittleIconAlreadyTappedKey = ZVSettingsKeys::littleIconHasBeenTested;
    static constexpr const char* isAlwaysOnKey = ZVSettingsKeys::isAlwaysOn;

    using RBPrefModelGeneric::RBPrefModelGeneric;

    // Labels of the world-clock limit pop-up; the stored value is the index.
    static QStringList worldClocksMaxDisplay();

    // Needs no step before it, as each property gets its value here; a repeated call replaces them
    // with what is stored at that time.
    void loadPreferences() override;

    bool isVisibleInAllSpace() const { return m_isVisibleInAllSpace; }
    void setIsVisibleInAllSpace(bool value);
    bool isVisibleAtLaunch() const { return m_isVisibleAtLaunch; }
    void setIsVisibleAtLaunch(bool value);
    // 0 attached with a clear background, 1 attached with the window background, 2 detached with
    // status item and Dock icon, 3 detached without status item.
    qint64 detachWindowMode() const { return m_detachWindowMode; }
    // Takes any number without a range check, so callers must keep to the four modes listed above.
    void setDetachWindowMode(qint64 value);
    qint64 worldClocksMaxDisplayMode() const { return m_worldClocksMaxDisplayMode; }
    // Expects an index into worldClocksMaxDisplay(), not a number of clocks: for at most 6 clocks
    // pass 2.
    void setWorldClocksMaxDisplayMode(qint64 value);
    qint64 worldClocksMaxDisplayMode2() const { return m_worldClocksMaxDisplayMode2; }
    // Takes the same kind of index, but changes only the second limit.
    void setWorldClocksMaxDisplayMode2(qint64 value);
    bool isLittleIconAlreadyTapped() const { return m_isLittleIconAlreadyTapped; }
    void setIsLittleIconAlreadyTapped(bool value);
    bool isAlwaysOn() const { return m_isAlwaysOn; }
    void setIsAlwaysOn(bool value);
    // Outside loading, registers or removes the login item; the property keeps the requested
    // value even when that fails (the next load shows the real state).
    bool isOpenAtLogin() const { return m_isOpenAtLogin; }
    // The signal is sent before the login item is touched, so a slot cannot tell from it whether
    // the system accepted the change.
    void setIsOpenAtLogin(bool value);

signals:
    void isVisibleInAllSpaceChanged();
    void isVisibleAtLaunchChanged();
    void detachWindowModeChanged();
    void worldClocksMaxDisplayModeChanged();
    void worldClocksMaxDisplayMode2Changed();
    void isLittleIconAlreadyTappedChanged();
    void isAlwaysOnChanged();
    void isOpenAtLoginChanged();

private:
    bool m_isVisibleInAllSpace = false;
    bool m_isVisibleAtLaunch = false;
    // 0 is also the attached mode with a clear background, so that mode applies until loading.
    qint64 m_detachWindowMode = 0;
    // 0 stands for no limit, so no clocks are held back before the settings are loaded.
    qint64 m_worldClocksMaxDisplayMode = 0;
    qint64 m_worldClocksMaxDisplayMode2 = 0;
    bool m_isLittleIconAlreadyTapped = false;
    bool m_isAlwaysOn = false;
    // Says nothing about the login items until the first load has asked the system.
    bool m_isOpenAtLogin = false;
};
