/*
 * Turns the bar's identifiers into items and remembers them, so that later calls return the same
 * objects. Named items come from the delegate through makeItemForIdentifier; flexible spaces are
 * created here.
 */
#include "platform/ui/touchstrip/TouchBar.h"

#include "platform/ui/touchstrip/TouchBarItem.h"

namespace platform {

TouchBar::TouchBar(QObject* parent)
    : QObject(parent)
{
}

TouchBar::~TouchBar() = default;

TouchBarItem* TouchBar::itemForIdentifier(const QString& identifier) const
{
    // An item deleted elsewhere reads as null here, so makeItemForIdentifier asks the delegate
    // again.
    return m_items.value(identifier).data();
}

TouchBarItem* TouchBar::makeItemForIdentifier(const QString& identifier)
{
    if (TouchBarItem* existing = itemForIdentifier(identifier))
        return existing;
    // A bar without an Escape key replacement arrives here with an empty identifier.
    if (!m_delegate || identifier.isEmpty())
        return nullptr;
    TouchBarItem* item = m_delegate->touchBarMakeItemForIdentifier(*this, identifier);
    if (!item)
        return nullptr;
    if (!item->parent())
        item->setParent(this);
    m_items.insert(identifier, item);
    return item;
}

QList<TouchBarItem*> TouchBar::items()
{
    QList<TouchBarItem*> result;
    int space = 0;
    for (const QString& identifier : std::as_const(m_defaultItemIdentifiers)) {
        // Flexible spaces share one identifier, so they are kept by their order in m_spaces: the
        // second one always gets entry 1, made anew if it was deleted.
        if (identifier == QLatin1String(TouchBarItem::flexibleSpaceIdentifier)) {
            // Each flexible space of the bar is an item of its own.
            if (space >= m_spaces.size())
                m_spaces.append(new TouchBarItem(identifier, this));
            else if (!m_spaces.at(space))
                m_spaces[space] = new TouchBarItem(identifier, this);
            result.append(m_spaces.at(space++).data());
            continue;
        }
        if (TouchBarItem* item = makeItemForIdentifier(identifier))
            result.append(item);
    }
    return result;
}

TouchBarItem* TouchBar::escapeKeyReplacementItem()
{
    return makeItemForIdentifier(m_escapeKeyReplacementItemIdentifier);
}

} // namespace platform
