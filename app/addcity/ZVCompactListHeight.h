#pragma once

#include <QtGlobal>
#include <functional>

// The height rules of the clock list in the compact window that the add-city panel relies on:
// how many rows each "zvMaxWorldClocksDisplay" mode shows, and one resize animation at a time,
// requests made while one runs collapsing into a single run after it.
class ZVCompactListHeight {
public:
    // Rows shown at most for a mode; a mode outside the table (compared without sign) keeps
    // `current`.
    static qint64 maxVisibleViewsForMode(qint64 mode, qint64 current);

    // Runs one resize; `done` must be called when its animation has ended.
    using Resize = std::function<void(std::function<void()> done)>;
    explicit ZVCompactListHeight(Resize resize)
        : m_resize(std::move(resize))
    {
    }
    // Starts a resize, or records that one more is wanted after the one running.
    void resizeMainThreadView();
    bool isResizeOnGoing() const { return m_isResizeOnGoing; }
    bool requestResizingWhileOnGoing() const { return m_requestResizingWhileOnGoing; }

private:
    void resizeDidEnd();

    Resize m_resize;
    bool m_isResizeOnGoing = false;
    bool m_requestResizingWhileOnGoing = false;
};
