/*
 * Holds the accessibility settings and spreads each change to the change signal, the settings
 * store and, for some settings, a notice on the default centre. Loading runs the stored values
 * through the same setters that the interface uses, and postUnlessFirstLoad() keeps most notices
 * back during the first load. The two "use system size" setters also reset the matching size
 * category, which makes their place in the load order matter.
 */
#include "app/core/settings/RBPrefAccessibilityModel.h"

#include "app/core/support/ZVKey.h"
#include "app/core/support/ZVNotices.h"

#include "platform/core/NotificationCenter.h"

using zv::key;

void RBPrefAccessibilityModel::loadPreferences()
{
    whileLoading([this] {
        // For both the menu bar and the interface, the size category is loaded before its "use
        // system size" flag. With a stored flag of 1, the flag's setter then replaces the loaded
        // category with the default; in the reverse order the stored category would win.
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
    // Setting 1 runs in this order: field, change signal, category reset with its own notice,
    // system size notice, stored value. A slot on the change signal therefore still reads the old
    // category, while a listener to the system size notice reads the default one.
    m_generalUseSystemSize = value;
    emit generalUseSystemSizeChanged();
    if (value != 0)
        setGeneralInterfaceFontDynamicType(QString());
    // Posted on every set, the first load included: the font manager starts from it.
    platform::NotificationCenter::defaultCenter().post(
        key(systemSizeFontUsedDidChangeNotice), nullptr, { { key(noticeValueKey), value } });
    // Written after the notice is posted, so listeners should take the number from the user info
    // or the getter rather than from the store.
    updateIntegerForkey(value, key(generalUseSystemSizeKey));
}

void RBPrefAccessibilityModel::setGeneralInterfaceFontDynamicType(const QString& value)
{
    // Only null selects the default; an empty but non-null string is kept as it is. The resolved
    // name, not the argument, is what gets stored and announced.
    m_generalInterfaceFontDynamicType = value.isNull() ? key(defaultContentSizeCategory) : value;
    emit generalInterfaceFontDynamicTypeChanged();
    updateStringForkey(m_generalInterfaceFontDynamicType, key(generalInterfaceFontDynamicTypeKey));
    postUnlessFirstLoad(contentSizeCategoryDidChangeNotice,
        { { key(contentSizeCategoryNewValueKey), m_generalInterfaceFontDynamicType } });
}

void RBPrefAccessibilityModel::setGeneralInterfaceFontBold(qint64 value)
{
    store(m_generalInterfaceFontBold, value, &RBPrefAccessibilityModel::generalInterfaceFontBoldChanged,
        generalInterfaceFontBoldKey);
    // Posted without comparing old and new values, so setting the same value again makes listeners
    // rebuild again.
    postUnlessFirstLoad(boldTextStatusDidChangeNotice, { { key(noticeValueKey), value } });
}

void RBPrefAccessibilityModel::setGeneralInterfaceFontFamily(qint64 value)
{
    store(m_generalInterfaceFontFamily, value, &RBPrefAccessibilityModel::generalInterfaceFontFamilyChanged,
        generalInterfaceFontFamilyKey);
    postUnlessFirstLoad(displayedFontDidChangeNotice, { { key(noticeValueKey), value } });
}

void RBPrefAccessibilityModel::setMenuBarUseSystemSize(qint64 value)
{
    // There is no notice for the flag itself. A nonzero value reaches notice listeners through the
    // category reset; going back to 0 shows only in the change signal.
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
    store(m_menuBarFontBold, value, &RBPrefAccessibilityModel::menuBarFontBoldChanged, menuBarFontBoldKey);
    postUnlessFirstLoad(menuBarBoldTextStatusDidChangeNotice, { { key(noticeValueKey), value } });
}

void RBPrefAccessibilityModel::setMenuBarFontFamily(qint64 value)
{
    // Unlike the interface font family, this posts no notice: whoever draws the menu bar must
    // follow the change signal.
    store(m_menuBarFontFamily, value, &RBPrefAccessibilityModel::menuBarFontFamilyChanged,
        menuBarFontFamilyKey);
}

void RBPrefAccessibilityModel::setColorBlindMode(qint64 value)
{
    store(m_colorBlindMode, value, &RBPrefAccessibilityModel::colorBlindModeChanged, colorBlindModeKey);
    // Carries no user info, so listeners have to read the new mode from the model.
    postUnlessFirstLoad(ZVNotices::needRefreshDueToColor);
}

void RBPrefAccessibilityModel::setDifferentiateWithoutColor(qint64 value)
{
    store(m_differentiateWithoutColor, value, &RBPrefAccessibilityModel::differentiateWithoutColorChanged,
        differentiateWithoutColorKey);
}

void RBPrefAccessibilityModel::setHapticFeedback(qint64 value)
{
    store(m_hapticFeedback, value, &RBPrefAccessibilityModel::hapticFeedbackChanged, hapticFeedbackKey);
}
