/*
 * Hosts a calendar event view and controls how much of it shows. In the compact layout
 * `m_progress` runs from 0 to 1 and drives both the panel's height and the view's position, and
 * updateVisibilityState() slides it when the setting or the calendar access changes. In the large
 * layout the progress stays at 1 after set-up and the panel paints a plate behind the view. The
 * view exists between initCustomControl() and removeCustomControl(), and the methods that use it
 * accept its absence. An accessibility wrapper reads its texts and state from the same panel.
 */
#include "app/shell/window/ZVEventPanel.h"

#include "app/calendar/ZVCalendarWhatsCurrentEventComplication.h"
#include "app/calendar/ZVCalendarWhatsNextEventComplication.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/worldclocks/QXWorldClocksCompactContainerView.h"
#include "platform/core/NotificationCenter.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr double kCornerRadius = 4;

// A group named after its view, whose help text is what the view says.
class AccessiblePanel : public QAccessibleWidget {
public:
    explicit AccessiblePanel(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Grouping)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // The cast relies on accessibleFactory() making this wrapper for ZVEventPanel objects
        // alone.
        auto* panel = static_cast<ZVEventPanel*>(widget());
        if (t == QAccessible::Name)
            return panel->accessibilityLabel();
        if (t == QAccessible::Description || t == QAccessible::Help)
            return panel->eventView() ? panel->eventView()->qxDescription() : QString();
        return QAccessibleWidget::text(t);
    }
    // Collapsed, or with no event to tell, the group is not read.
    QAccessible::State state() const override
    {
        auto* panel = static_cast<ZVEventPanel*>(widget());
        QAccessible::State s = QAccessibleWidget::state();
        // Adds to the base state and never clears it: a panel the base class calls invisible stays
        // so even when it has content.
        s.invisible = s.invisible || panel->height() == 0 || !panel->eventView()
            || !panel->eventView()->hasContent();
        return s;
    }
};

// Returning null for other objects lets Qt go on to its other factories.
QAccessibleInterface* accessibleFactory(const QString&, QObject* object)
{
    if (auto* panel = qobject_cast<ZVEventPanel*>(object))
        return new AccessiblePanel(panel);
    return nullptr;
}

void post(const char* notice)
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(notice));
}
} // namespace

