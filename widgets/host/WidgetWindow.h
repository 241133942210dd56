#pragma once

#include "platform/widgetkit/TimelineScheduler.h"
#include "platform/widgetkit/WidgetInstanceStore.h"
#include "platform/widgetkit/WidgetProvider.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace widgethost {

// One widget instance on the desktop: a frameless window below the others that shows the
// latest entry of its timeline whose date has come, wakes at the next entry or when the
// timeline falls due (through the host's one wake timer), and can be dragged to another place
// on the screens. Its images come from the host's image cache.
class WidgetWindow final : public QWidget {
    Q_OBJECT

public:
    WidgetWindow(const platform::WidgetProvider* provider, platform::WidgetInstance instance,
        QWidget* parent = nullptr);

    const platform::WidgetInstance& instance() const { return m_instance; }

    platform::ColorScheme colorScheme() const { return m_colorScheme; }
    void setConfiguration(const platform::IntentValues& configuration);
    // Forgets the timeline and asks again (clock, zone or locale changed, the machine woke).
    void reload();
    ~WidgetWindow() override;
    // How many timelines and renders this window asked for (for the idle benchmark and tests).
    int timelineRequests() const { return m_timelineRequests; }
    int renders() const { return m_renders; }
    // Shows the entry whose moment has come and asks for a timeline when one is due; then tells
    // the host's wake timer when to come back.
    void tick();

signals:
    void moved(const QString& identifier, QPoint position);
    void editRequested(const QString& identifier);
    void removeRequested(const QString& identifier);
    void galleryRequested();
    // Ends the host; the widgets stay in the file and come back at its next start.
    void quitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Light or dark may have changed: asks once, and draws the current entry again.
    void appearanceDidChange();
    void requestTimeline(platform::Date now);
    void renderEntry(const platform::TimelineEntry& entry);
    void armTimer(platform::Date now);

    const platform::WidgetProvider* m_provider;
    platform::WidgetInstance m_instance;
    platform::TimelineScheduler m_scheduler;
    QImage m_image;
    std::optional<platform::Date> m_shownDate;
    platform::ColorScheme m_colorScheme = platform::ColorScheme::Light;
    QPoint m_dragOffset;
    bool m_dragging = false;
    bool m_redrawOnNextTimeline = false;
    int m_timelineRequests = 0;
    int m_renders = 0;
};

} // namespace widgethost
