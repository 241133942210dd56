/*
 * Declares the model behind the accessibility settings: store keys, notice names, and one property
 * per setting with getter, setter and change signal. Values enter through the setters, both from
 * loadPreferences() and from the interface, and leave through signals for bound views and through
 * notices for code that does not know the model. On/off settings are kept as 64-bit integers, not
 * as bools. The two size categories depend on their "use system size" flags, so those pairs must
 * be changed with care.
 */
#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"
#include "app/core/support/ZVSettingsKeys.h"

#include <QString>

// Text sizes, bold text and font families of the interface and of the menu bar, colour-blind
// mode, differentiate without colour and haptic feedback. Its setters post the notices on which
// the font manager and the colour-dependent views rebuild (not during the first load).
class RBPrefAccessibilityModel : public RBPrefModelGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 generalUseSystemSize READ generalUseSystemSize WRITE setGeneralUseSystemSize NOTIFY
            generalUseSystemSizeChanged)
    Q_PROPERTY(QString generalInterfaceFontDynamicType READ generalInterfaceFontDynamicType WRITE
            setGeneralInterfaceFontDynamicType NOTIFY generalInterfaceFontDynamicTypeChanged)
    Q_PROPERTY(qint64 generalInterfaceFontBold READ generalInterfaceFontBold WRITE setGeneralInterfaceFontBold
            NOTIFY generalInterfaceFontBoldChanged)
    Q_PROPERTY(qint64 generalInterfaceFontFamily READ generalInterfaceFontFamily WRITE
            setGeneralInterfaceFontFamily NOTIFY generalInterfaceFontFamilyChanged)
    Q_PROPERTY(qint64 menuBarUseSystemSize READ menuBarUseSystemSize WRITE setMenuBarUseSystemSize NOTIFY
            menuBarUseSystemSizeChanged)
    Q_PROPERTY(QString menuBarFontDynamicType READ menuBarFontDynamicType WRITE setMenuBarFontDynamicType
            NOTIFY menuBarFontDynamicTypeChanged)
    Q_PROPERTY(
        qint64 menuBarFontBold READ menuBarFontBold WRITE setMenuBarFontBold NOTIFY menuBarFontBoldChanged)
    Q_PROPERTY(qint64 menuBarFontFamily READ menuBarFontFamily WRITE setMenuBarFontFamily NOTIFY
            menuBarFontFamilyChanged)
    Q_PROPERTY(qint64 colorBlindMode READ colorBlindMode WRITE setColorBlindMode NOTIFY colorBlindModeChanged)
    Q_PROPERTY(qint64 differentiateWithoutColor READ differentiateWithoutColor WRITE
            setDifferentiateWithoutColor NOTIFY differentiateWithoutColorChanged)
    Q_PROPERTY(qint64 hapticFeedback READ hapticFeedback WRITE setHapticFeedback NOTIFY hapticFeedbackChanged)

