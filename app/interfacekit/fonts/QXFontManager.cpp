/*
 * Holds the text-size, bold and family choices of the interface, a separate size and bold for the
 * menu bar, and turns a text style into a font from them. The constructor reads the stored
 * choices, then subscribes to the change notices; a handler updates its member first and posts the
 * refresh notice second, so that a receiver asking for a font at once gets the new one. The font
 * getters differ in the choices they hand to fontOrDefault. The property setters post nothing, so
 * their callers have to call the notify methods themselves.
 */
#include "app/interfacekit/fonts/QXFontManager.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/interfacekit/fonts/QXDynamicSystemFont.h"
#include "app/interfacekit/fonts/QXFont.h"
#include "platform/core/NotificationCenter.h"

using platform::Notification;
using platform::NotificationCenter;
using Model = RBPrefAccessibilityModel;

namespace {
QString name(const char* text)
{
    return QString::fromLatin1(text);
}

// The settings model carries numbers in the user info; a number given as the notice's object
// is read as well.
qint64 numberOf(const Notification& notice)
{
    // An entry in the user info wins over the notice's object, even if both are present.
    const QVariant value = notice.userInfo.value(name(Model::noticeValueKey));
    if (value.isValid())
        return value.toLongLong();
    // An object without a "value" property gives an invalid QVariant, which converts to 0, the
    // same answer as no object at all.
    return notice.object ? notice.object->property("value").toLongLong() : 0;
}

QString categoryOf(const Notification& notice)
{
    // Unlike numberOf, this does not fall back on the notice's object: the new category has to be
    // in the user info under this key.
    return notice.userInfo.value(name(Model::contentSizeCategoryNewValueKey)).toString();
}
} // namespace

QXFontManager& QXFontManager::sharedInstance()
{
    // A pointer rather than a static object, so no destructor runs at exit and code that runs late
    // in the shutdown can still reach the manager.
    static QXFontManager* manager = new QXFontManager(); // lives until the process ends
    return *manager;
}

QXFontManager::QXFontManager()
    : m_systemFont(std::make_unique<QXDynamicSystemFont>())
{
    // The family type is not among the stored choices read here; it stays 0 until a notice or the
    // setter changes it.
    loadPreferedSizeAtLaunch();
    auto& center = NotificationCenter::defaultCenter();
    // Shared by the two category notices below, which have to carry the new category under the
    // same key.
    const auto categoryChanged = [this](const Notification& notice) {
        m_category = categoryOf(notice);
        notifyNeedUIRefresh();
    };
    center.addObserver(this, name(contentSizeCategoryDidChangeNotice), categoryChanged);
    center.addObserver(this, name(Model::contentSizeCategoryDidChangeNotice), categoryChanged);
    center.addObserver(this, name(Model::displayedFontDidChangeNotice), [this](const Notification& notice) {
        m_currentFamilyType = static_cast<qint32>(numberOf(notice));
        notifyNeedUIRefresh();
    });
    center.addObserver(this, name(Model::boldTextStatusDidChangeNotice), [this](const Notification& notice) {
        m_isBold = numberOf(notice) != 0;
        notifyNeedUIRefresh();
    });
    center.addObserver(
        this, name(Model::systemSizeFontUsedDidChangeNotice), [this](const Notification& notice) {
            m_isSystemSizeUsed = numberOf(notice) != 0;
            notifyNeedUIRefresh();
        });
    // The two menu-bar choices post their own refresh notice, so observers of the interface's
    // notice are not woken by them.
    center.addObserver(
        this, name(Model::menubarContentSizeCategoryDidChangeNotice), [this](const Notification& notice) {
            m_menubarCategory = categoryOf(notice);
            notifyNeedMenubarUIRefresh();
        });
    center.addObserver(
        this, name(Model::menuBarBoldTextStatusDidChangeNotice), [this](const Notification& notice) {
            m_isMenubarBold = numberOf(notice) != 0;
            notifyNeedMenubarUIRefresh();
        });
}

QXFontManager::~QXFontManager() = default;

// Only fills the members and posts nothing; a caller that reloads after start-up has to send the
// refresh notices itself.
void QXFontManager::loadPreferedSizeAtLaunch()
{
    const auto& store = QXPreferencesDB::sharedInstance();
    const auto category = [&store](const char* key) {
        // A null string counts as not stored and gives the default category; an empty but non-null
        // string is kept as it is.
        const QString value = store.stringForKey(name(key));
        return value.isNull() ? name(Model::defaultContentSizeCategory) : value;
    };
    m_isBold = store.integerForKey(name(Model::generalInterfaceFontBoldKey)) != 0;
    m_category = category(Model::generalInterfaceFontDynamicTypeKey);
    m_isSystemSizeUsed = store.integerForKey(name(Model::generalUseSystemSizeKey)) != 0;
    m_isMenubarBold = store.integerForKey(name(Model::menuBarFontBoldKey)) != 0;
    m_menubarCategory = category(Model::menuBarFontDynamicTypeKey);
}

std::optional<QFont>
QXFontManager::preferredFontFormacOSTextStyleDynamicFontSizeIsBoldIsMonoTypeIsSystemSizeUsed(
    QXFontTextStyle style, const QString& category, bool isBold, bool isMonoType, bool isSystemSizeUsed) const
{
    // Types 0 and 1 share one font source; type 2, for instance, gives no font here and a
    // default-constructed QFont from fontOrDefault.
    if (m_currentFamilyType != 0 && m_currentFamilyType != 1)
        return std::nullopt;
    return m_systemFont->preferredFontForStyleAndDynamicFontSize(
        style, category, isBold, isMonoType, isSystemSizeUsed);
}

QFont QXFontManager::fontOrDefault(
    QXFontTextStyle style, const QString& category, bool bold, bool mono, bool systemSize) const
{
    return preferredFontFormacOSTextStyleDynamicFontSizeIsBoldIsMonoTypeIsSystemSizeUsed(
        style, category, bold, mono, systemSize)
        .value_or(QFont());
}

QFont QXFontManager::qxPreferredFontForTextStyle(QXFontTextStyle style) const
{
    return fontOrDefault(style, m_category, m_isBold, false, m_isSystemSizeUsed);
}

QFont QXFontManager::qxPreferredMonoTypeFontForTextStyle(QXFontTextStyle style) const
{
    return fontOrDefault(style, m_category, m_isBold, true, m_isSystemSizeUsed);
}

QFont QXFontManager::qxPreferredMenubarFontForTextStyle(QXFontTextStyle style) const
{
    return fontOrDefault(style, m_menubarCategory, m_isMenubarBold, false, false);
}

QFont QXFontManager::qxPreferredMonoTypeMenubarFontForTextStyle(QXFontTextStyle style) const
{
    return fontOrDefault(style, m_menubarCategory, m_isMenubarBold, true, m_isSystemSizeUsed);
}

QXFontTextStyle QXFontManager::estimatedStyleForFont(const QFont& font) const
{
    // Goes by size alone: two fonts of equal size get the same style whatever their weight or
    // family.
    return QXDynamicFontCommon::estimatedFontStyleForSize(QXFont::pointSize(font));
}

void QXFontManager::notifyNeedUIRefresh()
{
    // The changed value is not passed along, so a receiver has to ask the manager for its fonts
    // again.
    NotificationCenter::defaultCenter().post(name(ZVNotices::needRefreshDueToDynamicFont), this);
}

void QXFontManager::notifyNeedMenubarUIRefresh()
{
    NotificationCenter::defaultCenter().post(name(ZVNotices::needMenubarRefreshDueToDynamicFont), this);
}
