#include "app/planner/QXSliderRangesController.h"

#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/planner/QXSliderRangeKnobGeometry.h"
#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "app/planner/QXSliderRangeUnitView.h"
#include "platform/core/NotificationCenter.h"

#include <QWidget>
#include <cmath>

namespace {
QXSliderRangesController::PopUpOpener& popUpOpener()
{
    static QXSliderRangesController::PopUpOpener opener;
    return opener;
}
// One unit of the planner scale is 14.4 minutes (100 units a day).
constexpr double minutesPerUnit = 14.4;
} // namespace

QXSliderRangesController::QXSliderRangesController(QXTimer* timer, QObject* parent)
    : QObject(parent)
    , m_timer(timer)
{
}

QXSliderRangesController::~QXSliderRangesController()
{
    removeCustomControl();
}

QXTimer& QXSliderRangesController::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void QXSliderRangesController::setPopUpOpener(PopUpOpener opener)
{
    popUpOpener() = std::move(opener);
}

void QXSliderRangesController::initCustomControlInContainer(QWidget* container)
{
    m_container = container;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(ZVWorldClocksModel::worldClocksToBeReloadedNotice),
        [this](const platform::Notification&) {
            QMetaObject::invokeMethod(
                this, &QXSliderRangesController::worldClocksToBeReloaded, Qt::QueuedConnection);
        });
    center.addObserver(this, QString::fromLatin1(ZVWorldClocksModel::worldClocksToBeRemovedNotice),
        [this](const platform::Notification& notice) {
            removeUnitViewWithBundleIdentifier(notice.userInfo.value(QStringLiteral("object")).toString());
        });
    center.addObserver(this, QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice),
        [this](const platform::Notification& notice) {
            if (notice.object == this)
                return;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    reorderUnitViewsWithExternalNewOrder(
                        ZVWorldClocksModel::sharedInstance().worldClocksOrder());
                },
                Qt::QueuedConnection);
        });
    m_knob = new QXSliderRangeMeetingPlannerKnob(m_timer, nullptr);
    worldClocksToBeReloaded();
    if (!m_rows.isEmpty())
        m_knob->setRefCityHeight(m_rows.begin().value()->refCityHeight());
    m_knob->addKnobToContainer(container);
}

void QXSliderRangesController::removeCustomControl()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (auto& row : m_rows) {
        if (row) {
            row->removeCustomControl();
            row->deleteLater();
        }
    }
    m_rows.clear();
    m_rowIds.clear();
    if (m_knob) {
        m_knob->removeCustomControl();
        m_knob->deleteLater();
    }
    m_knob = nullptr;
}

QXSliderRangeUnitView* QXSliderRangesController::makeRow(const QString& identifier)
{
    if (!m_container)
        return nullptr;
    auto* row = new QXSliderRangeUnitView(m_timer, m_container);
    row->setIsActiveVisible(m_isActiveVisible);
    row->setBundleIdentifier(identifier);
    row->initCustomControl();
    connect(row, &QXSliderRangeUnitView::clicked, this, &QXSliderRangesController::primarySelection);
    connect(
        row, &QXSliderRangeUnitView::doubleClicked, this, &QXSliderRangesController::doublePrimarySelection);
    connect(row, &QXSliderRangeUnitView::swiped, this, &QXSliderRangesController::swipeByPoints);
    row->show();
    return row;
}

QXSliderRangeUnitView* QXSliderRangesController::rowFor(const QString& identifier) const
{
    return m_rows.value(identifier);
}

void QXSliderRangesController::worldClocksToBeReloaded()
{
    const QStringList order = ZVWorldClocksModel::sharedInstance().worldClocksOrder();
    for (const QString& id : order) {
        if (m_rows.contains(id))
            continue;
        if (QXSliderRangeUnitView* row = makeRow(id)) {
            m_rows.insert(id, row);
            m_rowIds.append(id);
        }
    }
    for (const QString& id : QStringList(m_rowIds)) {
        if (!order.contains(id))
            removeUnitViewWithBundleIdentifier(id);
    }
    reorderUnitViewsWithExternalNewOrder(order);
    // New rows show the current planned time at once.
    timer().forceUpdateTimers();
}

