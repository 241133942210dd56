#include "app/worldclocks/ZVClockUnitViewMiniMode.h"

#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"
#include "app/clockfaces/placer/ZVClockUnitComplicationsManager.h"

using A = platform::LayoutAttribute;

ZVClockUnitViewMiniMode::ZVClockUnitViewMiniMode(QWidget* parent)
    : ZVClockUnitViewBase(16, parent)
{
}

QXViewLight* ZVClockUnitViewMiniMode::cardView() const
{
    return m_card;
}

double ZVClockUnitViewMiniMode::middleInset() const
{
    return isDigital() ? 0.5 * cityHeight() : 2;
}

void ZVClockUnitViewMiniMode::buildContainers()
{
    // Added in drawing order: a later container draws over an earlier one.
    m_card = addContainer<QXInnerContainerForPaddingView>(this);
    m_top = addContainer<QXViewLight>(m_card);
    m_middle = addContainer<QXViewLight>(m_card);
    m_bottom = addContainer<QXViewLight>(m_card);
    m_analog = addContainer<QXViewLight>(m_middle);
    m_wideDigital = addContainer<QXViewLight>(m_middle);
    m_topRight = addContainer<QXViewLight>(m_top);
    m_icons = addContainer<QXMiniComplicationContainerView>(m_top);
    m_icons->setIsComplicationForHorizontalView(false);
    m_city = addContainer<QXViewLight>(m_bottom);
    addSelectionStrip(m_card, true);

    m_cityHeight = sized(m_city, A::Height, 16);
    // The card is 90 points square at every text size. The list places rows by frame in cells of
    // that size, so the side gives way only to a frame that is not placed yet.
    sized(m_card, A::Height, cardSide, true, 999);
    equal(m_card, A::Width, m_card, A::Height, 0, 1, true, 999);
    equal(m_card, A::Leading, this, A::Leading, 2);
    equal(m_card, A::Trailing, this, A::Trailing, -2);
    equal(m_card, A::Top, this, A::Top);
    equal(m_card, A::Bottom, this, A::Bottom);
    equal(m_top, A::Leading, m_card, A::Leading, 8);
    equal(m_top, A::Trailing, m_card, A::Trailing, -8);
    equal(m_top, A::Top, m_card, A::Top);
    equal(m_top, A::Height, m_city, A::Height);
    equal(m_middle, A::Leading, m_card, A::Leading);
    equal(m_middle, A::Trailing, m_card, A::Trailing);
    m_topMiddle = equal(m_middle, A::Top, m_card, A::Top, 2);
    // The middle area reaches 4 points into the bottom strip; its 6 h gives way to the card.
    equal(m_middle, A::Bottom, m_bottom, A::Top, 4);
    equal(m_middle, A::Height, m_city, A::Height, 0, 6, true, 999);
    equal(m_bottom, A::Leading, m_card, A::Leading, 8);
    equal(m_bottom, A::Trailing, m_card, A::Trailing, -8);
    equal(m_bottom, A::Bottom, m_card, A::Bottom, -2);
    equal(m_bottom, A::Height, m_city, A::Height);
    for (QXViewLight* v : { m_analog.data(), m_wideDigital.data() }) {
        equal(v, A::Top, m_middle, A::Top);
        equal(v, A::Bottom, m_middle, A::Bottom);
        equal(v, A::CenterX, m_middle, A::CenterX);
    }
    equal(m_analog, A::Width, m_analog, A::Height);
    equal(m_wideDigital, A::Width, m_middle, A::Width);
    equal(m_topRight, A::CenterY, m_top, A::CenterY);
    sized(m_topRight, A::Height, 21);
    sized(m_topRight, A::Width, 7);
    m_ledTrailing = equal(m_topRight, A::Trailing, m_top, A::Trailing, 0, 1, false);
    equal(m_icons, A::Leading, m_top, A::Leading);
    equal(m_icons, A::CenterY, m_top, A::CenterY);
    sized(m_icons, A::Height, 10.5);
    equal(m_icons, A::Width, m_icons, A::Height, 0, 4);
    equal(m_city, A::Leading, m_bottom, A::Leading);
    equal(m_city, A::Trailing, m_bottom, A::Trailing);
    m_topCity = equal(m_city, A::Top, m_bottom, A::Top);
    equal(m_selection, A::Bottom, m_card, A::Bottom);
    equal(m_selection, A::Leading, m_card, A::Leading);
    equal(m_selection, A::Trailing, m_card, A::Trailing);
    sized(m_selection, A::Height, 2);
}

void ZVClockUnitViewMiniMode::cityHeightDidChange(float)
{
    m_topMiddle->setConstant(middleInset());
}

void ZVClockUnitViewMiniMode::giveContainersToPlacer(ZVClockUnitComplicationsManager& placer)
{
    placer.setCityViewContainer(m_city);
    placer.setAnalogViewContainer(m_analog);
    placer.setWideDigitalViewContainer(m_wideDigital);
    placer.setTopRightComplicationContainer(m_topRight);
}

void ZVClockUnitViewMiniMode::placerDidAttach()
{
    if (m_selectionComplication)
        m_selectionComplication->setBundleIdentifier(bundleIdentifier());
    if (m_icons) {
        // The icon row of a card shows the daylight-saving icon only.
        m_icons->setIsOnlyDaylightDisplayed(true);
        m_icons->setBundleIdentifier(bundleIdentifier());
    }
}

void ZVClockUnitViewMiniMode::applySlotStatus()
{
    const bool animated = isAnimatedLayout();
    if (animated)
        layoutSubtreeIfNeeded();
    setOn(m_ledTrailing, isLedComp());
    m_analog->setAlphaValue(isDigital() ? 0 : 1);
    m_wideDigital->setAlphaValue(isDigital() ? 1 : 0);
    m_topMiddle->setConstant(middleInset());
    if (animated)
        layoutSubtreeIfNeeded();
}

void ZVClockUnitViewMiniMode::removeContainers()
{
    for (Constraint* c : { m_ledTrailing.data(), m_topCity.data() })
        setOn(c, false);
    if (m_card) {
        QXViewLight::removeView(m_card);
        m_card->deleteLater();
    }
}
