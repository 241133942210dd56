/*
 * Runs the life of a clock row or card, while subclasses supply the containers and the layout
 * switches. initCustomControl() asks for a build, but a row out of view only notes that it waits;
 * scrolling or moving into view builds it later. buildNow() makes the containers, binds the
 * settings, whose first values set the slot status, and last attaches a placer that fills the
 * containers. m_isBuilt, m_buildWaitsForView and m_isInitCompleted tell these stages apart, and
 * several setters only store their value until the last stage is reached.
 */
#include "app/worldclocks/ZVClockUnitViewBase.h"

#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"
#include "app/clockfaces/placer/ZVClockUnitComplicationsManager.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/views/QXFocusRingView.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldclocks/ZVClockCombinedContentView.h"
#include "app/worldclocks/ZVClockUnitViewAccessible.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"

#include <algorithm>
#include <utility>

namespace {
// Shared by all rows: while true, later() runs its task on the spot. Besides the test setter,
// buildIfWaiting() raises it for the length of one build.
bool s_runsChangesAtOnce = false;
}

ZVClockUnitViewBase::ZVClockUnitViewBase(float initialCityHeight, QWidget* parent)
    : QXViewLightPlus(parent)
    , m_initialCityHeight(initialCityHeight)
{
    // Until a settings dictionary arrives, the row counts as digital with its left and right slots
    // in use.
    m_flags.isDigital = m_flags.isLeftComp = m_flags.isRightComp = true;
    ZVClockUnitViewAccessible::install();
    // A row takes the keyboard focus, so that the reorder chords know which clock to move.
    setFocusPolicy(Qt::StrongFocus);
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
        connect(menus, &ZVMainMenuModel::isAddCityPanelVisibleChanged, this,
            &ZVClockUnitViewBase::updateCoveredState);
}

bool ZVClockUnitViewBase::isCoveredByAddCityPanel() const
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    // Only rows lying directly in a list can be covered; a row shown elsewhere, such as a settings
    // preview, stays reachable.
    return menus && menus->isAddCityPanelVisible()
        && qobject_cast<const ZVClockCombinedCommonContentView*>(superview());
}

void ZVClockUnitViewBase::updateCoveredState()
{
    // The add-city panel covers the list: its rows leave the focus chain until it closes.
    const bool covered = isCoveredByAddCityPanel();
    setFocusPolicy(covered ? Qt::NoFocus : Qt::StrongFocus);
    // Changing the policy does not take away a focus the row already holds, so it is given up
    // here.
    if (covered && hasFocus())
        clearFocus();
}

ZVClockUnitViewBase::~ZVClockUnitViewBase()
{
    // The placer lets go while the containers still exist: the QWidget destructor, which deletes
    // child widgets, runs after this one.
    if (m_manager)
        m_manager->removeCustomControl();
}

// The keys and flags do not pair up by name: "rightComplications" decides the LED column and
// "bottomComplications" the right slot. An empty dictionary gives an analog row with no slots in
// use.
ZVClockUnitViewBase::SlotFlags ZVClockUnitViewBase::slotFlagsFor(const QVariantMap& dictionary)
{
    const QString none = QString::fromLatin1(ZVClockUnitComplicationsManager::noneIdentifier);
    SlotFlags flags;
    flags.isDigital = dictionary.value("isDigital").toBool();
    // An absent slot array is read as "none", as the placer reads it, so the row hides the
    // container instead of leaving an empty gap for a complication that never comes.
    flags.isLedComp
        = ZVClockUnitComplicationsManager::identifierForKey(dictionary, "rightComplications") != none;
    flags.isLeftComp
        = ZVClockUnitComplicationsManager::identifierForKey(dictionary, "leftComplications") != none;
    flags.isRightComp
        = ZVClockUnitComplicationsManager::identifierForKey(dictionary, "bottomComplications") != none;
    return flags;
}

void ZVClockUnitViewBase::setRunsChangesAtOnceForTesting(bool atOnce)
{
    s_runsChangesAtOnce = atOnce;
}

