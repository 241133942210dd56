#pragma once

#include "platform/ui/touchstrip/Scrubber.h"

#include <QPointer>

class ZVWorldClocksModel;

// The delete-city bar's picker: one red item per world clock, in the reverse of the stored order,
// labelled with the clock's name; a tap asks the list to remove that clock. The count comes from
// the records and each item's clock from the order; while the two disagree, an item that the order
// does not cover is drawn empty and its tap removes nothing.
class QXDeleteCityScrubber : public platform::Scrubber, public platform::ScrubberDelegate {
    Q_OBJECT
public:
    static constexpr const char* itemIdentifier = "com.qx.zonavia.deletecitytouchbar.city.scrubber";

    explicit QXDeleteCityScrubber(
        const QRectF& frame, ZVWorldClocksModel* clocks = nullptr, QWidget* parent = nullptr);
    ~QXDeleteCityScrubber() override;

    QObject* touchbarDelegate() const { return m_touchbarDelegate; }
    void setTouchbarDelegate(QObject* delegate) { m_touchbarDelegate = delegate; }
    QString bundleIdentifier() const { return m_bundleIdentifier; }
    void setBundleIdentifier(const QString& identifier) { m_bundleIdentifier = identifier; }

    // The position in the stored order of an item; -1 when the order has no such position.
    qint64 indexInWorldClockOrder(qint64 index) const;
    // The clock id of an item; empty when there is none.
    QString bundleIdentifierForIndex(qint64 index) const;

    void worldClocksToBeReloaded();
    void removeUnitViewNotification();

    qint64 numberOfItemsForScrubber(platform::Scrubber& scrubber) override;
    platform::ScrubberTextItem scrubberViewForItemAtIndex(
        platform::Scrubber& scrubber, qint64 index) override;
    void scrubberDidSelectItemAtIndex(platform::Scrubber& scrubber, qint64 index) override;

private:
    ZVWorldClocksModel& clocks() const;

    ZVWorldClocksModel* m_clocks;
    QPointer<QObject> m_touchbarDelegate;
    QString m_bundleIdentifier;
};
