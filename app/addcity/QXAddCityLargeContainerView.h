#pragma once

#include "app/addcity/QXAddCityLargeOverlayView.h"
#include "app/addcity/QXAddCityLargeSubContainerView.h"
#include "app/addcity/QXAddCityViewmacOSController.h"
#include "app/addcity/QXWindowCloseBlock.h"
#include "app/addcity/ZVClockTableViewSource.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>
#include <memory>

// The add-city panel's place in the large layout: a space at the top of the clock area that opens
// to hold the panel on a rounded card, while the rest of the window is dimmed by an overlay that
// swallows clicks and scrolling. The window cannot be closed while the panel is open.
class QXAddCityLargeContainerView : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(
        double containerHeight READ containerHeight WRITE setContainerHeight NOTIFY containerHeightChanged)
public:
    static constexpr double kPanelHeight = 300;
    static constexpr double kCardWidth = 420;
    static constexpr double kCardMargin = 12;
    static constexpr double kOverlayAlpha = 0.7;
    static constexpr double kAnimationDuration = 0.25;

    explicit QXAddCityLargeContainerView(QWidget* parent = nullptr);
    ~QXAddCityLargeContainerView() override;

    void awakeFromNib();
    void initCustomControl();
    void updateVisibilityState();
    void changeVisibilityIsAnimated(bool animated);
    void addAddCityController();
    void removeAddCityController();
    void addOverLay();
    void removeOverLay();
    void removeCustomControl();

    // Where the overlay goes: a widget it covers edge to edge, and the widget it sits directly
    // under (this container, or the window's panel holding it). Default: the parent widget and this.
    void setOverlayPlacement(QWidget* host, QWidget* below);
    void setRowsLoader(ZVClockTableViewSource::Loader loader) { m_loader = std::move(loader); }

    QXAddCityViewmacOSController* addCityController() const { return m_controller; }
    QXAddCityLargeOverlayView* overlayView() const { return m_overlay; }
    QXAddCityLargeSubContainerView* addCitySubContainerForController() const { return m_card; }
    double containerHeight() const { return m_height; }
    void setContainerHeight(double height);

signals:
    void containerHeightChanged(double height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isShown() const;
    void placeCard();
    QWidget* overlayHost() const;

    QPointer<QXAddCityViewmacOSController> m_controller;
    QPointer<QXAddCityLargeOverlayView> m_overlay;
    QPointer<QXAddCityLargeSubContainerView> m_card;
    QPointer<QWidget> m_overlayHost;
    QPointer<QWidget> m_overlayAbove;
    std::unique_ptr<QXWindowCloseBlock> m_closeBlock;
    ZVClockTableViewSource::Loader m_loader;
    double m_height = 0;
    bool m_isValueUpdatedOnce = false;
};
