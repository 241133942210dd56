#pragma once

#include "platform/ui/touchstrip/Scrubber.h"

#include <QPointer>

class QXTimer;
class QXAppTouchbarController;
class ZVWorldClocksModel;

// The meeting-planner bar's one-item picker of the world clocks, in the reverse of the stored
// order. The clock in view is the chosen one, passed to the Touch Bar controller for the planner
// slider; a tap while a time shift is planned adds the clock to the selection or takes it out.
class QXCitiesScrubber : public platform::Scrubber, public platform::ScrubberDelegate {
    Q_OBJECT
public:
    static constexpr const char* itemIdentifier = "com.qx.zonavia.meetingplantouchbar.city.scrubber";

    explicit QXCitiesScrubber(const QRectF& frame, ZVWorldClocksModel* clocks = nullptr,
        QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXCitiesScrubber() override;

    QXAppTouchbarController* touchbarDelegate() const { return m_touchbarDelegate; }
    void setTouchbarDelegate(QXAppTouchbarController* delegate) { m_touchbarDelegate = delegate; }
    QString bundleIdentifier() const { return m_bundleIdentifier; }
    qint64 lastSelected() const { return m_lastSelected; }

    // The clock id of an item (item 0 is the last clock of the stored order); empty when none.
    QString bundleIdentifierForIndex(qint64 index) const;
    void updateBundleIdentierForIndex(qint64 index);
    void reloadData();
    void forceUpdateComplication();

    qint64 numberOfItemsForScrubber(platform::Scrubber& scrubber) override;
    platform::ScrubberTextItem scrubberViewForItemAtIndex(
        platform::Scrubber& scrubber, qint64 index) override;
    void scrubberDidSelectItemAtIndex(platform::Scrubber& scrubber, qint64 index) override;
    void scrubberDidChangeVisibleRange(platform::Scrubber& scrubber, platform::ScrubberRange range) override;

private:
    ZVWorldClocksModel& clocks() const;
    QXTimer& timer() const;

    ZVWorldClocksModel* m_clocks;
    QXTimer* m_timer;
    QPointer<QXAppTouchbarController> m_touchbarDelegate;
    QString m_bundleIdentifier;
    qint64 m_lastSelected = -1;
};
