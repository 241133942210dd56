/*
 * Arranges the main window's containers for the large design. setGeometry and
 * updateResponsiveLargeDesign both lead to apply, which gathers settings and size hints into one
 * input, lets zvlargelayout::arrange work out the frames and has placeContainers move the widgets
 * there, at once or in a glide. The previous result and settings are kept, so apply can tell a
 * switched panel from a plain resize. m_frames and m_glide describe the glide under way. Nothing
 * is arranged until setIsLargeContainerVisible(true) has been called.
 */
#include "app/shell/window/ZVLargeContainerLayout.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/settings/ZVMainMenuModel.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cmath>

using Kind = ZVMainWindowContainer::Kind;

namespace {

// Compares just the four panel switches. Size and anchorOpen are left out, so neither a resize nor
// opening the go-to-date panel counts as a panel change.
bool panelSettingsDiffer(const ZVLargeLayoutInput& a, const ZVLargeLayoutInput& b)
{
    return a.plannerSliderVisible != b.plannerSliderVisible || a.calendarVisible != b.calendarVisible
        || a.currentEventShown != b.currentEventShown || a.upNextShown != b.upNextShown;
}

// Mixes left, top, width and height separately, each rounded to a whole pixel: a width going from
// 100 to 201 is 150.5 at t = 0.5 and becomes 151. At t = 1 the result is exactly the target.
QRect interpolate(const QRect& from, const QRect& to, double t)
{
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QRect(QPoint(mix(from.left(), to.left()), mix(from.top(), to.top())),
        QSize(mix(from.width(), to.width()), mix(from.height(), to.height())));
}

// The source of settings installed by the constructor. If a model is missing, its fields keep the
// values the input started with.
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
    // A QLayout subclass must delete its own items. takeAt returns null on an empty list, which
    // ends the loop; the widgets belong to their parent and are not deleted with the items.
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
    // Zero, so the layout itself sets no lower bound on the window; the height the arrangement
    // needs is reported by wantedMinimumHeight instead.
    return QSize(0, 0);
}

