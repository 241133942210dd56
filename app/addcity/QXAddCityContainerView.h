#pragma once

#include "app/addcity/QXAddCityViewmacOSController.h"
#include "app/addcity/QXWindowCloseBlock.h"
#include "app/addcity/ZVClockTableViewSource.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>
#include <memory>

// What the add-city panel's places in the compact and the large layout have in common: they follow
// the menu's add-city flag, make the panel when they open and drop it when closed, keep the window
// from closing while the panel is shown, and animate `containerHeight`, which the window's layout
// follows. Each layout says how it opens and where the panel goes.
class QXAddCityContainerView : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(
        double containerHeight READ containerHeight WRITE setContainerHeight NOTIFY containerHeightChanged)
public:
    static constexpr double kAnimationDuration = 0.25;

    explicit QXAddCityContainerView(QWidget* parent = nullptr);
    // Each layout drops its panel in its own destructor, while its overrides still apply.
    ~QXAddCityContainerView() override = default;

    virtual void awakeFromNib();
    void initCustomControl();
    void updateVisibilityState();
    void changeVisibilityIsAnimated(bool animated);
    virtual void addAddCityController() = 0;
    virtual void removeAddCityController();
    void removeCustomControl();

    // Replaces the background load of the city database in panels made from now on (tests).
    void setRowsLoader(ZVClockTableViewSource::Loader loader) { m_loader = std::move(loader); }

    QXAddCityViewmacOSController* addCityController() const { return m_controller; }
    double containerHeight() const { return m_height; }
    void setContainerHeight(double height);

signals:
    void containerHeightChanged(double height);

protected:
    bool isShown() const;
    // Opens or closes the container to `shown`, the flag as it was when the change began; when
    // opening, the panel has already been made.
    virtual void animateVisibility(bool shown, bool animated) = 0;
    // False while a panel exists or before the container is in a window of its own.
    bool canAddAddCityController() const { return !m_controller && window() && window() != this; }
    void blockWindowClose();
    void unblockWindowClose() { m_closeBlock.reset(); }

    QPointer<QXAddCityViewmacOSController> m_controller;
    ZVClockTableViewSource::Loader m_loader;

private:
    std::unique_ptr<QXWindowCloseBlock> m_closeBlock;
    double m_height = 0;
    bool m_isValueUpdatedOnce = false;
};
