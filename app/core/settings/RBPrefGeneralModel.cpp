/*
 * Loads the general settings through their setters and stores each change under its key. The start
 * at login is the exception: its state is read from the system's login items and changed there,
 * with no stored setting behind it. A load therefore has to be told apart from a user's change,
 * which setIsOpenAtLogin() does by asking isLoadingPreferences().
 */
#include "app/core/settings/RBPrefGeneralModel.h"

#include "app/core/seams/QXOpenAtLoginMac.h"
#include "app/core/support/ZVKey.h"
#include "app/core/texts/QXMessagesObject.h"

using zv::key;

// Index 0 means no limit, and from 1 on the number is twice the index plus 2: index 3 shows 8.
// Reordering the entries would change the meaning of stored values.
QStringList RBPrefGeneralModel::worldClocksMaxDisplay()
{
    return { QXMessagesObject::QXLocalizeString(QStringLiteral("No Limit")), QStringLiteral("4"),
        QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12") };
}

void RBPrefGeneralModel::loadPreferences()
{
    whileLoading([this] {
        // Flags are stored as integers, and any non-zero value counts as on.
        setIsVisibleInAllSpace(integerForKey(key(isVisibleInAllSpaceKey)) != 0);
        setIsVisibleAtLaunch(integerForKey(key(isVisibleAtLaunchKey)) != 0);
        setDetachWindowMode(integerForKey(key(detachWindowModeKey)));
        setWorldClocksMaxDisplayMode(integerForKey(key(worldClocksMaxDisplayModeKey)));
        setWorldClocksMaxDisplayMode2(integerForKey(key(worldClocksMaxDisplayMode2Key)));
        setIsLittleIconAlreadyTapped(integerForKey(key(isLittleIconAlreadyTappedKey)) != 0);
        setIsAlwaysOn(integerForKey(key(isAlwaysOnKey)) != 0);
        // Asks the system, so a login item removed outside the program shows as off after the next
        // load.
        setIsOpenAtLogin(QXOpenAtLoginMac::appIsPresentInLoginItems());
    });
}

void RBPrefGeneralModel::setIsVisibleInAllSpace(bool value)
{
    store(m_isVisibleInAllSpace, value, &RBPrefGeneralModel::isVisibleInAllSpaceChanged,
        isVisibleInAllSpaceKey);
}

void RBPrefGeneralModel::setIsVisibleAtLaunch(bool value)
{
    store(m_isVisibleAtLaunch, value, &RBPrefGeneralModel::isVisibleAtLaunchChanged, isVisibleAtLaunchKey);
}

void RBPrefGeneralModel::setDetachWindowMode(qint64 value)
{
    store(m_detachWindowMode, value, &RBPrefGeneralModel::detachWindowModeChanged, detachWindowModeKey);
}

void RBPrefGeneralModel::setWorldClocksMaxDisplayMode(qint64 value)
{
    store(m_worldClocksMaxDisplayMode, value, &RBPrefGeneralModel::worldClocksMaxDisplayModeChanged,
        worldClocksMaxDisplayModeKey);
}

void RBPrefGeneralModel::setWorldClocksMaxDisplayMode2(qint64 value)
{
    store(m_worldClocksMaxDisplayMode2, value, &RBPrefGeneralModel::worldClocksMaxDisplayMode2Changed,
        worldClocksMaxDisplayMode2Key);
}

void RBPrefGeneralModel::setIsLittleIconAlreadyTapped(bool value)
{
    store(m_isLittleIconAlreadyTapped, value, &RBPrefGeneralModel::isLittleIconAlreadyTappedChanged,
        isLittleIconAlreadyTappedKey);
}

void RBPrefGeneralModel::setIsAlwaysOn(bool value)
{
    store(m_isAlwaysOn, value, &RBPrefGeneralModel::isAlwaysOnChanged, isAlwaysOnKey);
}

void RBPrefGeneralModel::setIsOpenAtLogin(bool value)
{
    m_isOpenAtLogin = value;
    emit isOpenAtLoginChanged();
    // During loading the value has just come from the login items, so writing it back would be
    // needless and could alter them.
    if (!isLoadingPreferences())
        QXOpenAtLoginMac::openAtLogin(value);
}
