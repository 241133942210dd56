#pragma once

#include "app/core/timesource/QXTimer.h"

// A view's word to the application's clock on whether it shows seconds now, passed on only when
// it changes, so that a view may say it on every tick.
class ZVSecondsShown {
public:
    explicit ZVSecondsShown(QObject* viewer, QXTimer::SecondsShown where = QXTimer::SecondsShown::InWindow)
        : m_viewer(viewer)
        , m_where(where)
    {
    }
    ZVSecondsShown(const ZVSecondsShown&) = delete;
    ZVSecondsShown& operator=(const ZVSecondsShown&) = delete;

    void set(bool shows)
    {
        if (shows == m_shows)
            return;
        m_shows = shows;
        QXTimer::sharedTimer().setShowsSeconds(m_viewer, shows, m_where);
    }
    bool shows() const { return m_shows; }

private:
    QObject* m_viewer;
    QXTimer::SecondsShown m_where;
    bool m_shows = false;
};