// Normally the task runs after the caller has gone on, so it must cope with a row whose containers
// were removed in between. With the flag set, it has finished when this returns.
void ZVClockUnitViewBase::later(std::function<void()> task)
{
    if (s_runsChangesAtOnce) {
        task();
        return;
    }
    platform::Dispatch::mainQueue(this, std::move(task));
}

// Reads as a.aa = b.ba * multiplier + constant. The priority is set before activation, so the
// constraint never takes part in a layout with another strength.
ZVClockUnitViewBase::Constraint* ZVClockUnitViewBase::equal(platform::View* a, Attribute aa,
    platform::View* b, Attribute ba, double constant, double multiplier, bool active, float priority)
{
    Constraint* c = Constraint::create(a, aa, platform::LayoutRelation::Equal, b, ba, multiplier, constant);
    c->setPriority(priority);
    if (active)
        c->setActive(true);
    return c;
}

// With no second view the constant alone fixes the attribute.
ZVClockUnitViewBase::Constraint* ZVClockUnitViewBase::sized(
    platform::View* a, Attribute aa, double constant, bool active, float priority)
{
    return equal(a, aa, nullptr, Attribute::NotAnAttribute, constant, 1, active, priority);
}

void ZVClockUnitViewBase::setOn(Constraint* constraint, bool on)
{
    // Constraints are held in guarded pointers and are null before the build, so null is a normal
    // input.
    if (constraint)
        constraint->setActive(on);
}

void ZVClockUnitViewBase::switchConstraints(const QList<std::pair<Constraint*, bool>>& states)
{
    // Everything that goes off does so before anything goes on. Turned on first, a rival such as
    // the raised time would for a moment contradict the centred one still active.
    for (const auto& [constraint, on] : states)
        if (!on)
            setOn(constraint, false);
    for (const auto& [constraint, on] : states)
        if (on)
            setOn(constraint, true);
}

void ZVClockUnitViewBase::addToParent(platform::View* parent, platform::View* view)
{
    parent->addSubview(view);
}

void ZVClockUnitViewBase::addSelectionStrip(platform::View* parent, bool isLeftSide, StripEdge edge)
{
    m_selection = addContainer<QXViewLight>(parent);
    m_selectionComplication = addContainer<ZVComplicationSelection>(m_selection);
    QXViewLight::addEdgeToEdgeConstraintsForSuperviewSubview(m_selection, m_selectionComplication);
    m_selectionComplication->setIsComplicationForHorizontalView(placerIsHorizontal());
    m_selectionComplication->setIsComplicationOnLeftSide(isLeftSide);
    // The marker is 2 points thick: along the full height of the leading edge, or along the full
    // width of the bottom.
    if (edge == StripEdge::Leading) {
        for (Attribute a : { Attribute::Top, Attribute::Bottom, Attribute::Leading })
            equal(m_selection, a, parent, a);
        sized(m_selection, Attribute::Width, 2);
    } else {
        for (Attribute a : { Attribute::Bottom, Attribute::Leading, Attribute::Trailing })
            equal(m_selection, a, parent, a);
        sized(m_selection, Attribute::Height, 2);
    }
}

void ZVClockUnitViewBase::addCityContainer(platform::View* parent)
{
    m_city = addContainer<QXViewLight>(parent);
    // This constant is the measure for the rest of the layout; applyCityHeight() changes it with
    // the text size. The vertical place of the city is left to the caller.
    m_cityHeight = sized(m_city, Attribute::Height, m_initialCityHeight);
    equal(m_city, Attribute::Leading, parent, Attribute::Leading);
    equal(m_city, Attribute::Trailing, parent, Attribute::Trailing);
}

