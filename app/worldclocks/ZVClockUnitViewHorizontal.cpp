#include "app/worldclocks/ZVClockUnitViewHorizontal.h"

#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"
#include "app/clockfaces/placer/ZVClockUnitComplicationsManager.h"
#include "app/interfacekit/fonts/QXDynamicFontCommon.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/views/QXInnerContainerForPaddingView.h"
#include "app/worldclocks/ZVWorldClocksUIController.h"

#include <cmath>

using A = platform::LayoutAttribute;

ZVClockUnitViewHorizontal::ZVClockUnitViewHorizontal(QWidget* parent)
    : ZVClockUnitViewBase(20, parent)
{
}

QXViewLight* ZVClockUnitViewHorizontal::cardView() const
{
    return m_card;
}

void ZVClockUnitViewHorizontal::buildContainers()
{
    // Master containers; every size follows the city height h.
    addCardContainers(m_card, m_top, m_middle, m_bottom, m_wideDigital);
    m_icons = addContainer<QXMiniComplicationContainerView>(m_card);
    m_delete = addContainer<QXViewLight>(m_card);
    m_icons->setIsComplicationForHorizontalView(true);

    m_digital = addContainer<QXViewLight>(m_top);
    m_topRight = addContainer<QXViewLight>(m_top);
    m_bottomRight = addContainer<QXViewLight>(m_top);
    addCityContainer(m_bottom);
    m_bottomLeft = addContainer<QXViewLight>(m_bottom);
    addSelectionStrip(m_card, true, StripEdge::Bottom);

    // The card: its width is 7.5 h and its height 9 h when nothing outside constrains it. The
    // list places rows by frame, so the width gives way to the frame it is given (a required
    // width would make a row that is still unplaced reject one of its constraints for good).
    equal(m_card, A::Width, m_city, A::Height, 0, 7.5, true, 999);
    equal(m_top, A::Bottom, m_middle, A::Top);
    equal(m_top, A::Height, m_city, A::Height, 0, 1.15, true, 998);
    equal(m_middle, A::Bottom, m_bottom, A::Top);
    equal(m_middle, A::Height, m_city, A::Height, 0, 6, true, 999);
    equal(m_bottom, A::Bottom, m_card, A::Bottom);
    equal(m_bottom, A::Height, m_city, A::Height, 0, 1.85, true, 998);
    equal(m_delete, A::Top, m_card, A::Top);
    equal(m_delete, A::Trailing, m_card, A::Trailing);
    // Made with 50; the text-size refresh of the build sets 2.2 h before the first layout.
    m_deleteLeading = sized(m_delete, A::Width, 0, true, 750);
    m_deleteWidth = sized(m_delete, A::Width, 50, false, 750);
    m_deleteHeight = sized(m_delete, A::Height, 50, true, 750);
    equal(m_icons, A::Trailing, m_card, A::Trailing, -8);
    equal(m_icons, A::Bottom, m_card, A::Bottom, -4);
    equal(m_icons, A::Width, m_city, A::Height, 0, 0.5);
    equal(m_icons, A::Height, m_icons, A::Width, 0, 8);

    m_digitalToTrailing = equal(m_digital, A::Trailing, m_top, A::Trailing);
    m_ledTrailing = equal(m_topRight, A::Trailing, m_top, A::Trailing, 0, 1, false);
    m_digitalToLeading = equal(m_digital, A::Leading, m_top, A::Leading);
    m_digitalToCenter = equal(m_digital, A::CenterY, m_top, A::CenterY);
    m_digitalToOut = equal(m_digital, A::Bottom, m_top, A::Top, 0, 1, false);
    equal(m_digital, A::Height, m_city, A::Height);
    equal(m_topRight, A::CenterY, m_top, A::CenterY);
    equal(m_topRight, A::Height, m_digital, A::Height);
    sized(m_topRight, A::Width, 9);
    equal(m_topRight, A::Leading, m_digital, A::Trailing, 8);
    equal(m_bottomRight, A::Leading, m_digital, A::Leading);
    equal(m_bottomRight, A::Trailing, m_digital, A::Trailing);
    m_topCompToCenter = equal(m_bottomRight, A::CenterY, m_top, A::CenterY);
    m_topCompToOutTop = equal(m_bottomRight, A::Bottom, m_top, A::Top, 0, 1, false);
    m_topCompToOutBottom = equal(m_bottomRight, A::Top, m_top, A::Bottom, 0, 1, false);
    equal(m_bottomRight, A::Height, m_city, A::Height, 0, 0.7);
    m_topCity = equal(m_city, A::Top, m_bottom, A::Top);
    m_bottomCompToCity = equal(m_city, A::Bottom, m_bottomLeft, A::Top);
    m_bottomCompToContainer = equal(m_bottomLeft, A::Top, m_bottom, A::Bottom, 0, 1, false);
    equal(m_bottomLeft, A::Leading, m_bottom, A::Leading);
    equal(m_bottomLeft, A::Trailing, m_bottom, A::Trailing);
    equal(m_bottomLeft, A::Height, m_city, A::Height, 0, 0.7);
}

