#include "app/core/settings/RBPrefAccessibilityModel.h"

#include "platform/core/NotificationCenter.h"

namespace {
QString key(const char* name)
{
    return QString::fromLatin1(name);
}
} // namespace

void RBPrefAccessibilityModel::loadPreferences()
{
    whileLoading([this] {
        setMenuBarFontFamily(integerForKey(key(menuBarFontFamilyKey)));
        setMenuBarFontBold(integerForKey(key(menuBarFontBoldKey)));
        setMenuBarFontDynamicType(stringForKey(key(menuBarFontDynamicTypeKey)));
        setMenuBarUseSystemSize(integerForKey(key(menuBarUseSystemSizeKey)));
        setColorBlindMode(integerForKey(key(colorBlindModeKey)));
        setGeneralInterfaceFontBold(integerForKey(key(generalInterfaceFontBoldKey)));
        setGeneralInterfaceFontFamily(integerForKey(key(generalInterfaceFontFamilyKey)));
        setGeneralInterfaceFontDynamicType(stringForKey(key(generalInterfaceFontDynamicTypeKey)));
        setHapticFeedback(integerForKey(key(hapticFeedbackKey)));
        setDifferentiateWithoutColor(integerForKey(key(differentiateWithoutColorKey)));
        setGeneralUseSystemSize(integerForKey(key(generalUseSystemSizeKey)));
    });
}

void RBPrefAccessibilityModel::postUnlessFirstLoad(const char* name, const QVariantMap& userInfo)
{
    if (!isSilentLoad())
        platform::NotificationCenter::defaultCenter().post(key(name), nullptr, userInfo);
}

void RBPrefAccessibilityModel::setGeneralUseSystemSize(qint64 value)
{
    m_generalUseSystemSize = value;
    emit generalUseSystemSizeChanged();
    if (value != 0)
        setGeneralInterfaceFontDynamicType(QString());
    // Posted on every set, the first load included: the font manager starts from it.
    platform::NotificationCenter::defaultCenter().post(
        key(systemSizeFontUsedDidChangeNotice), nullptr, { { key(noticeValueKey), value } });
    updateIntegerForkey(value, key(generalUseSystemSizeKey));
}

void RBPrefAccessibilityModel::setGeneralInterfaceFontDynamicType(const QString& value)
{
    m_generalInterfaceFontDynamicType = value.isNull() ? key(defaultContentSizeCategory) : value;
    emit generalInterfaceFontDynamicTypeChanged();
    updateStringForkey(m_generalInterfaceFontDynamicType, key(generalInterfaceFontDynamicTypeKey));
    postUnlessFirstLoad(contentSizeCategoryDidChangeNotice,
        { { key(contentSizeCategoryNewValueKey), m_generalInterfaceFontDynamicType } });
}

void RBPrefAccessibilityModel::setGeneralInterfaceFontBold(qint64 value)
{
    m_generalInterfaceFontBold = value;
    emit generalInterfaceFontBoldChanged();
    updateIntegerForkey(value, key(generalInterfaceFontBoldKey));
    postUnlessFirstLoad(boldTextStatusDidChangeNotice, { { key(noticeValueKey), value } });
}

void RBPrefAccessibilityModel::setGeneralInterfaceFontFamily(qint64 value)
{
    m_generalInterfaceFontFamily = value;
    emit generalInterfaceFontFamilyChanged();
    updateIntegerForkey(value, key(generalInterfaceFontFamilyKey));
    postUnlessFirstLoad(displayedFontDidChangeNotice, { { key(noticeValueKey), value } });
}

void RBPrefAccessibilityModel::setMenuBarUseSystemSize(qint64 value)
{
    m_menuBarUseSystemSize = value;
    emit menuBarUseSystemSizeChanged();
    if (value != 0)
        setMenuBarFontDynamicType(QString());
    updateIntegerForkey(value, key(menuBarUseSystemSizeKey));
}

void RBPrefAccessibilityModel::setMenuBarFontDynamicType(const QString& value)
{
    m_menuBarFontDynamicType = value.isNull() ? key(defaultContentSizeCategory) : value;
    emit menuBarFontDynamicTypeChanged();
    updateStringForkey(m_menuBarFontDynamicType, key(menuBarFontDynamicTypeKey));
    postUnlessFirstLoad(menubarContentSizeCategoryDidChangeNotice,
        { { key(contentSizeCategoryNewValueKey), m_menuBarFontDynamicType } });
}

void RBPrefAccessibilityModel::setMenuBarFontBold(qint64 value)
{
    m_menuBarFontBold = value;
    emit menuBarFontBoldChanged();
    updateIntegerForkey(value, key(menuBarFontBoldKey));
    postUnlessFirstLoad(menuBarBoldTextStatusDidChangeNotice, { { key(noticeValueKey), value } });
}

void RBPrefAccessibilityModel::setMenuBarFontFamily(qint64 value)
{
    m_menuBarFontFamily = value;
    emit menuBarFontFamilyChanged();
    updateIntegerForkey(value, key(menuBarFontFamilyKey));
}

void RBPrefAccessibilityModel::setColorBlindMode(qint64 value)
{
    m_colorBlindMode = value;
    emit colorBlindModeChanged();
    updateIntegerForkey(value, key(colorBlindModeKey));
    postUnlessFirstLoad(needRefreshDueToColorNotice);
}

void RBPrefAccessibilityModel::setDifferentiateWithoutColor(qint64 value)
{
    m_differentiateWithoutColor = value;
    emit differentiateWithoutColorChanged();
    updateIntegerForkey(value, key(differentiateWithoutColorKey));
}

void RBPrefAccessibilityModel::setHapticFeedback(qint64 value)
{
    m_hapticFeedback = value;
    emit hapticFeedbackChanged();
    updateIntegerForkey(value, key(hapticFeedbackKey));
}