// Fills in the caller's pointers and sets what the cards have in common. The heights of the strips
// and the vertical place of the middle and bottom areas stay open for the subclass to set.
void ZVClockUnitViewBase::addCardContainers(QPointer<QXInnerContainerForPaddingView>& card,
    QPointer<QXViewLight>& top, QPointer<QXViewLight>& middle, QPointer<QXViewLight>& bottom,
    QPointer<QXViewLight>& wideDigital)
{
    using A = Attribute;
    card = addContainer<QXInnerContainerForPaddingView>(this);
    top = addContainer<QXViewLight>(card);
    middle = addContainer<QXViewLight>(card);
    bottom = addContainer<QXViewLight>(card);
    m_analog = addContainer<QXViewLight>(middle);
    wideDigital = addContainer<QXViewLight>(middle);

    // In a card view 120 wide the card spans 2 to 118 and its strips, 8 further in, 10 to 110.
    equal(card, A::Leading, this, A::Leading, 2);
    equal(card, A::Trailing, this, A::Trailing, -2);
    equal(card, A::Top, this, A::Top);
    equal(card, A::Bottom, this, A::Bottom);
    for (QXViewLight* strip : { top.data(), bottom.data() }) {
        equal(strip, A::Leading, card, A::Leading, 8);
        equal(strip, A::Trailing, card, A::Trailing, -8);
    }
    equal(top, A::Top, card, A::Top);
    equal(middle, A::Leading, card, A::Leading);
    equal(middle, A::Trailing, card, A::Trailing);
    // The face and the wide time share one centred area: the face is a square as high as the area,
    // the time takes its full width.
    for (QXViewLight* v : { m_analog.data(), wideDigital.data() }) {
        equal(v, A::Top, middle, A::Top);
        equal(v, A::Bottom, middle, A::Bottom);
        equal(v, A::CenterX, middle, A::CenterX);
    }
    equal(m_analog, A::Width, m_analog, A::Height);
    equal(wideDigital, A::Width, middle, A::Width);
}

void ZVClockUnitViewBase::initCustomControl()
{
    // Whether the row is in view is judged when the queued task runs, not at the call, so its
    // place in the list at that time counts.
    platform::Dispatch::mainQueue(this, [this] {
        // The faces, containers and constraints are most of what a clock costs: in a long list
        // only the rows in view pay for them, the others when they scroll or move into view.
        if (!m_isBuilt && !isInListView()) {
            m_buildWaitsForView = true;
            return;
        }
        buildNow();
    });
}

bool ZVClockUnitViewBase::isInListView() const
{
    const auto* list = qobject_cast<const ZVClockCombinedCommonContentView*>(superview());
    // A row that is not in a list counts as in view and is built without waiting.
    return !list || list->isRowInView(this);
}

// Gives back the views of a built row and returns it to the waiting state. It refuses a row that
// is not built, already waits or has the keyboard focus, and returns true only if it released
// something. The bundle identifier is kept, so the next build shows the same clock.
bool ZVClockUnitViewBase::releaseWhileOutOfView()
{
    if (!m_isBuilt || m_buildWaitsForView || hasFocus())
        return false;
    removeCustomControl();
    // The general teardown leaves the focus ring alone, and buildNow() attaches a new one.
    delete m_focusRing.data();
    // Without this reset buildNow() would return at once and the row would stay empty.
    m_isBuilt = false;
    m_buildWaitsForView = true;
    return true;
}

void ZVClockUnitViewBase::buildIfWaiting()
{
    if (!m_buildWaitsForView)
        return;
    // A row coming into view shows whole when it is next drawn: what its build would leave for a
    // later turn runs now.
    const bool atOnce = std::exchange(s_runsChangesAtOnce, true);
    buildNow();
    // The former value returns rather than false, so a test that switched the flag on keeps it on.
    s_runsChangesAtOnce = atOnce;
}

// Several moves may queue several builds; the first one ends the waiting and the rest return
// without doing anything.
void ZVClockUnitViewBase::moveEvent(QMoveEvent* event)
{
    QXViewLightPlus::moveEvent(event);
    // Rows slide between slots (a clock added or removed, a reorder): one that slides into view
    // builds then. Scrolling moves the list instead, which builds what comes into view.
    if (m_buildWaitsForView && isInListView())
        platform::Dispatch::mainQueue(this, [this] { buildIfWaiting(); });
}

float ZVClockUnitViewBase::cityHeight() const
{
    return m_cityHeight ? static_cast<float>(m_cityHeight->constant()) : m_initialCityHeight;
}

