#pragma once

#include "app/addcity/QXAddCityContainerView.h"
#include "app/addcity/QXAddCityLargeOverlayView.h"
#include "app/addcity/QXAddCityLargeSubContainerView.h"

#include <QPointer>

// The add-city panel's place in the large layout: a space at the top of the clock area that opens
// to hold the panel on a rounded card, while the rest of the window is dimmed by an overlay that
// swallows clicks and scrolling. The window cannot be closed while the panel is open.
class QXAddCityLargeContainerView : public QXAddCityContainerView {
    Q_OBJECT
public:
    static constexpr double kPanelHeight = 300;
    static constexpr double kCardWidth = 420;
    static constexpr double kCardMargin = 12;
    static constexpr double kOverlayAlpha = 0.7;

    explicit QXAddCityLargeContainerView(QWidget* parent = nullptr);
    ~QXAddCityLargeContainerView() override;

    void addAddCityController() override;
    void removeAddCityController() override;
    void addOverLay();
    void removeOverLay();

    // Where the overlay goes: a widget it covers edge to edge, and the widget it sits directly
    // under (this container, or the window's panel holding it). Default: the parent widget and this.
    void setOverlayPlacement(QWidget* host, QWidget* below);

    QXAddCityLargeOverlayView* overlayView() const { return m_overlay; }
    QXAddCityLargeSubContainerView* addCitySubContainerForController() const { return m_card; }

protected:
    void animateVisibility(bool shown, bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCard();
    QWidget* overlayHost() const;

    QPointer<QXAddCityLargeOverlayView> m_overlay;
    QPointer<QXAddCityLargeSubContainerView> m_card;
    QPointer<QWidget> m_overlayHost;
    QPointer<QWidget> m_overlayAbove;
};
