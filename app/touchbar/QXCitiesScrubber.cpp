/*
 * Lets the user pick one world clock by scrolling and select or deselect it by tapping. Scrolling
 * and reloading both end in updateBundleIdentierForIndex, which stores the clock's id and tells
 * the controller. A tap changes only the model's selection; the selection notice then rebuilds the
 * items and centres the last one used. The place is remembered as an item index, not as a clock
 * id, so after a reorder it names whichever clock has moved there.
 */
#include "app/touchbar/QXCitiesScrubber.h"

#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/touchbar/QXAppTouchbarController.h"
#include "platform/core/NotificationCenter.h"

QXCitiesScrubber::QXCitiesScrubber(
    const QRectF& frame, ZVWorldClocksModel* clocks, QXTimer* timer, QWidget* parent)
    : platform::Scrubber(parent)
    , m_clocks(clocks)
    , m_timer(timer)
{
    setFrame(frame);
    setProportionalLayout(1);
    setMode(Mode::Free);
    setShowsArrowButtons(false);
    setShowsAdditionalContentIndicators(true);
    setItemAlignment(Alignment::Center);
    setSelectionOverlayStyle(SelectionOverlayStyle::None);
    setBackgroundColor(QXColor::touchbarGrayColor());
    setDelegate(this);
    setMaximumWidth(150);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(ZVNotices::worldClockSelectionDidChange),
        [this](const platform::Notification&) { forceUpdateComplication(); });
    // The items name the clocks of the live list: when it changes, the chosen clock becomes the
    // one now in view (or, the list shorter, the one the picker comes to rest on).
    for (const char* name :
        { ZVNotices::worldClocksToBeReloaded, ZVWorldClocksModel::worldClocksDidReOrderNotice })
        center.addObserver(
            this, QString::fromLatin1(name), [this](const platform::Notification&) { reloadData(); });
}

QXCitiesScrubber::~QXCitiesScrubber()
{
    // The delegate is this same object, and its ScrubberDelegate base is destroyed before the
    // Scrubber base, so the link is cut first. The observers capture this and have to go as well.
    setDelegate(nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

ZVWorldClocksModel& QXCitiesScrubber::clocks() const
{
    return m_clocks ? *m_clocks : ZVWorldClocksModel::sharedInstance();
}

QXTimer& QXCitiesScrubber::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

// Reverses the stored order: with clocks A, B, C, item 0 maps to position 2 (C) and item 2 to
// position 0 (A). Item 3 gives position -1 and an empty id, as does item 0 of an empty list.
QString QXCitiesScrubber::bundleIdentifierForIndex(qint64 index) const
{
    const QStringList order = clocks().worldClocksOrder();
    const qint64 position = order.size() - 1 - index;
    return index >= 0 && position >= 0 && position < order.size() ? order.at(position) : QString();
}

void QXCitiesScrubber::updateBundleIdentierForIndex(qint64 index)
{
    const QString identifier = bundleIdentifierForIndex(index);
    // An index without a clock keeps the previous id and leaves the controller untold.
    if (identifier.isEmpty())
        return;
    m_bundleIdentifier = identifier;
    if (m_touchbarDelegate)
        m_touchbarDelegate->cityScrubberDidUpadteBundleIdentifier();
}

void QXCitiesScrubber::reloadData()
{
    platform::Scrubber::reloadData();
    // An index of -1 means no item has been shown or tapped yet; item 0 is then reported without
    // being remembered.
    updateBundleIdentierForIndex(m_lastSelected == -1 ? 0 : m_lastSelected);
}

void QXCitiesScrubber::forceUpdateComplication()
{
    // The items are rebuilt first, so that the scroll below works on the current list.
    reloadData();
    if (m_lastSelected == -1)
        m_lastSelected = 0;
    if (numberOfItems() > 0)
        scrollItemAtIndexToCenter(m_lastSelected);
}

qint64 QXCitiesScrubber::numberOfItemsForScrubber(platform::Scrubber&)
{
    return clocks().worldClocksOrder().size();
}

platform::ScrubberTextItem QXCitiesScrubber::scrubberViewForItemAtIndex(platform::Scrubber&, qint64 index)
{
    platform::ScrubberTextItem item = makeItemWithIdentifier(QString::fromLatin1(itemIdentifier));
    const QString identifier = bundleIdentifierForIndex(index);
    if (identifier.isEmpty())
        return item;
    item.text = ZVCityName::cityNameForData(clocks().recordForBundleIdentifier(identifier));
    if (clocks().isWorldClockForBundleIdentifierSelected(identifier))
        item.textColor = QColor::fromRgbF(50 / 255.0, 120 / 255.0, 1.0, 1.0);
    return item;
}

void QXCitiesScrubber::scrubberDidSelectItemAtIndex(platform::Scrubber&, qint64 index)
{
    // No item stays selected in the strip itself; whether a clock is selected is kept in the model
    // and shown by the text colour.
    setSelectedIndex(-1);
    // A zero offset means no time shift is planned, and the tap is then ignored.
    if (timer().doubleTimeValue() == 0)
        return;
    const QString identifier = bundleIdentifierForIndex(index);
    if (identifier.isEmpty())
        return;
    // Stored before the model changes, because forceUpdateComplication, run on the selection
    // notice, centres the item at this index.
    m_lastSelected = index;
    if (clocks().isWorldClockForBundleIdentifierSelected(identifier))
        clocks().unSelectWorldClockForBundleIdentifier(identifier);
    else
        clocks().selectWorldClockForBundleIdentifier(identifier);
}

void QXCitiesScrubber::scrubberDidChangeVisibleRange(platform::Scrubber&, platform::ScrubberRange range)
{
    // One item fills the view, so the first item of the range is the one the picker shows; the
    // item after it is only the neighbour.
    const qint64 index = range.location;
    if (index < 0 || index >= numberOfItems())
        return;
    m_lastSelected = index;
    updateBundleIdentierForIndex(index);
}