QSizeF ZVClockUnitViewHorizontal::intrinsicContentSize() const
{
    // The row width of the default text size, in proportion to the chosen one: the card grows
    // and shrinks with its texts. Read from the settings rather than the built constraints, since
    // the list asks before the build.
    const float scale = QXDynamicFontCommon::fontSizeMultiplierForDynmicTypeSize(
        QXFontManager::sharedInstance().macOSPreferredContentSizeCategory());
    return QSizeF(std::round(ZVWorldClocksUIController::horizontalRowWidth * scale), -1);
}

void ZVClockUnitViewHorizontal::cityHeightDidChange(float h)
{
    m_deleteWidth->setConstant(2.2 * h);
    m_deleteHeight->setConstant(2.2 * h);
}

void ZVClockUnitViewHorizontal::giveContainersToPlacer(ZVClockUnitComplicationsManager& placer)
{
    placer.setCityViewContainer(m_city);
    placer.setDigitalViewContainer(m_digital);
    placer.setAnalogViewContainer(m_analog);
    placer.setWideDigitalViewContainer(m_wideDigital);
    placer.setBottomLeftComplicationContainer(m_bottomLeft);
    placer.setTopRightComplicationContainer(m_topRight);
    placer.setBottomRightComplicationContainer(m_bottomRight);
    placer.setDeleteContainer(m_delete);
}

void ZVClockUnitViewHorizontal::applySlotStatus()
{
    const bool animated = isAnimatedLayout();
    if (animated)
        layoutSubtreeIfNeeded();
    QList<std::pair<Constraint*, bool>> states {
        { m_digitalToTrailing, !isLedComp() },
        { m_ledTrailing, isLedComp() },
        { m_bottomCompToContainer, !isLeftComp() },
        { m_bottomCompToCity, isLeftComp() },
    };
    m_bottomLeft->setAlphaValue(isLeftComp() ? 1 : 0);
    if (isDigital()) {
        // The time text leaves the strip upwards; the bottom-right slot takes its place.
        m_analog->setAlphaValue(0);
        m_wideDigital->setAlphaValue(1);
        states << std::pair { m_digitalToCenter.data(), false } << std::pair { m_digitalToOut.data(), true }
               << std::pair { m_topCompToOutBottom.data(), false }
               << std::pair { m_topCompToOutTop.data(), !isRightComp() }
               << std::pair { m_topCompToCenter.data(), isRightComp() };
        m_bottomRight->setAlphaValue(isRightComp() ? 1 : 0);
    } else {
        // The bottom-right container leaves the strip downwards; its alpha stays as it is.
        m_analog->setAlphaValue(1);
        m_wideDigital->setAlphaValue(0);
        states << std::pair { m_digitalToOut.data(), false } << std::pair { m_digitalToCenter.data(), true }
               << std::pair { m_topCompToOutTop.data(), false }
               << std::pair { m_topCompToCenter.data(), false }
               << std::pair { m_topCompToOutBottom.data(), true };
    }
    switchConstraints(states);
    if (animated)
        layoutSubtreeIfNeeded();
}

void ZVClockUnitViewHorizontal::removeContainers()
{
    for (Constraint* c : { m_digitalToTrailing.data(), m_ledTrailing.data(), m_deleteHeight.data(),
             m_topCity.data(), m_bottomCompToCity.data(), m_bottomCompToContainer.data(),
             m_topCompToCenter.data(), m_topCompToOutTop.data() })
        setOn(c, false);
    for (platform::View* v :
        { static_cast<platform::View*>(m_icons.data()), static_cast<platform::View*>(m_card.data()) })
        if (v)
            QXViewLight::removeView(v);
    if (m_card)
        m_card->deleteLater();
    if (m_icons)
        m_icons->deleteLater();
}

platform::View* ZVClockUnitViewHorizontal::focusRingHost()
{
    return m_card ? static_cast<platform::View*>(m_card) : this;
}
