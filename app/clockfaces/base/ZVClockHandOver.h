#pragma once

#include "app/clockfaces/base/ZVShownClock.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// Hands the views of one clock its record and time object: the host gives them once when it
// places a view, and this gives them again each time the world-clock model announces that its
// records or time objects changed, so that no view looks its clock up while it ticks. A host makes
// it before its views, so that on an announcement the views' own redraws come after the new clock.
class ZVClockHandOver : public QObject {
    Q_OBJECT
public:
    explicit ZVClockHandOver(QObject* parent = nullptr);
    ~ZVClockHandOver() override;

    QString bundleIdentifier() const { return m_clock.identifier; }
    // Reads the clock of the id from the model; views placed from now on get it (a host that
    // changes the id of placed views places them again).
    void setBundleIdentifier(const QString& identifier);
    const ZVShownClock& clock() const { return m_clock; }

    // `take` receives the clock at each announced change for as long as `view` lives.
    void follow(QObject* view, std::function<void(const ZVShownClock&)> take);
    void unfollow(QObject* view);
    // Places a view: gives it the clock now and follows it with its `clockDidChange`.
    template <typename View> void handTo(View* view)
    {
        view->setClock(m_clock);
        follow(view, [view](const ZVShownClock& clock) { view->clockDidChange(clock); });
    }

private:
    void reread();

    struct Follower {
        QPointer<QObject> view;
        std::function<void(const ZVShownClock&)> take;
    };
    ZVShownClock m_clock;
    std::vector<Follower> m_followers;
};