void ZVClockUnitViewBase::buildNow()
{
    if (m_isBuilt)
        return;
    // Set before the work starts, so that a second call during the build returns at once.
    m_isBuilt = true;
    m_buildWaitsForView = false;
    // While this is false, setBundleIdentifier() only stores its value, so no placer is attached
    // to a half-built row.
    m_isInitCompleted = false;
    // -1 means that no change has been shown since this build; updateSlotStatus() uses it to apply
    // the first one without animation.
    m_animDuration = m_animDurationDelete = -1;
    buildContainers();
    m_focusRing = QXFocusRingView::attach(this, focusRingHost());
    m_flags.isDigital = m_flags.isLeftComp = m_flags.isRightComp = true;
    // Replaces the initial city height with the one for the current text size, which a waiting row
    // may have missed.
    qxUINeedRefreshDueToDynamicFont();

    // The bindings deliver the current values at once: the first slot status is applied
    // without animation.
    auto& prefs = QXPreferencesModel::sharedInstance();
    if (prefs.worldClockModel())
        qxbindToObjectWithKeyPath(
            this, "complicationDictionary", prefs.worldClockModel(), "complicationDictionary");
    // If delete-city mode is on, the value delivered here is only stored, as there is no placer
    // yet; attachPlacer() then adds the button.
    if (hasDeleteMode() && prefs.menusModel())
        qxbindToObjectWithKeyPath(
            this, "isDeleteCityModeVisible", prefs.menusModel(), "isDeleteCityModeVisible");
    // The flag must be true before the next call, which otherwise would store the identifier and
    // attach no placer.
    m_isInitCompleted = true;
    setBundleIdentifier(m_bundleIdentifier);
}

void ZVClockUnitViewBase::qxUINeedRefreshDueToDynamicFont()
{
    QXViewLightPlus::qxUINeedRefreshDueToDynamicFont();
    // A row without containers has nothing to resize; its build reads the text size itself.
    if (!m_cityHeight)
        return;
    applyCityHeight(QXLayoutContraintsForTextAttribute::sharedInstance()
                        .heightConstraintForComplicationCityNameAttributes());
}

void ZVClockUnitViewBase::applyCityHeight(float h)
{
    if (!m_cityHeight)
        return;
    // The constant changes first, so a subclass that asks for cityHeight() in its hook gets the
    // new value. In a list row, 20 to 26 raises the natural height from 60 to 78.
    m_cityHeight->setConstant(h);
    cityHeightDidChange(h);
}

// On a finished row every call makes a new placer, even for the same identifier.
void ZVClockUnitViewBase::setBundleIdentifier(const QString& identifier)
{
    m_bundleIdentifier = identifier;
    if (m_isInitCompleted)
        attachPlacer();
}

void ZVClockUnitViewBase::setIsActiveVisible(bool visible)
{
    // Kept in the row as well, because attachPlacer() has to tell each new placer.
    m_isActiveVisible = visible;
    if (m_manager)
        m_manager->setIsActiveVisible(visible);
}

// Runs with a placer in place. The marker and the icons are not among the containers given to it,
// so they are joined to its clock here, as far as this kind of row has them.
void ZVClockUnitViewBase::placerDidAttach()
{
    if (m_selectionComplication)
        m_manager->clockHandOver().handTo(m_selectionComplication.data());
    if (m_icons)
        m_manager->clockHandOver().handTo(m_icons.data());
}

void ZVClockUnitViewBase::attachPlacer()
{
    // The old placer lets go of the containers before a new one receives the same ones.
    if (m_manager)
        m_manager->removeCustomControl();
    m_manager = std::make_unique<ZVClockUnitComplicationsManager>();
    m_manager->setIsComplicationForHorizontalView(placerIsHorizontal());
    giveContainersToPlacer(*m_manager);
    m_manager->setBundleIdentifier(m_bundleIdentifier);
    // Orientation, containers and identifier are set by now, so the placer knows where to put the
    // complications and for which clock.
    m_manager->complicationsDidChange();
    m_manager->setIsActiveVisible(m_isActiveVisible);
    placerDidAttach();
    auto* menus = QXPreferencesModel::sharedInstance().menusModel();
    if (hasDeleteMode() && deleteModeAllowed() && menus && menus->isDeleteCityModeVisible()) {
        // A row made while delete-city mode is on shows its button at once, without animation.
        m_animDurationDelete = 0;
        m_isDeleteCityModeVisible = true;
        m_manager->addDeleteButton();
        applyDeleteMode(0);
    }
    // From here on, changes of delete-city mode take a quarter of a second.
    if (hasDeleteMode())
        m_animDurationDelete = 0.25f;
    m_manager->setIsInitCompleted(true);
}

