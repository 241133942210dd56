/*
 * Stacks the planned-time panel above an area of time rows and reports the height both need. The
 * rows belong to a controller that fills m_rowsArea, while the panel comes from the slider view; a
 * change in either emits wantedHeightChanged. panelRoom is shared by sizeHint and layoutParts so
 * that the requested height and the placement agree. Wheel events go to the controller, either as
 * a swipe or as a scroll, and reach the base class when it has no use for them.
 */
#include "app/planner/QXMeetingPlannerLargeContainerView.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/planner/QXMeetingPlannerSliderView.h"
#include "app/planner/QXSliderPanelFullDateAndTime.h"
#include "app/planner/QXSliderRangesController.h"

#include <QWheelEvent>
#include <array>
#include <cmath>

QXMeetingPlannerLargeContainerView::QXMeetingPlannerLargeContainerView(QXTimer* timer, QWidget* parent)
    : QXViewLight(parent)
    , m_timer(timer)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setObjectName(QStringLiteral("meetingPlannerLargeContainer"));
}

QXMeetingPlannerLargeContainerView::~QXMeetingPlannerLargeContainerView()
{
    removeCustomControl();
}

void QXMeetingPlannerLargeContainerView::initCustomControl()
{
    if (m_ranges)
        return;
    m_rowsArea = new QWidget(this);
    m_rowsArea->setObjectName(QStringLiteral("meetingPlannerRows"));
    m_rowsArea->show();
    m_ranges = new QXSliderRangesController(m_timer, this);
    connect(m_ranges, &QXSliderRangesController::rowsDidChange, this, [this] {
        updateGeometry();
        emit wantedHeightChanged();
    });
    // The row limit is taken from the settings before the rows are built. Without settings, or
    // with a mode out of range, m_maxVisibleViews keeps its earlier value, which is then passed on
    // below.
    if (RBPrefGeneralModel* general = QXPreferencesModel::sharedInstance().generalModel()) {
        setWorldClocksMaxDisplayMode2(general->worldClocksMaxDisplayMode2());
        connect(general, &RBPrefGeneralModel::worldClocksMaxDisplayMode2Changed, this,
            [this, general] { setWorldClocksMaxDisplayMode2(general->worldClocksMaxDisplayMode2()); });
    }
    m_ranges->setMaxVisibleViews(m_maxVisibleViews);
    m_ranges->initCustomControlInContainer(m_rowsArea);
    m_sliderView = new QXMeetingPlannerSliderView(true, m_timer, this);
    // Connected before the slider view is set up, so an opening during set-up is noticed too.
    connect(m_sliderView, &QXMeetingPlannerSliderView::openDidChange, this, [this] {
        layoutParts();
        updateGeometry();
        emit wantedHeightChanged();
    });
    m_sliderView->initCustomControl();
    layoutParts();
}

void QXMeetingPlannerLargeContainerView::removeCustomControl()
{
    if (m_ranges) {
        m_ranges->removeCustomControl();
        m_ranges->deleteLater();
    }
    if (m_sliderView) {
        m_sliderView->removeCustomControl();
        m_sliderView->deleteLater();
    }
    if (m_rowsArea)
        m_rowsArea->deleteLater();
    m_ranges = nullptr;
    m_sliderView = nullptr;
    m_rowsArea = nullptr;
}

void QXMeetingPlannerLargeContainerView::setIsMeetingPlannerSliderVisible(bool visible)
{
    // Has an effect only between initCustomControl and removeCustomControl; the value is not kept
    // for later.
    if (m_ranges)
        m_ranges->setIsActiveVisible(visible);
}

void QXMeetingPlannerLargeContainerView::setWorldClocksMaxDisplayMode2(qint64 mode)
{
    // The mode is an index into this table: 1 allows 4 rows and 5 allows 12. A mode outside 0 to 5
    // is ignored and the current limit stays.
    static constexpr std::array<int, 6> rows { 1000, 4, 6, 8, 10, 12 };
    if (mode < 0 || mode >= qint64(rows.size()))
        return;
    m_maxVisibleViews = rows[size_t(mode)];
    if (m_ranges)
        m_ranges->setMaxVisibleViews(m_maxVisibleViews);
}

double QXMeetingPlannerLargeContainerView::panelRoom() const
{
    QXSliderPanelFullDateAndTime* panel = m_sliderView ? m_sliderView->panel() : nullptr;
    // The extra 10 is the panel's margin, 5 of it above; a closed panel takes no room at all.
    return panel && m_sliderView->isOpen() ? panel->sizeHint().height() + 10 : 0;
}

QSize QXMeetingPlannerLargeContainerView::sizeHint() const
{
    const int rows = m_ranges ? m_ranges->dynamicHeight() : 0;
    // The 6 is the 3 points above and below the rows in layoutParts. With rows of 200 and a panel
    // 50 high the hint is 200 + 60 + 6 = 266, and the rows area then gets 266 - 60 - 6 = 200
    // again.
    return QSize(300, int(std::ceil(rows + panelRoom() + 6)));
}

void QXMeetingPlannerLargeContainerView::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    layoutParts();
}

void QXMeetingPlannerLargeContainerView::layoutParts()
{
    if (!m_rowsArea)
        return;
    const double room = panelRoom();
    if (QXSliderPanelFullDateAndTime* panel = m_sliderView ? m_sliderView->panel() : nullptr) {
        const QSize hint = panel->sizeHint();
        const double pw = std::min<double>(hint.width(), width() - 10);
        panel->setLayoutGeometry(QRectF(std::round((width() - pw) / 2), 5, pw, hint.height()));
        panel->raise();
    }
    // The floor of 0 keeps the height from going negative while the view is shorter than the panel
    // and margins.
    m_rowsArea->setGeometry(QRect(0, int(room) + 3, width(), std::max(0, height() - int(room) - 6)));
    if (m_ranges)
        m_ranges->layoutRows();
}

void QXMeetingPlannerLargeContainerView::wheelEvent(QWheelEvent* event)
{
    // A horizontal scroll (or Shift with the wheel) swipes the rows; a notch is one 15-minute step.
    const QPoint delta = event->angleDelta();
    // Qt reports 120 units for a usual wheel notch, so the division gives notches, with fractions
    // from finer devices. Horizontal movement wins over Shift with the wheel.
    const double steps
        = (delta.x() != 0 ? delta.x() : (event->modifiers() & Qt::ShiftModifier ? delta.y() : 0)) / 120.0;
    if (steps == 0 && m_ranges && delta.y() != 0) {
        // Up and down scroll the rows when there are more than fit, a row per notch.
        const double rowHeight = m_ranges->rowIds().isEmpty()
            ? 0
            : m_ranges->rowFor(m_ranges->rowIds().constFirst())->rowHeight();
        // Turning the wheel down gives a negative y, so the sign is flipped: one notch down with
        // rows 30 high scrolls by +30. When scrollBy answers false the event falls through to the
        // base class.
        if (m_ranges->scrollBy(-delta.y() / 120.0 * rowHeight))
            return event->accept();
    }
    if (steps == 0 || !m_ranges)
        return QXViewLight::wheelEvent(event);
    // One notch swipes by 1.0416666 against the sign of the wheel movement, and two by about
    // 2.083.
    m_ranges->viewSwipeWithIncrementOf(-steps * double(1.0416666f));
    event->accept();
}
