#pragma once

#include <QPointer>
#include <QWidget>

// Keeps a window from being closed through its close control while it lives. Several panels may
// block the same window at once (the add-city panels of both layouts, during a layout switch):
// the window counts its blocks and becomes closable again only when the last one is gone.
class QXWindowCloseBlock {
public:
    explicit QXWindowCloseBlock(QWidget* window);
    ~QXWindowCloseBlock();
    QXWindowCloseBlock(const QXWindowCloseBlock&) = delete;
    QXWindowCloseBlock& operator=(const QXWindowCloseBlock&) = delete;

    // Whether the window's close control closes it (no block is held on it).
    static bool isClosable(const QWidget* window);
    static int blockCount(const QWidget* window);

private:
    QPointer<QObject> m_guard;
};
