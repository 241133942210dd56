#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace platform {

class TouchBar;
class TouchBarItem;

// Makes the items of a bar on demand. An item returned without a QObject parent becomes the
// bar's; one with a parent stays with it (a delegate that reuses its items keeps them).
class TouchBarDelegate {
public:
    virtual ~TouchBarDelegate() = default;
    // Null: the bar has no item for that identifier.
    virtual TouchBarItem* touchBarMakeItemForIdentifier(TouchBar& bar, const QString& identifier) = 0;
};

// A touch bar: the identifiers of its items left to right, those a user may place there, the item
// that takes the place of the Escape key, and the delegate that makes the items. Items are made
// the first time the strip shows the bar and kept while the bar lives.
class TouchBar : public QObject {
    Q_OBJECT
public:
    explicit TouchBar(QObject* parent = nullptr);
    ~TouchBar() override;

    TouchBarDelegate* delegate() const { return m_delegate; }
    // Not owned; must outlive the bar or be cleared first.
    void setDelegate(TouchBarDelegate* delegate) { m_delegate = delegate; }

    QStringList defaultItemIdentifiers() const { return m_defaultItemIdentifiers; }
    void setDefaultItemIdentifiers(const QStringList& identifiers) { m_defaultItemIdentifiers = identifiers; }
    QString customizationIdentifier() const { return m_customizationIdentifier; }
    void setCustomizationIdentifier(const QString& identifier) { m_customizationIdentifier = identifier; }
    QStringList customizationAllowedItemIdentifiers() const { return m_customizationAllowedItemIdentifiers; }
    void setCustomizationAllowedItemIdentifiers(const QStringList& identifiers)
    {
        m_customizationAllowedItemIdentifiers = identifiers;
    }
    QString escapeKeyReplacementItemIdentifier() const { return m_escapeKeyReplacementItemIdentifier; }
    void setEscapeKeyReplacementItemIdentifier(const QString& identifier)
    {
        m_escapeKeyReplacementItemIdentifier = identifier;
    }

    // The item already made for the identifier; null when it was not made (yet).
    TouchBarItem* itemForIdentifier(const QString& identifier) const;
    // The item for the identifier, asking the delegate when it was not made yet.
    TouchBarItem* makeItemForIdentifier(const QString& identifier);
    // The items of the default identifiers that exist, left to right (made as needed).
    QList<TouchBarItem*> items();
    // The Escape key's replacement, made as needed; null when the bar has none.
    TouchBarItem* escapeKeyReplacementItem();

signals:
    // An item's view or state changed in a way that needs a new layout of the strip.
    void itemsChanged();

private:
    TouchBarDelegate* m_delegate = nullptr;
    QStringList m_defaultItemIdentifiers;
    QString m_customizationIdentifier;
    QStringList m_customizationAllowedItemIdentifiers;
    QString m_escapeKeyReplacementItemIdentifier;
    QHash<QString, QPointer<TouchBarItem>> m_items;
    QList<QPointer<TouchBarItem>> m_spaces;
};

} // namespace platform
