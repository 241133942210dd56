/*
 * Each block finds or creates one guard object among the window's children, recognised by its
 * object name, and adds one to its count. The guard filters the window's events and swallows a
 * close request while the count is above zero. It stays on the window after the count returns to
 * zero, so a later block reuses it.
 */
#include "app/addcity/QXWindowCloseBlock.h"

#include <QEvent>

namespace {

// Lives on the window while any block does: swallows close requests and counts the blocks.
class CloseGuard : public QObject {
public:
    explicit CloseGuard(QWidget* window)
        : QObject(window)
    {
        setObjectName(QStringLiteral("zvCloseGuard"));
        window->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (count > 0 && watched == parent() && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The cast rests on the object name alone, so no other kind of child may carry this name.
CloseGuard* guardOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    for (QObject* child : window->children()) {
        if (child->objectName() == QLatin1String("zvCloseGuard"))
            return static_cast<CloseGuard*>(child);
    }
    return nullptr;
}

} // namespace

QXWindowCloseBlock::QXWindowCloseBlock(QWidget* window)
{
    if (!window)
        return;
    CloseGuard* guard = guardOf(window);
    if (!guard)
        guard = new CloseGuard(window);
    ++guard->count;
    m_guard = guard;
}

QXWindowCloseBlock::~QXWindowCloseBlock()
{
    // The guard is the window's child and dies with it; the pointer is then null and there is no
    // count left to give back.
    if (auto* guard = static_cast<CloseGuard*>(m_guard.data()))
        --guard->count;
}

int QXWindowCloseBlock::blockCount(const QWidget* window)
{
    const CloseGuard* guard = guardOf(window);
    return guard ? guard->count : 0;
}

bool QXWindowCloseBlock::isClosable(const QWidget* window)
{
    return blockCount(window) == 0;
}
