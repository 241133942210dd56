#pragma once

#include "app/addcity/QXAddCityLargeOverlayView.h"
#include "app/addcity/QXWindowCloseBlock.h"
#include "app/calendar/QXGoToDate.h"
#include "app/shell/window/ZVMainWindowContainer.h"

#include <QPointer>
#include <memory>

class QVariantAnimation;

// Holds the go-to-date panel over a veil that dims the rest of the window. Opens (height 136)
// when the main-menu model asks for the panel, and takes the panel and the veil away once it has
// closed; the first change after the layout was built is not animated. While the panel is in the
// window, the window cannot be closed through its close control.
class ZVGoToDatePanel : public ZVMainWindowContainer {
    Q_OBJECT
public:
    static constexpr int kShownHeight = 136;
    static constexpr int kCompactPanelWidth = 215;
    static constexpr int kLargePanelWidth = 290;
    static constexpr int kAnimationMs = 250;

    ZVGoToDatePanel(bool large, QWidget* parent = nullptr);
    ~ZVGoToDatePanel() override;

    static void registerAsGoToDateContainer();

    void initCustomControl() override;
    void removeCustomControl() override;
    void updateVisibilityState() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

    void setIsGoToDateVisible(bool visible);
    void changeVisibilityIsAnimated(bool animated);
    QXGoToDate* gotoDate() const { return m_gotoDate; }
    QXAddCityLargeOverlayView* overlayView() const { return m_overlay; }
    double heightConstraint() const { return m_height; }
    int panelWidth() const { return m_large ? kLargePanelWidth : kCompactPanelWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addGoToDateControl();
    void removeGoToDateControl();
    void placePanel();

    bool m_large = false;
    bool m_isGoToDateVisible = false;
    bool m_isValueUpdatedOnce = false;
    double m_height = 0;
    QPointer<QXGoToDate> m_gotoDate;
    QPointer<QXAddCityLargeOverlayView> m_overlay;
    std::unique_ptr<QXWindowCloseBlock> m_closeBlock;
    QPointer<QVariantAnimation> m_animation;
};
