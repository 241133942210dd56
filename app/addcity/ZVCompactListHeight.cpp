/*
 * Maps a display mode to a row limit and runs list resizes one at a time, folding requests made
 * during a run into one more run.
 */
#include "app/addcity/ZVCompactListHeight.h"

qint64 ZVCompactListHeight::maxVisibleViewsForMode(qint64 mode, qint64 current)
{
    static constexpr qint64 rows[] = { 1000, 4, 6, 8, 10, 12, 1 };
    // A negative mode wraps to a huge number, so one comparison rejects both ends.
    const auto index = static_cast<quint64>(mode);
    if (index >= std::size(rows))
        return current;
    return rows[index];
}

void ZVCompactListHeight::resizeMainThreadView()
{
    if (m_isResizeOnGoing) {
        m_requestResizingWhileOnGoing = true;
        return;
    }
    m_isResizeOnGoing = true;
    if (m_resize)
        m_resize([this] { resizeDidEnd(); });
    else
        resizeDidEnd();
}

void ZVCompactListHeight::resizeDidEnd()
{
    if (m_requestResizingWhileOnGoing) {
        m_requestResizingWhileOnGoing = false;
        // Cleared first, or the call below would only record another request and no resize would
        // run.
        m_isResizeOnGoing = false;
        resizeMainThreadView();
        return;
    }
    m_isResizeOnGoing = false;
}
