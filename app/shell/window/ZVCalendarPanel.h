#pragma once

#include "app/calendar/QXCalendarContainerView.h"
#include "app/shell/window/ZVMainWindowContainer.h"

#include <QPointer>

// The calendar panel in the main window: holds the compact or the large calendar container and
// takes the height it asks for while it opens, closes or collapses.
class ZVCalendarPanel : public ZVMainWindowContainer {
    Q_OBJECT
public:
    ZVCalendarPanel(bool large, QWidget* parent = nullptr);

    // Makes the main window build this panel for its calendar place.
    static void registerAsCalendarContainer();

    void initCustomControl() override;
    void removeCustomControl() override;
    void updateVisibilityState() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    QXCalendarContainerView* container() const { return m_container; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QXCalendarContainerView> m_container;
    bool m_appliedFlag = false;
    bool m_hasAppliedFlag = false;
};