void QXSliderRangesController::removeUnitViewWithBundleIdentifier(const QString& identifier)
{
    QPointer<QXSliderRangeUnitView> row = m_rows.take(identifier);
    m_rowIds.removeAll(identifier);
    if (row) {
        row->removeCustomControl();
        row->hide();
        row->deleteLater();
    }
    layoutRows();
}

void QXSliderRangesController::reorderUnitViewsWithExternalNewOrder(const QStringList& order)
{
    QStringList ordered;
    for (const QString& id : order)
        if (m_rowIds.contains(id))
            ordered.append(id);
    for (const QString& id : m_rowIds)
        if (!ordered.contains(id))
            ordered.append(id);
    m_rowIds = ordered;
    layoutRows();
}

void QXSliderRangesController::viewOrderDidUpdate(const QStringList& order)
{
    // The model's order is read on the main thread all the time, so the hand-over stays there;
    // it only waits for the gesture that caused it to finish.
    QMetaObject::invokeMethod(
        this,
        [this, order] {
            ZVWorldClocksModel::sharedInstance().updateWorldClocksOrderArrayWith(order);
            platform::NotificationCenter::defaultCenter().post(
                QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice), this);
            ZVUCPreferences::saveClocksUnitOrder(QVariantList(order.cbegin(), order.cend()));
            reorderUnitViewsWithExternalNewOrder(order);
        },
        Qt::QueuedConnection);
}

void QXSliderRangesController::primarySelection(const QString& identifier)
{
    // At live time a click selects nothing; with a planned time it picks the clocks to copy.
    if (timer().doubleTimeValue() == 0)
        return;
    ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    if (model.isWorldClockForBundleIdentifierSelected(identifier))
        model.unSelectWorldClockForBundleIdentifier(identifier);
    else
        model.selectWorldClockForBundleIdentifier(identifier);
}

void QXSliderRangesController::doublePrimarySelection(const QString& identifier)
{
    if (timer().doubleTimeValue() != 0) {
        timer().resetDoubleTimeValue();
        return;
    }
    if (popUpOpener())
        popUpOpener()(identifier, rowFor(identifier));
}

void QXSliderRangesController::viewSwipeWithIncrementOf(double increment)
{
    if (QXViewLight::isInterfaceRightToLeft())
        increment = -increment;
    timer().setDoubleTimeValue(timer().doubleTimeValue() + increment);
}

void QXSliderRangesController::swipeByPoints(double points)
{
    // The strips follow the pointer: a drag to the left brings later hours under the centre.
    const double refCityHeight = m_rows.isEmpty() ? QXSliderRangeKnobGeometry::touchBarRefCityHeight
                                                  : m_rows.begin().value()->refCityHeight();
    const double minutes = -points / (refCityHeight / 15);
    viewSwipeWithIncrementOf(minutes / minutesPerUnit);
}

void QXSliderRangesController::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    for (auto& row : m_rows)
        if (row)
            row->setIsActiveVisible(visible);
}

void QXSliderRangesController::setMaxVisibleViews(int count)
{
    m_maxVisibleViews = std::max(1, count);
    layoutRows();
}

int QXSliderRangesController::dynamicHeight() const
{
    int height = 0;
    int shown = 0;
    for (const QString& id : m_rowIds) {
        if (shown++ >= m_maxVisibleViews)
            break;
        if (QXSliderRangeUnitView* row = m_rows.value(id))
            height += int(row->rowHeight());
    }
    return height;
}

void QXSliderRangesController::layoutRows()
{
    if (!m_container)
        return;
    double y = 0;
    int shown = 0;
    for (const QString& id : m_rowIds) {
        QXSliderRangeUnitView* row = m_rows.value(id);
        if (!row)
            continue;
        const bool visible = shown++ < m_maxVisibleViews;
        row->setVisible(visible);
        if (!visible)
            continue;
        row->setLayoutGeometry(QRectF(0, y, m_container->width(), row->rowHeight()));
        y += row->rowHeight();
    }
    if (m_knob) {
        m_knob->placeInContainer();
        m_knob->raise();
    }
    emit rowsDidChange();
}
