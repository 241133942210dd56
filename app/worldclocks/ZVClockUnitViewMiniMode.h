#pragma once

#include "app/worldclocks/ZVClockUnitViewBase.h"

// One world clock as a small square card of a mini-mode list: the daylight-saving icon and the
// top-right complication above, the analog face or wide digital clock in the middle, the city
// below. It has no time text, no other slots and no delete area: the placer gets no container
// for them, whatever the settings say.
class ZVClockUnitViewMiniMode : public ZVClockUnitViewBase {
    Q_OBJECT
public:
    static constexpr double cardSide = 90;

    explicit ZVClockUnitViewMiniMode(QWidget* parent = nullptr);

    QXViewLight* cardView() const;
    QXViewLight* topInnerContainerView() const { return m_top; }
    QXViewLight* middleInnerContainerView() const { return m_middle; }
    QXViewLight* bottomInnerContainerView() const { return m_bottom; }
    QXViewLight* wideDigitalContainerView() const { return m_wideDigital; }
    bool acceptsFirstResponder() const override { return false; }

protected:
    void buildContainers() override;
    void cityHeightDidChange(float h) override;
    void giveContainersToPlacer(ZVClockUnitComplicationsManager& placer) override;
    void placerDidAttach() override;
    void applySlotStatus() override;
    bool hasDeleteMode() const override { return false; }
    void removeContainers() override;
    platform::View* focusRingHost() override;

private:
    // Where the middle area starts below the card's top: half a city height above the wide
    // digital clock, 2 points above the analog face.
    double middleInset() const;

    QPointer<QXInnerContainerForPaddingView> m_card;
    QPointer<QXViewLight> m_top, m_middle, m_bottom, m_wideDigital;
    QPointer<Constraint> m_ledTrailing, m_topCity, m_topMiddle;
};