void ZVClockUnitViewBase::setComplicationDictionary(const QVariantMap& dictionary)
{
    m_complicationDictionary = dictionary;
    // Without a placer only the dictionary and the layout change; attachPlacer() makes this call
    // itself for a new one.
    if (m_manager)
        m_manager->complicationsDidChange();
    updateSlotStatus();
}

void ZVClockUnitViewBase::updateSlotStatus()
{
    // The first call after a build goes from -1 to 0 and shows its state at once; the second goes
    // to 0.25, where the duration stays until the next build.
    if (m_animDuration == -1)
        m_animDuration = 0;
    else if (m_animDuration == 0)
        m_animDuration = 0.25f;
    m_flags = slotFlagsFor(m_complicationDictionary);
    // The change reads the flags when it runs, so a burst of changes ends in the last state.
    later([this] {
        QXAnimator::animateWithDurationAnimationCompletionHandler(
            m_animDuration,
            [this] {
                // The queued change may find a row without containers; a null city height stands
                // for that and skips it.
                if (m_cityHeight)
                    applySlotStatus();
            },
            [self = QPointer<ZVClockUnitViewBase>(this)] {
                // The row or its placer may be gone when the animation ends, so both are checked.
                if (self && self->m_manager)
                    self->m_manager->containersAnimDidComplete();
            });
    });
}

void ZVClockUnitViewBase::setIsDeleteCityModeVisible(bool visible)
{
    if (!hasDeleteMode())
        return;
    if (!m_isInitCompleted && !visible)
        return;
    // A row that does not allow the mode, such as the settings preview, stores false even when it
    // is switched on.
    m_isDeleteCityModeVisible = visible && deleteModeAllowed();
    if (!m_manager)
        return;
    // The button is there before its area opens. On the way back it is removed only when the
    // closing animation has ended.
    if (m_isDeleteCityModeVisible)
        m_manager->addDeleteButton();
    applyDeleteMode(m_animDurationDelete);
}

void ZVClockUnitViewBase::applyDeleteMode(float duration)
{
    const bool on = m_isDeleteCityModeVisible;
    // The state and duration are copied into the change, so each queued change shows the state it
    // was asked for, unlike the slot status, which is read when it runs.
    auto change = [this, on, duration] {
        if (!m_deleteLeading || !m_delete)
            return;
        // The alpha of the views that make room: 0 in delete-city mode, when the button gets 1,
        // and the reverse otherwise.
        const double target = on ? 0 : 1;
        switchConstraints({ { m_deleteLeading, !on }, { m_deleteWidth, on } });
        QXAnimator::animateWithDurationAnimationCompletionHandler(
            std::max(0.f, duration),
            [this, target, duration] {
                for (platform::View* view : viewsHiddenInDeleteMode())
                    if (view)
                        view->setAlphaValue(target);
                m_delete->setAlphaValue(1 - target);
                // The switched constraints move the views only in a layout pass; run inside the
                // animation block, that movement is animated.
                if (m_isInitCompleted && duration > 0)
                    layoutSubtreeIfNeeded();
            },
            [self = QPointer<ZVClockUnitViewBase>(this), on] {
                if (self && self->m_manager && !on)
                    self->m_manager->removeDeleteButton();
            });
    };
    // A row attached while the mode is on passes 0 and must show its button before control
    // returns, so this case skips the queue.
    if (duration == 0)
        change();
    else
        later(change);
}

QString ZVClockUnitViewBase::accessibilityRoleDescription() const
{
    return QXMessagesObject::QXLocalizeString(QStringLiteral("world clock"));
}

