/*
 * Offers the world clocks as red items and turns a tap into a removal request. The tap only posts
 * worldClocksToBeRemoved with the clock's id; nothing here edits the model. The scrubber observes
 * that same notice, so a removal asked for elsewhere refreshes it too. Each refresh ends in a
 * reload passed through the main queue.
 */
#include "app/touchbar/QXDeleteCityScrubber.h"

#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"

QXDeleteCityScrubber::QXDeleteCityScrubber(const QRectF& frame, ZVWorldClocksModel* clocks, QWidget* parent)
    : platform::Scrubber(parent)
    , m_clocks(clocks)
{
    setFrame(frame);
    setProportionalLayout(3);
    setMode(Mode::Free);
    setShowsArrowButtons(false);
    setShowsAdditionalContentIndicators(true);
    setItemAlignment(Alignment::Center);
    setSelectionOverlayStyle(SelectionOverlayStyle::OutlineOverlay);
    setBackgroundColor(QXColor::touchbarGrayColor());
    setDelegate(this);
    setMinimumWidth(430);

    auto& center = platform::NotificationCenter::defaultCenter();
    // Removal has its own handler because its reload must wait, while the reload and reorder
    // notices below go straight to the main queue.
    center.addObserver(this, QString::fromLatin1(ZVNotices::worldClocksToBeRemoved),
        [this](const platform::Notification&) { removeUnitViewNotification(); });
    for (const char* name :
        { ZVNotices::worldClocksToBeReloaded, ZVWorldClocksModel::worldClocksDidReOrderNotice }) {
        center.addObserver(this, QString::fromLatin1(name),
            [this](const platform::Notification&) { worldClocksToBeReloaded(); });
    }
}

QXDeleteCityScrubber::~QXDeleteCityScrubber()
{
    setDelegate(nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

ZVWorldClocksModel& QXDeleteCityScrubber::clocks() const
{
    return m_clocks ? *m_clocks : ZVWorldClocksModel::sharedInstance();
}

// With four clocks, item 0 gives position 3 and item 3 gives position 0; item 4 would give -1 and
// a negative item would land past the end, so both yield -1.
qint64 QXDeleteCityScrubber::indexInWorldClockOrder(qint64 index) const
{
    const qint64 count = clocks().worldClocksOrder().size();
    const qint64 position = count - 1 - index;
    return index >= 0 && position >= 0 && position < count ? position : -1;
}

QString QXDeleteCityScrubber::bundleIdentifierForIndex(qint64 index) const
{
    const qint64 position = indexInWorldClockOrder(index);
    return position < 0 ? QString() : clocks().worldClocksOrder().at(position);
}

void QXDeleteCityScrubber::worldClocksToBeReloaded()
{
    platform::Dispatch::mainQueue(this, [this] { reloadData(); });
}

// The wait is a fixed half second, not an answer from the list: the reload shows whatever the
// model holds by then.
void QXDeleteCityScrubber::removeUnitViewNotification()
{
    // The list removes the clock on the same notice; the items follow once it has.
    platform::Dispatch::after(0.5, this, [this] { worldClocksToBeReloaded(); });
}

qint64 QXDeleteCityScrubber::numberOfItemsForScrubber(platform::Scrubber&)
{
    // Counts records, whereas the ids come from the order. With three records but two ordered ids,
    // items 0 and 1 map to positions 1 and 0, and item 2 gets no id.
    return clocks().worldClocks().size();
}

platform::ScrubberTextItem QXDeleteCityScrubber::scrubberViewForItemAtIndex(platform::Scrubber&, qint64 index)
{
    platform::ScrubberTextItem item = makeItemWithIdentifier(QString::fromLatin1(itemIdentifier));
    item.backgroundColor = QXColor::ledRedColor();
    item.borderColor = QXColor::touchbarGrayColor();
    item.borderWidth = 1;
    item.cornerRadius = 4;
    // The index is checked against the scrubber's own count as well as the order. The colours and
    // border are set before this, so an item without a clock still appears as a plain red tile.
    const QString identifier = index < numberOfItems() ? bundleIdentifierForIndex(index) : QString();
    if (!identifier.isEmpty()) {
        item.text = ZVCityName::cityNameForData(clocks().recordForBundleIdentifier(identifier));
        item.accessibilityLabel = QStringLiteral("%1, %2").arg(
            QXMessagesObject::QXLocalizeString(QStringLiteral("Delete")), item.text);
    }
    return item;
}

void QXDeleteCityScrubber::scrubberDidSelectItemAtIndex(platform::Scrubber&, qint64 index)
{
    // The id is looked up in the order as it stands at the tap, not as it stood when the item was
    // drawn.
    const QString identifier = bundleIdentifierForIndex(index);
    if (identifier.isEmpty())
        return;
    // The id travels in the notice's data under the key "object" and the sender is null, so
    // receivers must read it from there.
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZVNotices::worldClocksToBeRemoved),
        nullptr, { { QStringLiteral("object"), identifier } });
}
