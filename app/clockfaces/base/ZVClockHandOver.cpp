#include "app/clockfaces/base/ZVClockHandOver.h"

#include "app/core/support/ZVNotices.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "platform/core/NotificationCenter.h"

#include <algorithm>

ZVClockHandOver::ZVClockHandOver(QObject* parent)
    : QObject(parent)
{
    // A reload replaces every record and time object; the other notice follows an edit of a
    // record in place (and changes of the locale or the settings, which cost a re-read).
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* notice :
        { ZVNotices::worldClocksToBeReloaded, ZVNotices::forceUpdateWorldClockComplication })
        center.addObserver(
            this, QString::fromLatin1(notice), [this](const platform::Notification&) { reread(); });
}

ZVClockHandOver::~ZVClockHandOver()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZVClockHandOver::setBundleIdentifier(const QString& identifier)
{
    m_clock = ZVShownClock::forIdentifier(identifier);
}

void ZVClockHandOver::follow(QObject* view, std::function<void(const ZVShownClock&)> take)
{
    if (view)
        m_followers.push_back({ view, std::move(take) });
}

void ZVClockHandOver::unfollow(QObject* view)
{
    std::erase_if(m_followers, [view](const Follower& follower) { return follower.view == view; });
}

void ZVClockHandOver::reread()
{
    m_clock = ZVShownClock::forIdentifier(m_clock.identifier);
    std::erase_if(m_followers, [](const Follower& follower) { return follower.view.isNull(); });
    // A follower may place or remove views while it takes the clock: the list is copied first.
    const std::vector<Follower> followers = m_followers;
    for (const Follower& follower : followers)
        if (follower.view)
            follower.take(m_clock);
}
