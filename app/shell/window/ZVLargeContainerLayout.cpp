#include "app/shell/window/ZVLargeContainerLayout.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/ZVMainMenuModel.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

using Kind = ZVMainWindowContainer::Kind;

namespace {
constexpr int kFadeMs = 150;

void readModels(ZVLargeLayoutInput& in)
{
    const QXPreferencesModel& prefs = QXPreferencesModel::sharedInstance();
    if (ZVMainMenuModel* menus = prefs.menusModel()) {
        in.plannerSliderVisible = menus->isMeetingPlannerSliderVisible();
        in.calendarVisible = menus->isCalendarPanelVisible();
        in.anchorOpen = menus->isGoToDateVisible();
    }
    if (RBPrefCalendarModel* calendar = prefs.calendarModel()) {
        in.currentEventShown = calendar->whatCurrentOnScheduleComplication() != 0;
        in.upNextShown = calendar->whatNextOnScheduleComplication() != 0;
    }
}
} // namespace

ZVLargeContainerLayout::ZVLargeContainerLayout(QWidget* parent)
    : QLayout(parent)
    , m_settings(readModels)
{
    setContentsMargins(0, 0, 0, 0);
}

ZVLargeContainerLayout::~ZVLargeContainerLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ZVLargeContainerLayout::addContainer(ZVMainWindowContainer* container)
{
    addWidget(container);
}

ZVMainWindowContainer* ZVLargeContainerLayout::container(Kind kind) const
{
    for (QLayoutItem* item : m_items) {
        auto* c = qobject_cast<ZVMainWindowContainer*>(item->widget());
        if (c && c->kind() == kind)
            return c;
    }
    return nullptr;
}

void ZVLargeContainerLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* ZVLargeContainerLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* ZVLargeContainerLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize ZVLargeContainerLayout::sizeHint() const
{
    return QSize(551, 400);
}

QSize ZVLargeContainerLayout::minimumSize() const
{
    return QSize(0, 0);
}

void ZVLargeContainerLayout::setIsLargeContainerVisible(bool visible)
{
    m_visible = visible;
    // Containers built anew start from scratch: the next arrangement sets their state afresh.
    if (!visible)
        m_hasResult = false;
    if (ZVMainWindowContainer* map = container(Kind::Map))
        map->setIsLargeContainerVisible(visible);
    if (visible)
        updateResponsiveLargeDesign();
}

void ZVLargeContainerLayout::updateResponsiveLargeDesign()
{
    if (QWidget* host = parentWidget())
        apply(host->rect());
}

void ZVLargeContainerLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    apply(rect);
}

ZVLargeLayoutInput ZVLargeContainerLayout::input(const QRect& rect) const
{
    ZVLargeLayoutInput in;
    in.size = rect.size();
    if (m_settings)
        m_settings(in);
    auto height = [this](Kind kind) {
        ZVMainWindowContainer* c = container(kind);
        return c ? std::max(0, c->sizeHint().height()) : 0;
    };
    in.calendarHeight = height(Kind::Calendar);
    in.currentEventHeight = height(Kind::CurrentEvent);
    in.upNextHeight = height(Kind::UpNextEvent);
    in.addCityHeight = height(Kind::AddCity);
    in.clocksHeight = height(Kind::WorldClocks);
    in.plannerHeight = height(Kind::MeetingPlanner);
    in.anchorHeight = height(Kind::GoToDate);
    if (ZVMainWindowContainer* anchor = container(Kind::GoToDate))
        in.anchorWidth = std::max(0, anchor->sizeHint().width());
    return in;
}

void ZVLargeContainerLayout::apply(const QRect& rect)
{
    if (!m_visible || rect.isEmpty())
        return;
    m_last = zvlargelayout::arrange(input(rect));
    for (QLayoutItem* item : m_items) {
        auto* c = qobject_cast<ZVMainWindowContainer*>(item->widget());
        if (!c)
            continue;
        c->setGeometry(m_last.frame(c->kind()).translated(rect.topLeft()).toAlignedRect());
    }
    if (ZVMainWindowContainer* planner = container(Kind::MeetingPlanner))
        planner->setVisible(m_last.plannerShown);
    if (ZVMainWindowContainer* map = container(Kind::Map)) {
        // The map only hears of a change, so its redraws stay rare during a resize.
        if (!m_hasResult || m_last.mapBackgroundOnly != m_mapBackgroundOnly)
            map->setIsInBackgroundModeOnly(m_last.mapBackgroundOnly);
    }
    m_mapBackgroundOnly = m_last.mapBackgroundOnly;
    if (!m_hasResult || m_last.clocksShown != m_clocksShown)
        fadeClocks(m_last.clocksShown);
    m_clocksShown = m_last.clocksShown;
    m_hasResult = true;
}

void ZVLargeContainerLayout::fadeClocks(bool shown)
{
    ZVMainWindowContainer* clocks = container(Kind::WorldClocks);
    if (!clocks)
        return;
    if (m_fade)
        m_fade->stop();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(clocks->graphicsEffect());
    if (shown && !effect) {
        clocks->show();
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(clocks);
        effect->setOpacity(1);
        clocks->setGraphicsEffect(effect);
    }
    if (shown)
        clocks->show();
    auto* fade = new QVariantAnimation(clocks);
    fade->setDuration(kFadeMs);
    fade->setStartValue(effect->opacity());
    fade->setEndValue(shown ? 1.0 : 0.0);
    connect(fade, &QVariantAnimation::valueChanged, effect,
        [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    connect(fade, &QVariantAnimation::finished, clocks, [clocks, shown] {
        // Hidden once faded out; once faded in the effect goes, so the clocks draw directly again.
        if (shown)
            clocks->setGraphicsEffect(nullptr);
        else
            clocks->hide();
    });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
