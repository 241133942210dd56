#pragma once

#include "app/addcity/QXAddCityCompactContainerView.h"
#include "app/addcity/QXAddCityLargeContainerView.h"
#include "app/shell/window/ZVMainWindowContainer.h"

#include <QPointer>
#include <optional>

// The add-city panel in the main window: holds the compact or the large add-city container, takes
// the height it asks for while it opens and closes, and points it at the clock list it covers.
class ZVAddCityPanel : public ZVMainWindowContainer {
    Q_OBJECT
public:
    ZVAddCityPanel(bool large, QWidget* parent = nullptr);

    // Makes the main window build this panel for its add-city place.
    static void registerAsAddCityContainer();

    void initCustomControl() override;
    void removeCustomControl() override;
    void updateVisibilityState() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

    QXAddCityCompactContainerView* compactContainer() const { return m_compact; }
    QXAddCityLargeContainerView* largeContainer() const { return m_large; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double wantedHeight() const;
    double worldClocksHeight() const;

    QPointer<QXAddCityCompactContainerView> m_compact;
    QPointer<QXAddCityLargeContainerView> m_large;
    // The panel flag last passed on: the window reports every panel change, this panel follows one.
    std::optional<bool> m_appliedFlag;
};