QString ZVClockUnitViewBase::accessibilityLabelText() const
{
    // Delete-city mode comes first, giving for example "Paris, Delete", since pressing the row
    // then removes the clock.
    if (m_isDeleteCityModeVisible) {
        const QString city = ZVWorldClocksModel::sharedInstance().cityNameFor(m_bundleIdentifier);
        return QStringLiteral("%1, %2").arg(
            city, QXMessagesObject::QXLocalizeString(QStringLiteral("Delete")));
    }
    if (m_manager)
        return m_manager->accessibilityLabel();
    // A row not built yet (off screen in a long list) still tells which clock it is.
    return m_bundleIdentifier.isEmpty() ? QString()
                                        : ZVWorldClocksModel::sharedInstance().cityNameFor(m_bundleIdentifier);
}

QString ZVClockUnitViewBase::accessibilityHelpText() const
{
    if (m_isDeleteCityModeVisible)
        return accessibilityLabelText();
    // The complications are the placer's, so a row without one has no help text.
    return m_manager ? m_manager->accessibilityHelp() : QString();
}

bool ZVClockUnitViewBase::accessibilityPerformPress()
{
    // The row does not remove itself: it posts its identifier and leaves the removal to whoever
    // observes the notice. Outside delete-city mode a press does nothing.
    if (m_isDeleteCityModeVisible)
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(ZVNotices::worldClocksToBeRemoved), nullptr,
            { { "object", m_bundleIdentifier } });
    return false;
}

bool ZVClockUnitViewBase::accessibilityPerformShowMenu()
{
    if (!hasDeleteMode())
        return false;
    // Climbs to the nearest stack around the row and asks its delegate for the menu. The search
    // ends there even without a delegate, and a row outside a stack finds nothing.
    for (platform::View* view = superview(); view; view = view->superview())
        if (auto* content = qobject_cast<ZVClockCombinedContentView*>(view)) {
            if (worldClockViewsProtocol* delegate = content->delegate())
                delegate->secondarySelectionViewDidChangeWith(this, m_bundleIdentifier);
            break;
        }
    return false;
}

// Takes the row apart from the user of the containers to the containers themselves: placer,
// constraints, bindings, then views. m_isBuilt stays set, so after this call alone buildNow() does
// nothing; releaseWhileOutOfView() clears it for rows that are to come back.
void ZVClockUnitViewBase::removeCustomControl()
{
    if (m_manager) {
        m_manager->removeCustomControl();
        // Clears every container pointer, also those this kind of row never set, so the placer
        // holds none of the views about to go.
        for (auto set : { &ZVClockUnitComplicationsManager::setCityViewContainer,
                 &ZVClockUnitComplicationsManager::setDigitalViewContainer,
                 &ZVClockUnitComplicationsManager::setAnalogViewContainer,
                 &ZVClockUnitComplicationsManager::setWideDigitalViewContainer,
                 &ZVClockUnitComplicationsManager::setBottomLeftComplicationContainer,
                 &ZVClockUnitComplicationsManager::setTopLeftComplicationContainer,
                 &ZVClockUnitComplicationsManager::setTopRightComplicationContainer,
                 &ZVClockUnitComplicationsManager::setBottomRightComplicationContainer,
                 &ZVClockUnitComplicationsManager::setDeleteContainer })
            ((*m_manager).*set)(nullptr);
        m_manager.reset();
    }
    // Only the constraints kept by this class; removeContainers() switches off those of the
    // subclass.
    for (Constraint* c : { m_cityHeight.data(), m_deleteLeading.data(), m_deleteWidth.data() })
        setOn(c, false);
    if (m_icons)
        m_icons->removeCustomControl();
    if (m_selectionComplication)
        m_selectionComplication->removeCustomControl();
    // Unbinding comes before the views go, so a settings change cannot reach a row whose
    // containers are being removed.
    qxunbindToObjectWithKeyPath(this, "complicationDictionary");
    if (hasDeleteMode())
        qxunbindToObjectWithKeyPath(this, "isDeleteCityModeVisible");
    removeContainers();
    m_complicationDictionary.clear();
    // From now on a new identifier is only stored, until another build attaches a placer.
    m_isInitCompleted = false;
}
