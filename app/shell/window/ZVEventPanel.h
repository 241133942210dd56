#pragma once

#include "app/calendar/ZVCalendarEventComplication.h"
#include "app/shell/window/ZVMainWindowContainer.h"

#include <QPointer>
#include <QVariantAnimation>

// The place of the what-is-on-now or the up-next view in the main window. It makes its event
// view when the layout is built and drops it when the layout goes. In the compact layout it
// follows the view's setting (and the calendar access), sliding the view in from above or out
// again; in the large layout the window's arrangement shows and hides it, and it sits on a
// darker rounded plate. Screen readers find it as a group named after its view.
class ZVEventPanel : public ZVMainWindowContainer {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 250;
    static constexpr double kTopMargin = 4;
    static constexpr double kBottomMargin = 4;

    ZVEventPanel(Kind kind, bool large, QWidget* parent = nullptr);
    ~ZVEventPanel() override;

    // Makes the main window build these panels for both event places of both layouts.
    static void registerAsEventContainers();

    void initCustomControl() override;
    void removeCustomControl() override;
    void updateVisibilityState() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

    ZVCalendarEventComplication* eventView() const { return m_eventView; }
    bool isLarge() const { return m_large; }
    // Compact: whether the view is (or is sliding) in.
    bool isShown() const { return m_shown; }
    // Compact: how far the view has slid in, 0 (out) to 1 (in).
    double slideProgress() const { return m_progress; }
    QString accessibilityLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isShowSetting() const;
    double eventHeight() const;
    void placeEventView();
    void setProgress(double progress);

    bool m_large;
    QPointer<ZVCalendarEventComplication> m_eventView;
    QPointer<QVariantAnimation> m_slide;
    bool m_isValueUpdatedOnce = false;
    bool m_shown = false;
    double m_progress = 0;
};