ZVEventPanel::ZVEventPanel(Kind kind, bool large, QWidget* parent)
    : ZVMainWindowContainer(kind, parent)
    , m_large(large)
{
    // A function-local static runs its initialiser once, so the factory is installed with the
    // first panel and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(
        kind == Kind::UpNextEvent ? QStringLiteral("upNextEventPanel") : QStringLiteral("currentEventPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The large panel does not connect, as updateVisibilityState() returns at once for it.
    if (!large) {
        if (RBPrefCalendarModel* calendar = QXPreferencesModel::sharedInstance().calendarModel()) {
            auto setting = kind == Kind::UpNextEvent
                ? &RBPrefCalendarModel::whatNextOnScheduleComplicationChanged
                : &RBPrefCalendarModel::whatCurrentOnScheduleComplicationChanged;
            connect(calendar, setting, this, &ZVEventPanel::updateVisibilityState);
            connect(calendar, &RBPrefCalendarModel::isCalendarAuthorizedChanged, this,
                &ZVEventPanel::updateVisibilityState);
        }
    }
}

ZVEventPanel::~ZVEventPanel()
{
    // The slide is a child object, destroyed only in the base destructor. Stopping it here keeps
    // it from ticking into a panel whose own members are already gone.
    if (m_slide)
        m_slide->stop();
}

void ZVEventPanel::registerAsEventContainers()
{
    for (Kind kind : { Kind::UpNextEvent, Kind::CurrentEvent }) {
        setFactory(kind, [kind](bool large, QWidget* parent) -> ZVMainWindowContainer* {
            return new ZVEventPanel(kind, large, parent);
        });
    }
}

QString ZVEventPanel::accessibilityLabel() const
{
    return QXMessagesObject::QXLocalizeString(
        kind() == Kind::UpNextEvent ? QStringLiteral("What's up next") : QStringLiteral("What's up now"));
}

bool ZVEventPanel::isShowSetting() const
{
    RBPrefCalendarModel* calendar = QXPreferencesModel::sharedInstance().calendarModel();
    // Only granted access shows the view: a refused one keeps the place collapsed too.
    if (!calendar || calendar->isCalendarAuthorized() != 1)
        return false;
    // Any non-zero setting counts as on.
    return (kind() == Kind::UpNextEvent ? calendar->whatNextOnScheduleComplication()
                                        : calendar->whatCurrentOnScheduleComplication())
        != 0;
}

void ZVEventPanel::initCustomControl()
{
    // A repeated call keeps the existing view; removeCustomControl() has to run before a new one
    // is made.
    if (m_eventView)
        return;
    if (kind() == Kind::UpNextEvent)
        m_eventView = new ZVCalendarWhatsNextEventComplication(nullptr, this);
    else
        m_eventView = new ZVCalendarWhatsCurrentEventComplication(nullptr, this);
    m_eventView->setIsComplicationOnLeftSide(true);
    m_eventView->forceUpdateComplication();
    m_eventView->show();
    // Makes the updateVisibilityState() below apply its state at once instead of sliding.
    m_isValueUpdatedOnce = false;
    if (m_large)
        setProgress(1);
    else
        updateVisibilityState();
    placeEventView();
    ZVMainWindowContainer::initCustomControl();
}

void ZVEventPanel::removeCustomControl()
{
    if (m_slide)
        m_slide->stop();
    if (ZVCalendarEventComplication* view = m_eventView) {
        // The member is cleared before the teardown, so a layout pass during it finds no view to
        // place.
        m_eventView = nullptr;
        view->removeCustomControl();
        view->hide();
        view->deleteLater();
    }
    ZVMainWindowContainer::removeCustomControl();
}

void ZVEventPanel::updateVisibilityState()
{
    if (m_large || !m_eventView)
        return;
    const bool show = isShowSetting();
    const bool animated = m_isValueUpdatedOnce;
    m_isValueUpdatedOnce = true;
    // The first time, the state is applied whatever it was: a panel made collapsed hides.
    if (show == m_shown && !m_slide && animated)
        return;
    m_shown = show;
    if (m_slide) {
        // Disconnected before it is stopped, so the old slide can neither set the progress nor
        // post the end of the height hold while its replacement is being prepared.
        m_slide->disconnect(this);
        m_slide->stop();
    }
    const double target = show ? 1 : 0;
    if (!animated) {
        setProgress(target);
        return;
    }
    // The clock list keeps its height while the view slides, so it does not jump along.
    post(ZVNotices::worldClockNeedActivateHeightConstraint);
    auto* slide = new QVariantAnimation(this);
    slide->setDuration(kSlideMs);
    // Starts from the current position, so a reversal does not jump: hidden again at 0.6, the view
    // runs from 0.6 to 0, still over the full `kSlideMs`.
    slide->setStartValue(m_progress);
    slide->setEndValue(target);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(slide, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setProgress(value.toDouble()); });
    connect(slide, &QVariantAnimation::finished, this, [this, target] {
        setProgress(target);
        post(ZVNotices::worldClockNeedDeActivateHeightConstraint);
    });
    m_slide = slide;
    // The animation deletes itself when it stops, which empties the guarded `m_slide`;
    // updateVisibilityState() reads that as no slide running.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

double ZVEventPanel::eventHeight() const
{
    return m_eventView ? m_eventView->preferredHeight() : 0;
}

// With an event height of 40 the full height is 4 + 40 + 4 = 48. At progress 0.5 the compact panel
// asks for 24, the large one still for 48. The width of 0 leaves the width to the layout.
QSize ZVEventPanel::sizeHint() const
{
    const double full = kTopMargin + eventHeight() + kBottomMargin;
    return QSize(0, static_cast<int>(std::ceil(m_large ? full : full * m_progress)));
}

void ZVEventPanel::setProgress(double progress)
{
    m_progress = progress;
    if (!m_large) {
        // Hidden, the place collapses to nothing.
        setFixedHeight(static_cast<int>(std::ceil((kTopMargin + eventHeight() + kBottomMargin) * progress)));
        setVisible(progress > 0);
    }
    updateGeometry();
    // Needed besides resizeEvent(): the height is rounded up, so a small step may leave it
    // unchanged and cause no resize, though the view still has to move.
    placeEventView();
}

void ZVEventPanel::placeEventView()
{
    if (!m_eventView)
        return;
    const double h = eventHeight();
    // Compact: the view slides down from just above the top edge to 4 points below it.
    const double top = m_large ? std::min(kTopMargin, std::max(0.0, height() - kBottomMargin - h))
                               : -h + (h + kTopMargin) * m_progress;
    m_eventView->setLayoutGeometry(QRectF(0, top, width(), h));
}

void ZVEventPanel::resizeEvent(QResizeEvent* event)
{
    ZVMainWindowContainer::resizeEvent(event);
    placeEventView();
}

// The compact panel draws nothing of its own.
void ZVEventPanel::paintEvent(QPaintEvent*)
{
    if (!m_large)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(plate, QXColor::darkerBackgroundOverlay());
}