void ZVLargeContainerLayout::setIsLargeContainerVisible(bool visible)
{
    // Set before anything else, because apply returns at once while this is false.
    m_visible = visible;
    // Containers built anew start from scratch: the next arrangement sets their state afresh.
    if (!visible) {
        m_hasResult = false;
        if (m_frames) {
            // Disconnected before the stop, so the abandoned glide can neither move a container
            // nor reach settleFrames.
            m_frames->disconnect(this);
            m_frames->stop();
        }
        m_frames.clear();
        m_glide.clear();
    }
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
        // A missing container counts as height 0, and so does a size hint of -1, Qt's mark for no
        // preference.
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

int ZVLargeContainerLayout::wantedMinimumHeight() const
{
    const QWidget* host = parentWidget();
    if (!m_visible || !host)
        return 0;
    return static_cast<int>(zvlargelayout::minimumHeight(input(host->rect())));
}

void ZVLargeContainerLayout::apply(const QRect& rect)
{
    // An empty rectangle is not recorded as an arrangement, so the first real size still gets the
    // first-time treatment: placed without a glide, then faded in.
    if (!m_visible || rect.isEmpty())
        return;
    const ZVLargeLayoutInput in = input(rect);
    // Saved before arrange overwrites m_last, to notice below that the slider has changed
    // position.
    const int oldSliderPosition = m_last.sliderPosition;
    m_last = zvlargelayout::arrange(in);
    // Showing or hiding a panel glides everything to its place; the anchor changing side moves
    // quicker; a resize follows the window at once (but keeps a glide under way heading for the
    // new places).
    int animateMs = 0;
    // The panel test comes first, so when a panel and the slider position change together the
    // panel's duration is used. The first arrangement matches neither branch and does not glide.
    if (m_hasResult && panelSettingsDiffer(in, m_lastSettings))
        animateMs = kPanelChangeMs;
    else if (m_hasResult && m_last.sliderPosition != oldSliderPosition)
        animateMs = kAnchorMoveMs;
    m_lastSettings = in;
    if (ZVMainWindowContainer* planner = container(Kind::MeetingPlanner)) {
        // The planner shows before it glides in; it hides only once it has glided out.
        if (m_last.plannerShown)
            planner->show();
        else if (!m_hasResult || (animateMs == 0 && !m_frames))
            planner->hide();
    }
    placeContainers(rect, animateMs);
    if (ZVMainWindowContainer* map = container(Kind::Map)) {
        // The map only hears of a change, so its redraws stay rare during a resize.
        if (!m_hasResult || m_last.mapBackgroundOnly != m_mapBackgroundOnly)
            map->setIsInBackgroundModeOnly(m_last.mapBackgroundOnly);
    }
    m_mapBackgroundOnly = m_last.mapBackgroundOnly;
    if (!m_hasResult || m_last.clocksShown != m_clocksShown)
        fadeClocks(m_last.clocksShown);
    m_clocksShown = m_last.clocksShown;
    if (!m_hasResult)
        fadeInMapAndPlanner();
    // Set last, because the steps above read it to recognise the first arrangement.
    m_hasResult = true;
}

void ZVLargeContainerLayout::placeContainers(const QRect& rect, int animateMs)
{
    QVector<QPair<QPointer<ZVMainWindowContainer>, QPair<QRect, QRect>>> glide;
    for (QLayoutItem* item : m_items) {
        auto* c = qobject_cast<ZVMainWindowContainer*>(item->widget());
        if (!c)
            continue;
        // arrange knows only the size, so its frames count from 0,0 and are shifted to where rect
        // begins. toAlignedRect then rounds outwards: edges at 10.4 and 20.6 become 10 and 21, so
        // no part of a frame is cut off.
        const QRect target = m_last.frame(c->kind()).translated(rect.topLeft()).toAlignedRect();
        glide.append({ c, { c->geometry(), target } });
    }
    if (animateMs == 0 && !m_frames) {
        for (const auto& [c, fromTo] : glide)
            c->setGeometry(fromTo.second);
        return;
    }
    if (animateMs == 0) {
        // A glide is under way: keep its starting places and head for the new targets.
        for (auto& entry : glide) {
            // Matches entries by container rather than by index. One that was not part of the
            // running glide keeps its current geometry as its starting place.
            for (const auto& running : m_glide) {
                if (running.first == entry.first)
                    entry.second.first = running.second.first;
            }
        }
        m_glide = glide;
        // Applies the new targets at the progress already reached. A container gliding from 0 to
        // 100 stands at 50 halfway; if its target becomes 120 it moves to 60 and goes on from
        // there within the remaining time.
        setFramesAt(m_frames->currentValue().toDouble());
        return;
    }
    if (m_frames) {
        // The new glide starts where the containers are now, not where the old one was heading.
        m_frames->disconnect(this);
        m_frames->stop();
    }
    m_glide = glide;
    auto* frames = new QVariantAnimation(this);
    frames->setDuration(animateMs);
    frames->setStartValue(0.0);
    frames->setEndValue(1.0);
    connect(frames, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setFramesAt(value.toDouble()); });
    connect(frames, &QVariantAnimation::finished, this, &ZVLargeContainerLayout::settleFrames);
    m_frames = frames;
    frames->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZVLargeContainerLayout::setFramesAt(double progress)
{
    for (const auto& [c, fromTo] : m_glide) {
        // The guarded pointer skips a container that was deleted during the glide.
        if (c)
            c->setGeometry(interpolate(fromTo.first, fromTo.second, progress));
    }
}

// Ends a glide that ran its full time. The final frames must be set before m_glide is cleared,
// since setFramesAt reads its places from that list.
void ZVLargeContainerLayout::settleFrames()
{
    setFramesAt(1.0);
    m_glide.clear();
    // Stopped animations are deleted later; this one no longer counts as running.
    m_frames.clear();
    // A planner that glided out of sight is hidden only now.
    if (ZVMainWindowContainer* planner = container(Kind::MeetingPlanner)) {
        // Looks at the latest arrangement, not the one that began the glide, so a planner wanted
        // again in the meantime stays visible.
        if (m_visible && !m_last.plannerShown)
            planner->hide();
    }
}

void ZVLargeContainerLayout::fadeInMapAndPlanner()
{
    // Built containers come in from transparent rather than popping up half laid out.
    QVector<QPair<QPointer<ZVMainWindowContainer>, QPointer<QGraphicsOpacityEffect>>> faded;
    for (Kind kind : { Kind::Map, Kind::MeetingPlanner }) {
        ZVMainWindowContainer* c = container(kind);
        if (!c)
            continue;
        auto* effect = new QGraphicsOpacityEffect(c);
        effect->setOpacity(0);
        // The widget takes ownership of the effect and deletes any it had before, which is why the
        // fade below keeps guarded pointers.
        c->setGraphicsEffect(effect);
        faded.append({ c, effect });
    }
    if (faded.isEmpty())
        return;
    // An earlier fade stopped midway does not emit finished; the effects it was driving have
    // already been replaced in the loop above.
    if (m_fadeIn)
        m_fadeIn->stop();
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(kFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [faded](const QVariant& value) {
        for (const auto& entry : faded) {
            if (entry.second)
                entry.second->setOpacity(value.toDouble());
        }
    });
    connect(fade, &QVariantAnimation::finished, this, [faded] {
        // Fully opaque: the effect goes, so the containers draw directly again.
        for (const auto& entry : faded) {
            // Removes the effect only if it is still the one set here, so a different effect
            // installed during the fade is left alone.
            if (entry.first && entry.first->graphicsEffect() == entry.second)
                entry.first->setGraphicsEffect(nullptr);
        }
    });
    m_fadeIn = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Shows or hides the clocks with an opacity effect that remains in place while they are hidden.
// Fading out takes the effect to 0 and then hides the widget; the next call to show finds that
// effect, fades it up and removes it. Showing clocks that have no effect makes them visible at
// once, without a fade.
void ZVLargeContainerLayout::fadeClocks(bool shown)
{
    ZVMainWindowContainer* clocks = container(Kind::WorldClocks);
    if (!clocks)
        return;
    // Stopping a fade-out midway does not emit finished, so its hide does not run after the clocks
    // are wanted again.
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
    // Shown before the fade starts, since a hidden widget would not draw the rising opacity.
    if (shown)
        clocks->show();
    auto* fade = new QVariantAnimation(clocks);
    fade->setDuration(kFadeMs);
    // Starts at the opacity reached so far: a fade-out reversed at 0.4 goes from 0.4 to 1 rather
    // than dropping to 0 first.
    fade->setStartValue(effect->opacity());
    fade->setEndValue(shown ? 1.0 : 0.0);
    // The effect is the connection's context, so once it is deleted no further value reaches it.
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
