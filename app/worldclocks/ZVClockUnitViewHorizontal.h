#pragma once

#include "app/worldclocks/ZVClockUnitViewBase.h"

// One world clock as a card of a list that stacks its clocks side by side. The row draws nothing:
// it builds a fixed tree of containers sized from the city-name height h, decides which of them
// show for the slot settings and delete-city mode, and lets its placer fill them.
class ZVClockUnitViewHorizontal : public ZVClockUnitViewBase {
    Q_OBJECT
public:
    explicit ZVClockUnitViewHorizontal(QWidget* parent = nullptr);

    // The containers, for the list and for tests that check where each one sits.
    QXViewLight* cardView() const;
    QXViewLight* topInnerContainerView() const { return m_top; }
    QXViewLight* middleInnerContainerView() const { return m_middle; }
    QXViewLight* bottomInnerContainerView() const { return m_bottom; }
    QXViewLight* wideDigitalContainerView() const { return m_wideDigital; }
    QXViewLight* digitalContainerView() const { return m_digital; }
    QXViewLight* bottomComplicationContainerView() const { return m_bottomRight; }
    QXViewLight* leftComplicationContainerView() const { return m_bottomLeft; }
    // The row's width along the strip, which follows the text size.
    QSizeF intrinsicContentSize() const override;

protected:
    void buildContainers() override;
    void cityHeightDidChange(float h) override;
    void giveContainersToPlacer(ZVClockUnitComplicationsManager& placer) override;
    void applySlotStatus() override;
    QList<platform::View*> viewsHiddenInDeleteMode() const override { return { m_topRight, m_digital }; }
    void removeContainers() override;
    platform::View* focusRingHost() override;

private:
    QPointer<QXInnerContainerForPaddingView> m_card;
    QPointer<QXViewLight> m_top, m_middle, m_bottom, m_wideDigital, m_digital, m_bottomRight, m_bottomLeft;
    QPointer<Constraint> m_digitalToTrailing, m_ledTrailing, m_digitalToLeading, m_digitalToCenter,
        m_digitalToOut, m_topCompToCenter, m_topCompToOutTop, m_topCompToOutBottom, m_topCity,
        m_bottomCompToCity, m_bottomCompToContainer, m_deleteHeight;
};
