#pragma once

#include "app/interfacekit/fonts/QXDynamicFontCommon.h"

#include <QObject>
#include <memory>

class QXDynamicSystemFont;

// The text-size and bold choices of the interface and of the menu bar, the font of any text
// style for either, and the redraw notices when a choice changes. It follows the notices of the
// accessibility settings model and never writes settings itself.
class QXFontManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBold READ isBold WRITE setIsBold)
    Q_PROPERTY(bool isSystemSizeUsed READ isSystemSizeUsed WRITE setIsSystemSizeUsed)
    Q_PROPERTY(bool isMenubarBold READ isMenubarBold WRITE setIsMenubarBold)
    Q_PROPERTY(qint32 currentFamilyType READ currentFamilyType WRITE setCurrentFamilyType)
    Q_PROPERTY(QString macOSPreferredContentSizeCategory READ macOSPreferredContentSizeCategory WRITE
            setMacOSPreferredContentSizeCategory)
    Q_PROPERTY(QString macOSMenubarPreferredContentSizeCategory READ macOSMenubarPreferredContentSizeCategory
            WRITE setMacOSMenubarPreferredContentSizeCategory)
public:
    static constexpr const char* contentSizeCategoryDidChangeNotice
        = "NSContentSizeCategoryDidChangeNotification";

    // Created on first call (once, from any thread) and kept until the process ends.
    static QXFontManager& sharedInstance();
    ~QXFontManager() override;

    QFont qxPreferredFontForTextStyle(QXFontTextStyle style) const;
    QFont qxPreferredMonoTypeFontForTextStyle(QXFontTextStyle style) const;
    QFont qxPreferredMenubarFontForTextStyle(QXFontTextStyle style) const;
    QFont qxPreferredMonoTypeMenubarFontForTextStyle(QXFontTextStyle style) const;
    // No font for a family other than 0 and 1 (the text then draws in the default font).
    std::optional<QFont> preferredFontFormacOSTextStyleDynamicFontSizeIsBoldIsMonoTypeIsSystemSizeUsed(
        QXFontTextStyle style, const QString& category, bool isBold, bool isMonoType,
        bool isSystemSizeUsed) const;
    float capHeightCoeff() const { return 1.0f; }
    QXFontTextStyle estimatedStyleForFont(const QFont& font) const;

    void notifyNeedUIRefresh();
    void notifyNeedMenubarUIRefresh();

    bool isBold() const { return m_isBold; }
    void setIsBold(bool value) { m_isBold = value; }
    bool isSystemSizeUsed() const { return m_isSystemSizeUsed; }
    void setIsSystemSizeUsed(bool value) { m_isSystemSizeUsed = value; }
    bool isMenubarBold() const { return m_isMenubarBold; }
    void setIsMenubarBold(bool value) { m_isMenubarBold = value; }
    qint32 currentFamilyType() const { return m_currentFamilyType; }
    void setCurrentFamilyType(qint32 value) { m_currentFamilyType = value; }
    QString macOSPreferredContentSizeCategory() const { return m_category; }
    void setMacOSPreferredContentSizeCategory(const QString& value) { m_category = value; }
    QString macOSMenubarPreferredContentSizeCategory() const { return m_menubarCategory; }
    void setMacOSMenubarPreferredContentSizeCategory(const QString& value) { m_menubarCategory = value; }

    // Reads the stored choices again (start-up, and tests that change the store beneath it).
    void loadPreferedSizeAtLaunch();

private:
    QXFontManager();
    QFont fontOrDefault(
        QXFontTextStyle style, const QString& category, bool bold, bool mono, bool systemSize) const;

    std::unique_ptr<QXDynamicSystemFont> m_systemFont;
    bool m_isBold = false;
    bool m_isSystemSizeUsed = false;
    bool m_isMenubarBold = false;
    qint32 m_currentFamilyType = 0;
    QString m_category;
    QString m_menubarCategory;
};
