#pragma once

#include "app/worldclocks/ZVClockUnitViewBase.h"

// One row of a vertical world-clock list (and the preview row of the appearance settings): the
// city on the leading side, the analog face in the middle, the time on the trailing side, three
// complication slots, the mini icons, the selection marker and the delete button. The row only
// switches constraints and alphas; its placer fills the containers.
class ZVClockUnitView : public ZVClockUnitViewBase {
    Q_OBJECT
public:
    static constexpr float initialSmallHeight = 14;

    explicit ZVClockUnitView(QWidget* parent = nullptr);

    // The settings preview never shows delete-city mode; set before initCustomControl.
    bool isDisplayedInPreferences() const { return m_isDisplayedInPreferences; }
    void setIsDisplayedInPreferences(bool value) { m_isDisplayedInPreferences = value; }

    QXViewLight* leftContainerView() const { return m_left; }
    QXViewLight* rightContainerView() const { return m_right; }
    QXViewLight* digitalContainerView() const { return m_digital; }
    QXViewLight* bottomComplicationContainerView() const { return m_bottomRight; }
    QXViewLight* leftComplicationContainerView() const { return m_bottomLeft; }
    QXViewLight* topGuideAnalogClock() const { return m_guideAnalog; }

    // A row is three city-name lines high; the list takes its row height from it.
    QSizeF intrinsicContentSize() const override;

protected:
    void buildContainers() override;
    void cityHeightDidChange(float h) override;
    bool placerIsHorizontal() const override { return false; }
    void giveContainersToPlacer(ZVClockUnitComplicationsManager& placer) override;
    void applySlotStatus() override;
    bool deleteModeAllowed() const override { return !m_isDisplayedInPreferences; }
    QList<platform::View*> viewsHiddenInDeleteMode() const override { return { m_topRight, m_right }; }
    void removeContainers() override;

private:
    bool m_isDisplayedInPreferences = false;
    QPointer<QXViewLight> m_left, m_right, m_digital, m_bottomRight, m_bottomLeft;
    // Zero-width or zero-height spacers that place the containers.
    QPointer<QXViewLight> m_guideAnalog, m_leftHalfThirdTop, m_leftThirdTop, m_leftHalfBottom,
        m_rightThirdTop, m_rightHalfTop, m_rightThirdBottom;
    QPointer<Constraint> m_rightToTrailing, m_rightToLeading, m_analogToTrailing, m_analogToLeading,
        m_leftCityMiddle, m_leftCityUpper, m_rightTimeMiddle, m_rightTimeUpper, m_ledWidth, m_ledInset,
        m_leftSmallHeight, m_rightSmallHeight, m_timeHeightAnalog, m_timeHeightDigital;
};
