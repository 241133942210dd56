#include "widgets/host/WidgetWindow.h"

#include "platform/core/AppearanceWatcher.h"
#include "platform/core/Clock.h"
#include "platform/core/SystemAppearance.h"
#include "platform/widgetkit/WidgetFrame.h"
#include "widgets/host/DesktopWindowHints.h"
#include "widgets/host/ScreenPlacement.h"
#include "widgets/host/WidgetImageCache.h"
#include "widgets/host/WidgetMenus.h"
#include "widgets/host/WidgetWakeTimer.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace widgethost {

namespace {
platform::ColorScheme currentColorScheme()
{
    return platform::SystemAppearance::isDark() ? platform::ColorScheme::Dark : platform::ColorScheme::Light;
}
} // namespace

WidgetWindow::WidgetWindow(
    const platform::WidgetProvider* provider, platform::WidgetInstance instance, QWidget* parent)
    : QWidget(
        parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::NoDropShadowWindowHint)
    , m_provider(provider)
    , m_instance(std::move(instance))
{
    // Asking the desktop for light or dark is a bus call: once here and when the desktop's
    // appearance or the palette changes. A switch of the portal's colour scheme alone changes
    // no palette.
    m_colorScheme = currentColorScheme();
    connect(&platform::AppearanceWatcher::sharedInstance(), &platform::AppearanceWatcher::themeChanged, this,
        &WidgetWindow::appearanceDidChange);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(provider->widgetDescription().displayName);
    setAccessibleName(windowTitle());
    setFixedSize(platform::WidgetMetrics::size(m_instance.family).toSize());
    move(m_instance.position);
    DesktopWindowHints::applyBeforeShow(this);
    QTimer::singleShot(0, this, &WidgetWindow::tick);
}

WidgetWindow::~WidgetWindow()
{
    WidgetWakeTimer::shared().cancel(this);
}

void WidgetWindow::setConfiguration(const platform::IntentValues& configuration)
{
    m_instance.configuration = configuration;
    m_scheduler.invalidate();
    // The user's own edit is asked for at once: the minimum interval between requests guards
    // against providers that keep asking, not against the user waiting for the change.
    m_redrawOnNextTimeline = true;
    requestTimeline(platform::Date::now());
    tick();
}

void WidgetWindow::reload()
{
    m_scheduler.invalidate();
    m_shownDate.reset();
    m_redrawOnNextTimeline = true;
    tick();
}

void WidgetWindow::tick()
{
    const platform::Date now = platform::Date::now();
    if (m_scheduler.needsTimeline(now))
        requestTimeline(now);
    // An entry that looks as the one shown (a clock's entries within the minute it shows) is not
    // drawn again.
    if (const auto entry = m_scheduler.currentEntry(now); entry
        && (!m_shownDate
            || (*m_shownDate != entry->date
                && !platform::TimelineScheduler::lookAlike(*m_shownDate, entry->date, m_provider->shownTimeUnit()))))
        renderEntry(*entry);
    armTimer(now);
}

void WidgetWindow::requestTimeline(platform::Date now)
{
    m_scheduler.noteRequest(now);
    ++m_timelineRequests;
    platform::TimelineContext context { m_instance.family, platform::WidgetMetrics::size(m_instance.family),
        false };
    m_provider->getTimeline(
        m_instance.configuration, context, [this, now](const platform::Timeline& timeline) {
            // A new timeline draws nothing until its current entry differs from the one shown;
            // a change of configuration or of the system resets what was shown.
            m_scheduler.setTimeline(timeline, now);
            // After a reload the entry shown may have been drawn from the old timeline, for the
            // same moment: the first new timeline is drawn whatever its date.
            if (m_redrawOnNextTimeline) {
                m_redrawOnNextTimeline = false;
                m_shownDate.reset();
                // A provider that answers later is drawn then; one that answered at once is drawn
                // by the tick that asked, and this one finds nothing new.
                QTimer::singleShot(0, this, &WidgetWindow::tick);
            }
        });
}

void WidgetWindow::renderEntry(const platform::TimelineEntry& entry)
{
    platform::ViewEnvironment environment;
    environment.colorScheme = m_colorScheme;
    environment.layoutDirection = layoutDirection();
    const WidgetImageCache::Drawing drawing = WidgetImageCache::shared().drawing(
        m_provider, entry, m_instance.family, environment, devicePixelRatioF());
    const QImage& image = drawing.image;
    m_shownDate = entry.date;
    ++m_renders;
    // The window shows a picture: a screen reader reads the texts in it.
    if (drawing.texts != accessibleDescription())
        setAccessibleDescription(drawing.texts);
    // An entry drawn as the one shown (the calendar's next hour of the same day) paints nothing on
    // the screen.
    if (image == m_image && image.devicePixelRatio() == m_image.devicePixelRatio())
        return;
    m_image = image;
    update();
}

void WidgetWindow::armTimer(platform::Date now)
{
    const auto next = m_scheduler.nextWakeDate(now, m_provider->shownTimeUnit());
    if (next)
        WidgetWakeTimer::shared().wakeAt(this, *next);
    else
        WidgetWakeTimer::shared().cancel(this);
}

void WidgetWindow::paintEvent(QPaintEvent*)
{
    // The picture replaces what the window showed, its transparency included: one copy, where
    // clearing first and laying the picture over would pass over every pixel twice.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QSizeF shown = m_image.isNull() ? QSizeF() : QSizeF(m_image.size()) / m_image.devicePixelRatio();
    if (shown.width() < width() || shown.height() < height())
        painter.fillRect(rect(), Qt::transparent);
    if (!m_image.isNull())
        painter.drawImage(QPointF(0, 0), m_image);
}

void WidgetWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void WidgetWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void WidgetWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    // Dropped partly beyond the screens' edges: the whole widget comes back onto the nearest one.
    const QPoint placed = ScreenPlacement::clamped(pos(), size());
    if (placed != pos())
        move(placed);
    if (pos() != m_instance.position) {
        m_instance.position = pos();
        emit moved(m_instance.identifier, m_instance.position);
    }
}

void WidgetWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a parent the menu takes the desktop's font and style, not the widget window's
    // translucent, fixed-size surface.
    QMenu menu;
    menu.setAccessibleName(tr("Widget"));
    menu.addAction(tr("Edit Widget…"), this, [this] { emit editRequested(m_instance.identifier); });
    menu.addAction(tr("Remove Widget"), this, [this] { emit removeRequested(m_instance.identifier); });
    menu.addSeparator();
    menu.addAction(tr("Add Widgets…"), this, [this] { emit galleryRequested(); });
    menu.addSeparator();
    menu.addAction(tr("Quit Widgets"), this, [this] { emit quitRequested(); });
    WidgetMenus::prepare(&menu, m_colorScheme);
    menu.exec(event->globalPos());
}

void WidgetWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        appearanceDidChange();
    QWidget::changeEvent(event);
}

void WidgetWindow::appearanceDidChange()
{
    m_colorScheme = currentColorScheme();
    m_shownDate.reset();
    tick();
}

} // namespace widgethost
