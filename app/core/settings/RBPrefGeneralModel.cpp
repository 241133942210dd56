#include "app/core/settings/RBPrefGeneralModel.h"

#include "app/core/shell/QXOpenAtLoginMac.h"
#include "app/core/texts/QXMessagesObject.h"

namespace {
QString key(const char* name)
{
    return QString::fromLatin1(name);
}
} // namespace

QStringList RBPrefGeneralModel::worldClocksMaxDisplay()
{
    return { QXMessagesObject::QXLocalizeString(QStringLiteral("No Limit")), QStringLiteral("4"),
        QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12") };
}

void RBPrefGeneralModel::loadPreferences()
{
    whileLoading([this] {
        setIsVisibleInAllSpace(integerForKey(key(isVisibleInAllSpaceKey)) != 0);
        setIsVisibleAtLaunch(integerForKey(key(isVisibleAtLaunchKey)) != 0);
        setDetachWindowMode(integerForKey(key(detachWindowModeKey)));
        setWorldClocksMaxDisplayMode(integerForKey(key(worldClocksMaxDisplayModeKey)));
        setWorldClocksMaxDisplayMode2(integerForKey(key(worldClocksMaxDisplayMode2Key)));
        setIsLittleIconAlreadyTapped(integerForKey(key(isLittleIconAlreadyTappedKey)) != 0);
        setIsAlwaysOn(integerForKey(key(isAlwaysOnKey)) != 0);
        setIsOpenAtLogin(QXOpenAtLoginMac::appIsPresentInLoginItems());
    });
}

void RBPrefGeneralModel::setIsVisibleInAllSpace(bool value)
{
    m_isVisibleInAllSpace = value;
    emit isVisibleInAllSpaceChanged();
    updateIntegerForkey(value ? 1 : 0, key(isVisibleInAllSpaceKey));
}

void RBPrefGeneralModel::setIsVisibleAtLaunch(bool value)
{
    m_isVisibleAtLaunch = value;
    emit isVisibleAtLaunchChanged();
    updateIntegerForkey(value ? 1 : 0, key(isVisibleAtLaunchKey));
}

void RBPrefGeneralModel::setDetachWindowMode(qint64 value)
{
    m_detachWindowMode = value;
    emit detachWindowModeChanged();
    updateIntegerForkey(value, key(detachWindowModeKey));
}

void RBPrefGeneralModel::setWorldClocksMaxDisplayMode(qint64 value)
{
    m_worldClocksMaxDisplayMode = value;
    emit worldClocksMaxDisplayModeChanged();
    updateIntegerForkey(value, key(worldClocksMaxDisplayModeKey));
}

void RBPrefGeneralModel::setWorldClocksMaxDisplayMode2(qint64 value)
{
    m_worldClocksMaxDisplayMode2 = value;
    emit worldClocksMaxDisplayMode2Changed();
    updateIntegerForkey(value, key(worldClocksMaxDisplayMode2Key));
}

void RBPrefGeneralModel::setIsLittleIconAlreadyTapped(bool value)
{
    m_isLittleIconAlreadyTapped = value;
    emit isLittleIconAlreadyTappedChanged();
    updateIntegerForkey(value ? 1 : 0, key(isLittleIconAlreadyTappedKey));
}

void RBPrefGeneralModel::setIsAlwaysOn(bool value)
{
    m_isAlwaysOn = value;
    emit isAlwaysOnChanged();
    updateIntegerForkey(value ? 1 : 0, key(isAlwaysOnKey));
}

void RBPrefGeneralModel::setIsOpenAtLogin(bool value)
{
    m_isOpenAtLogin = value;
    emit isOpenAtLoginChanged();
    if (!isLoadingPreferences())
        QXOpenAtLoginMac::openAtLogin(value);
}
