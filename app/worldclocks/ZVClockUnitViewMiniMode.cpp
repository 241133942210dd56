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
    addCardContainers(m_card, m_top, m_middle, m_bottom, m_wideDigital);
    m_topRight = addContainer<QXViewLight>(m_top);
    m_icons = addContainer<QXMiniComplicationContainerView>(m_top);
    m_icons->setIsComplicationForHorizontalView(false);
    addCityContainer(m_bottom);
    addSelectionStrip(m_card, true, StripEdge::Bottom);

    // The card is 90 points square at every text size. The list places rows by frame in cells of
    // that size, so the side gives way only to a frame that is not placed yet.
    sized(m_card, A::Height, cardSide, true, 999);
    equal(m_card, A::Width, m_card, A::Height, 0, 1, true, 999);
    equal(m_top, A::Height, m_city, A::Height);
    m_topMiddle = equal(m_middle, A::Top, m_card, A::Top, 2);
    // The middle area reaches 4 points into the bottom strip; its 6 h gives way to the card.
    equal(m_middle, A::Bottom, m_bottom, A::Top, 4);
    equal(m_middle, A::Height, m_city, A::Height, 0, 6, true, 999);
    equal(m_bottom, A::Bottom, m_card, A::Bottom, -2);
    equal(m_bottom, A::Height, m_city, A::Height);
    equal(m_topRight, A::CenterY, m_top, A::CenterY);
    sized(m_topRight, A::Height, 21);
    sized(m_topRight, A::Width, 7);
    m_ledTrailing = equal(m_topRight, A::Trailing, m_top, A::Trailing, 0, 1, false);
    equal(m_icons, A::Leading, m_top, A::Leading);
    equal(m_icons, A::CenterY, m_top, A::CenterY);
    sized(m_icons, A::Height, 10.5);
    equal(m_icons, A::Width, m_icons, A::Height, 0, 4);
    m_topCity = equal(m_city, A::Top, m_bottom, A::Top);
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
        complicationsManager()->clockHandOver().handTo(m_selectionComplication.data());
    if (m_icons) {
        // The icon row of a card shows the daylight-saving icon only.
        m_icons->setIsOnlyDaylightDisplayed(true);
        complicationsManager()->clockHandOver().handTo(m_icons.data());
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

platform::View* ZVClockUnitViewMiniMode::focusRingHost()
{
    return m_card ? static_cast<platform::View*>(m_card) : this;
}