public:
    // These names tie each property to its entry in the settings store. Loading and saving use the
    // same constant, so a setting cannot be read under one key and written under another.
    static constexpr const char* generalUseSystemSizeKey = ZVSettingsKeys::generalUseSystemSize;
    static constexpr const char* generalInterfaceFontDynamicTypeKey
        = ZVSettingsKeys::generalInterfaceFontDynamicType;
    static constexpr const char* generalInterfaceFontBoldKey = ZVSettingsKeys::generalInterfaceFontBold;
    static constexpr const char* generalInterfaceFontFamilyKey = ZVSettingsKeys::gneralInterfaceFontFamily;
    static constexpr const char* menuBarUseSystemSizeKey = ZVSettingsKeys::menubarUseSystemSize;
    static constexpr const char* menuBarFontDynamicTypeKey = ZVSettingsKeys::menuBarFontDynamicType;
    static constexpr const char* menuBarFontBoldKey = ZVSettingsKeys::menubarFontBold;
    static constexpr const char* menuBarFontFamilyKey = ZVSettingsKeys::menuBarFontFamily;
    static constexpr const char* colorBlindModeKey = ZVSettingsKeys::colorBlindMode;
    static constexpr const char* differentiateWithoutColorKey = ZVSettingsKeys::differentiateWithoutColor;
    static constexpr const char* hapticFeedbackKey = ZVSettingsKeys::hapticFeedback;

    // The notices that carry a setting's number hold it in their user info under this key.
    static constexpr const char* noticeValueKey = "value";
    // Both size categories start with this name and return to it when set to null, which is also
    // what switching on "use system size" does.
    static constexpr const char* defaultContentSizeCategory = "NSCTContentSizeCategoryL";
    // Both size category notices, interface and menu bar, put the resolved category name under
    // this key, so a listener tells them apart by the notice name.
    static constexpr const char* contentSizeCategoryNewValueKey = "NSContentSizeCategoryNewValueKey";
    // The one notice here that is also posted during the first load. Its listeners must cope with
    // being called while the model is still loading.
    static constexpr const char* systemSizeFontUsedDidChangeNotice
        = "QXAccessibilitySystemSizeFontUsedDidChange";
    // Posted for the interface category, also when the category changes only because "use system
    // size" was set to a nonzero value.
    static constexpr const char* contentSizeCategoryDidChangeNotice
        = "NSContentSizeCategoryDidChangeNotificationInternal";
    // Carries the interface's bold setting as a number under noticeValueKey.
    static constexpr const char* boldTextStatusDidChangeNotice
        = "NSAccessibilityBoldTextStatusDidChangeNotification";
    // Concerns the interface font family only; the menu bar family has no notice.
    static constexpr const char* displayedFontDidChangeNotice = "QXDisplayedFontDidChangeNotification";
    static constexpr const char* menubarContentSizeCategoryDidChangeNotice
        = "QXMenubarContentSizeCategoryDidChangeNotification";
    // The menu bar counterpart of the bold text notice, with the same user info, so that the two
    // fonts can be rebuilt separately.
    static constexpr const char* menuBarBoldTextStatusDidChangeNotice
        = "NSMenuBarAccessibilityBoldTextStatusDidChangeNotification";

    using RBPrefModelGeneric::RBPrefModelGeneric;

    // Assigns all eleven settings, so calling it again replaces the values held in memory with the
    // stored ones.
    void loadPreferences() override;

    qint64 generalUseSystemSize() const { return m_generalUseSystemSize; }
    // Any nonzero value also resets the interface size category to the default. Setting 0 leaves
    // the category alone: the one chosen before the flag was switched on does not come back.
    void setGeneralUseSystemSize(qint64 value);
    // A null name becomes the default category.
    QString generalInterfaceFontDynamicType() const { return m_generalInterfaceFontDynamicType; }
    // Does not touch the "use system size" flag. A caller that picks a size must also set the flag
    // to 0, or the next load puts the default category back.
    void setGeneralInterfaceFontDynamicType(const QString& value);
    qint64 generalInterfaceFontBold() const { return m_generalInterfaceFontBold; }
    void setGeneralInterfaceFontBold(qint64 value);
    qint64 generalInterfaceFontFamily() const { return m_generalInterfaceFontFamily; }
    void setGeneralInterfaceFontFamily(qint64 value);
    qint64 menuBarUseSystemSize() const { return m_menuBarUseSystemSize; }
    // Works on the menu bar category as setGeneralUseSystemSize() does on the interface one, but
    // posts no system size notice.
    void setMenuBarUseSystemSize(qint64 value);
    QString menuBarFontDynamicType() const { return m_menuBarFontDynamicType; }
    // Follows the same null rule as the interface category, and likewise leaves its flag as it is.
    void setMenuBarFontDynamicType(const QString& value);
    qint64 menuBarFontBold() const { return m_menuBarFontBold; }
    void setMenuBarFontBold(qint64 value);
    qint64 menuBarFontFamily() const { return m_menuBarFontFamily; }
    void setMenuBarFontFamily(qint64 value);
    qint64 colorBlindMode() const { return m_colorBlindMode; }
    // Besides storing the mode, asks colour-dependent views to refresh, except during the first
    // load.
    void setColorBlindMode(qint64 value);
    qint64 differentiateWithoutColor() const { return m_differentiateWithoutColor; }
    // Announced by the change signal alone; no refresh notice follows, unlike for the colour-blind
    // mode.
    void setDifferentiateWithoutColor(qint64 value);
    // 0 lets haptic pulses play; any other value switches them off.
    qint64 hapticFeedback() const { return m_hapticFeedback; }
    void setHapticFeedback(qint64 value);

signals:
    // Emitted on each set, even to the same value, and before a nonzero value resets the category.
    // A slot that needs both should also follow generalInterfaceFontDynamicTypeChanged().
    void generalUseSystemSizeChanged();
    void generalInterfaceFontDynamicTypeChanged();
    void generalInterfaceFontBoldChanged();
    void generalInterfaceFontFamilyChanged();
    void menuBarUseSystemSizeChanged();
    // Also emitted when a nonzero menuBarUseSystemSize resets the category, so a view showing the
    // size needs only this signal to stay current.
    void menuBarFontDynamicTypeChanged();
    void menuBarFontBoldChanged();
    void menuBarFontFamilyChanged();
    void colorBlindModeChanged();
    void differentiateWithoutColorChanged();
    void hapticFeedbackChanged();

private:
    // Posts on the default centre unless this is the first, silent load.
    void postUnlessFirstLoad(const char* name, const QVariantMap& userInfo = {});

    // The initial values hold only until loadPreferences() runs. The two categories start with the
    // default name rather than null, so their getters give a usable name even before loading.
    qint64 m_generalUseSystemSize = 0;
    QString m_generalInterfaceFontDynamicType = QString::fromLatin1(defaultContentSizeCategory);
    qint64 m_generalInterfaceFontBold = 0;
    qint64 m_generalInterfaceFontFamily = 0;
    qint64 m_menuBarUseSystemSize = 0;
    QString m_menuBarFontDynamicType = QString::fromLatin1(defaultContentSizeCategory);
    qint64 m_menuBarFontBold = 0;
    qint64 m_menuBarFontFamily = 0;
    qint64 m_colorBlindMode = 0;
    qint64 m_differentiateWithoutColor = 0;
    qint64 m_hapticFeedback = 0;
};
