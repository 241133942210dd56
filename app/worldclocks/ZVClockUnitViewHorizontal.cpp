#include "app/worldclocks/ZVClockUnitViewHorizontal.h"

#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"
#include "app/clockfaces/placer/ZVClockUnitComplicationsManager.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/views/QXInnerContainerForPaddingView.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"
#include "platform/ui/LayoutConstraint.h"

namespace {

using A = platform::LayoutAttribute;
using R = platform::LayoutRelation;
using C = platform::LayoutConstraint;

bool s_runsChangesAtOnce = false;

C* make(platform::View* a, A aa, platform::View* b, A ba, double constant = 0, double multiplier = 1,
    bool active = true, float priority = 1000)
{
    C* c = C::create(a, aa, R::Equal, b, ba, multiplier, constant);
    c->setPriority(priority);
    if (active)
        c->setActive(true);
    return c;
}

C* sized(platform::View* a, A aa, double constant, bool active = true, float priority = 1000)
{
    return make(a, aa, nullptr, A::NotAnAttribute, constant, 1, active, priority);
}

void setOn(C* c, bool on)
{
    if (c)
        c->setActive(on);
}

template <typename T> T* addContainer(platform::View* parent)
{
    // Made without a parent so that adding it shows it: a row is often built after it is on
    // screen, and a child given its parent at birth would stay hidden there.
    auto* view = new T;
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(view);
    return view;
}

} // namespace

ZVClockUnitViewHorizontal::ZVClockUnitViewHorizontal(QWidget* parent)
    : QXViewLightPlus(parent)
{
}

ZVClockUnitViewHorizontal::~ZVClockUnitViewHorizontal()
{
    if (m_manager)
        m_manager->removeCustomControl();
}

void ZVClockUnitViewHorizontal::setRunsChangesAtOnceForTesting(bool atOnce)
{
    s_runsChangesAtOnce = atOnce;
}

void ZVClockUnitViewHorizontal::later(std::function<void()> task)
{
    if (s_runsChangesAtOnce) {
        task();
        return;
    }
    platform::Dispatch::mainQueue(this, std::move(task));
}

void ZVClockUnitViewHorizontal::initCustomControl()
{
    platform::Dispatch::mainQueue(this, [this] { buildNow(); });
}

QXViewLight* ZVClockUnitViewHorizontal::cardView() const
{
    return m_card;
}

float ZVClockUnitViewHorizontal::cityHeight() const
{
    return m_cityHeight ? m_cityHeight->constant() : 20;
}

void ZVClockUnitViewHorizontal::buildNow()
{
    if (m_isBuilt)
        return;
    m_isBuilt = true;
    m_isInitCompleted = false;
    m_animDuration = m_animDurationDelete = -1;

    // Master containers; every size follows the city height h.
    m_card = addContainer<QXInnerContainerForPaddingView>(this);
    m_top = addContainer<QXViewLight>(m_card);
    m_middle = addContainer<QXViewLight>(m_card);
    m_bottom = addContainer<QXViewLight>(m_card);
    m_icons = addContainer<QXMiniComplicationContainerView>(m_card);
    m_analog = addContainer<QXViewLight>(m_middle);
    m_wideDigital = addContainer<QXViewLight>(m_middle);
    m_delete = addContainer<QXViewLight>(m_card);
    m_icons->setIsComplicationForHorizontalView(true);

    m_digital = addContainer<QXViewLight>(m_top);
    m_topRight = addContainer<QXViewLight>(m_top);
    m_bottomRight = addContainer<QXViewLight>(m_top);
    m_city = addContainer<QXViewLight>(m_bottom);
    m_bottomLeft = addContainer<QXViewLight>(m_bottom);
    m_selection = addContainer<QXViewLight>(m_card);
    m_selectionComplication = addContainer<ZVComplicationSelection>(m_selection);
    addEdgeToEdgeConstraintsForSuperviewSubview(m_selection, m_selectionComplication);
    m_selectionComplication->setIsComplicationForHorizontalView(true);
    m_selectionComplication->setIsComplicationOnLeftSide(true);

    m_cityHeight = sized(m_city, A::Height, 20);
    // The card: its width is 7.5 h and its height 9 h when nothing outside constrains it. The
    // list places rows by frame, so the width gives way to the frame it is given (a required
    // width would make a row that is still unplaced reject one of its constraints for good).
    make(m_card, A::Leading, this, A::Leading, 2);
    make(m_card, A::Trailing, this, A::Trailing, -2);
    make(m_card, A::Top, this, A::Top);
    make(m_card, A::Bottom, this, A::Bottom);
    make(m_card, A::Width, m_city, A::Height, 0, 7.5, true, 999);
    make(m_top, A::Leading, m_card, A::Leading, 8);
    make(m_top, A::Trailing, m_card, A::Trailing, -8);
    make(m_top, A::Top, m_card, A::Top);
    make(m_top, A::Bottom, m_middle, A::Top);
    make(m_top, A::Height, m_city, A::Height, 0, 1.15, true, 998);
    make(m_middle, A::Leading, m_card, A::Leading);
    make(m_middle, A::Trailing, m_card, A::Trailing);
    make(m_middle, A::Bottom, m_bottom, A::Top);
    make(m_middle, A::Height, m_city, A::Height, 0, 6, true, 999);
    make(m_bottom, A::Leading, m_card, A::Leading, 8);
    make(m_bottom, A::Trailing, m_card, A::Trailing, -8);
    make(m_bottom, A::Bottom, m_card, A::Bottom);
    make(m_bottom, A::Height, m_city, A::Height, 0, 1.85, true, 998);
    for (QXViewLight* v : { m_analog.data(), m_wideDigital.data() }) {
        make(v, A::Top, m_middle, A::Top);
        make(v, A::Bottom, m_middle, A::Bottom);
        make(v, A::CenterX, m_middle, A::CenterX);
    }
    make(m_analog, A::Width, m_analog, A::Height);
    make(m_wideDigital, A::Width, m_middle, A::Width);
    make(m_delete, A::Top, m_card, A::Top);
    make(m_delete, A::Trailing, m_card, A::Trailing);
    m_deleteLeading = sized(m_delete, A::Width, 0, true, 750);
    m_deleteWidth = sized(m_delete, A::Width, 50, false, 750);
    m_deleteHeight = sized(m_delete, A::Height, 50, true, 750);
    make(m_icons, A::Trailing, m_card, A::Trailing, -8);
    make(m_icons, A::Bottom, m_card, A::Bottom, -4);
    make(m_icons, A::Width, m_city, A::Height, 0, 0.5);
    make(m_icons, A::Height, m_icons, A::Width, 0, 8);

    m_digitalToTrailing = make(m_digital, A::Trailing, m_top, A::Trailing);
    m_ledTrailing = make(m_topRight, A::Trailing, m_top, A::Trailing, 0, 1, false);
    m_digitalToLeading = make(m_digital, A::Leading, m_top, A::Leading);
    m_digitalToCenter = make(m_digital, A::CenterY, m_top, A::CenterY);
    m_digitalToOut = make(m_digital, A::Bottom, m_top, A::Top, 0, 1, false);
    make(m_digital, A::Height, m_city, A::Height);
    make(m_topRight, A::CenterY, m_top, A::CenterY);
    make(m_topRight, A::Height, m_digital, A::Height);
    sized(m_topRight, A::Width, 9);
    make(m_topRight, A::Leading, m_digital, A::Trailing, 8);
    make(m_bottomRight, A::Leading, m_digital, A::Leading);
    make(m_bottomRight, A::Trailing, m_digital, A::Trailing);
    m_topCompToCenter = make(m_bottomRight, A::CenterY, m_top, A::CenterY);
    m_topCompToOutTop = make(m_bottomRight, A::Bottom, m_top, A::Top, 0, 1, false);
    m_topCompToOutBottom = make(m_bottomRight, A::Top, m_top, A::Bottom, 0, 1, false);
    make(m_bottomRight, A::Height, m_city, A::Height, 0, 0.7);
    make(m_city, A::Leading, m_bottom, A::Leading);
    make(m_city, A::Trailing, m_bottom, A::Trailing);
    m_topCity = make(m_city, A::Top, m_bottom, A::Top);
    m_bottomCompToCity = make(m_city, A::Bottom, m_bottomLeft, A::Top);
    m_bottomCompToContainer = make(m_bottomLeft, A::Top, m_bottom, A::Bottom, 0, 1, false);
    make(m_bottomLeft, A::Leading, m_bottom, A::Leading);
    make(m_bottomLeft, A::Trailing, m_bottom, A::Trailing);
    make(m_bottomLeft, A::Height, m_city, A::Height, 0, 0.7);
    make(m_selection, A::Bottom, m_card, A::Bottom);
    make(m_selection, A::Leading, m_card, A::Leading);
    make(m_selection, A::Trailing, m_card, A::Trailing);
    sized(m_selection, A::Height, 2);

    m_isDigital = m_isLeftComp = m_isRightComp = true;
    qxUINeedRefreshDueToDynamicFont();

    auto& prefs = QXPreferencesModel::sharedInstance();
    if (prefs.worldClockModel())
        qxbindToObjectWithKeyPath(
            this, "complicationDictionary", prefs.worldClockModel(), "complicationDictionary");
    if (prefs.menusModel())
        qxbindToObjectWithKeyPath(
            this, "isDeleteCityModeVisible", prefs.menusModel(), "isDeleteCityModeVisible");
    m_isInitCompleted = true;
    setBundleIdentifier(m_bundleIdentifier);
}

void ZVClockUnitViewHorizontal::qxUINeedRefreshDueToDynamicFont()
{
    QXViewLightPlus::qxUINeedRefreshDueToDynamicFont();
    if (!m_cityHeight)
        return;
    const float h = QXLayoutContraintsForTextAttribute::sharedInstance()
                        .heightConstraintForComplicationCityNameAttributes();
    m_cityHeight->setConstant(h);
    m_deleteWidth->setConstant(2.2 * h);
    m_deleteHeight->setConstant(2.2 * h);
}

void ZVClockUnitViewHorizontal::setBundleIdentifier(const QString& identifier)
{
    m_bundleIdentifier = identifier;
    if (m_isInitCompleted)
        attachPlacer();
}

void ZVClockUnitViewHorizontal::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    if (m_manager)
        m_manager->setIsActiveVisible(visible);
}

void ZVClockUnitViewHorizontal::attachPlacer()
{
    if (m_manager)
        m_manager->removeCustomControl();
    m_manager = std::make_unique<ZVClockUnitComplicationsManager>();
    m_manager->setIsComplicationForHorizontalView(true);
    m_manager->setCityViewContainer(m_city);
    m_manager->setDigitalViewContainer(m_digital);
    m_manager->setAnalogViewContainer(m_analog);
    m_manager->setWideDigitalViewContainer(m_wideDigital);
    m_manager->setBottomLeftComplicationContainer(m_bottomLeft);
    m_manager->setTopRightComplicationContainer(m_topRight);
    m_manager->setBottomRightComplicationContainer(m_bottomRight);
    m_manager->setDeleteContainer(m_delete);
    m_manager->setBundleIdentifier(m_bundleIdentifier);
    m_manager->complicationsDidChange();
    m_manager->setIsActiveVisible(m_isActiveVisible);
    if (m_selectionComplication)
        m_selectionComplication->setBundleIdentifier(m_bundleIdentifier);
    if (m_icons)
        m_icons->setBundleIdentifier(m_bundleIdentifier);
    auto* menus = QXPreferencesModel::sharedInstance().menusModel();
    if (menus && menus->isDeleteCityModeVisible()) {
        m_animDurationDelete = 0;
        m_isDeleteCityModeVisible = true;
        m_manager->addDeleteButton();
        applyDeleteMode(0);
    }
    m_animDurationDelete = 0.25f;
    m_manager->setIsInitCompleted(true);
}

void ZVClockUnitViewHorizontal::setComplicationDictionary(const QVariantMap& dictionary)
{
    m_complicationDictionary = dictionary;
    if (m_manager)
        m_manager->complicationsDidChange();
    updateSlotStatus();
}

void ZVClockUnitViewHorizontal::updateSlotStatus()
{
    if (m_animDuration == -1)
        m_animDuration = 0;
    else if (m_animDuration == 0)
        m_animDuration = 0.25f;
    const QVariantMap& d = m_complicationDictionary;
    const QString none = QString::fromLatin1(ZVClockUnitComplicationsManager::noneIdentifier);
    m_isDigital = d.value("isDigital").toBool();
    // An absent slot array is read as "none", as the placer reads it, so the row hides the
    // container instead of leaving an empty gap for a complication that never comes.
    m_isLedComp = ZVClockUnitComplicationsManager::identifierForKey(d, "rightComplications") != none;
    m_isLeftComp = ZVClockUnitComplicationsManager::identifierForKey(d, "leftComplications") != none;
    m_isRightComp = ZVClockUnitComplicationsManager::identifierForKey(d, "bottomComplications") != none;
    later([this] {
        const float duration = m_animDuration;
        QXAnimator::animateWithDurationAnimationCompletionHandler(
            duration, [this] { applySlotStatus(); },
            [self = QPointer<ZVClockUnitViewHorizontal>(this)] {
                if (self && self->m_manager)
                    self->m_manager->containersAnimDidComplete();
            });
    });
}

void ZVClockUnitViewHorizontal::applySlotStatus()
{
    if (!m_cityHeight)
        return;
    const bool animated = m_isInitCompleted && m_animDuration > 0;
    if (animated)
        layoutSubtreeIfNeeded();
    // Every constraint that goes off is turned off before any comes on, so that no two
    // placements of one container are ever required together.
    QList<C*> on;
    QList<C*> off;
    auto choose = [&](C* c, bool active) { (active ? on : off).append(c); };
    choose(m_digitalToTrailing, !m_isLedComp);
    choose(m_ledTrailing, m_isLedComp);
    choose(m_bottomCompToContainer, !m_isLeftComp);
    choose(m_bottomCompToCity, m_isLeftComp);
    m_bottomLeft->setAlphaValue(m_isLeftComp ? 1 : 0);
    if (m_isDigital) {
        m_analog->setAlphaValue(0);
        m_wideDigital->setAlphaValue(1);
        choose(m_digitalToCenter, false);
        choose(m_digitalToOut, true);
        choose(m_topCompToOutBottom, false);
        choose(m_topCompToOutTop, !m_isRightComp);
        choose(m_topCompToCenter, m_isRightComp);
        m_bottomRight->setAlphaValue(m_isRightComp ? 1 : 0);
    } else {
        m_analog->setAlphaValue(1);
        m_wideDigital->setAlphaValue(0);
        choose(m_digitalToOut, false);
        choose(m_digitalToCenter, true);
        choose(m_topCompToOutTop, false);
        choose(m_topCompToCenter, false);
        choose(m_topCompToOutBottom, true);
    }
    for (C* c : off)
        setOn(c, false);
    for (C* c : on)
        setOn(c, true);
    if (animated)
        layoutSubtreeIfNeeded();
}

void ZVClockUnitViewHorizontal::setIsDeleteCityModeVisible(bool visible)
{
    if (!m_isInitCompleted && !visible)
        return;
    m_isDeleteCityModeVisible = visible;
    if (!m_manager)
        return;
    if (visible)
        m_manager->addDeleteButton();
    applyDeleteMode(m_animDurationDelete);
}

void ZVClockUnitViewHorizontal::applyDeleteMode(float duration)
{
    const bool on = m_isDeleteCityModeVisible;
    auto change = [this, on, duration] {
        if (!m_deleteLeading)
            return;
        const double target = on ? 0 : 1;
        setOn(on ? m_deleteLeading : m_deleteWidth, false);
        setOn(on ? m_deleteWidth : m_deleteLeading, true);
        QXAnimator::animateWithDurationAnimationCompletionHandler(
            std::max(0.f, duration),
            [this, target, duration] {
                m_topRight->setAlphaValue(target);
                m_digital->setAlphaValue(target);
                m_delete->setAlphaValue(1 - target);
                if (m_isInitCompleted && duration > 0)
                    layoutSubtreeIfNeeded();
            },
            [self = QPointer<ZVClockUnitViewHorizontal>(this), on] {
                if (self && self->m_manager && !on)
                    self->m_manager->removeDeleteButton();
            });
    };
    if (duration == 0)
        change();
    else
        later(change);
}

QString ZVClockUnitViewHorizontal::accessibilityLabelText() const
{
    if (m_isDeleteCityModeVisible) {
        const QString city = ZVWorldClocksModel::sharedInstance().cityNameFor(m_bundleIdentifier);
        return QStringLiteral("%1, %2").arg(city, QXMessagesObject::QXLocalizeString("Delete"));
    }
    return m_manager ? m_manager->accessibilityLabel() : QString();
}

QString ZVClockUnitViewHorizontal::accessibilityHelpText() const
{
    if (m_isDeleteCityModeVisible)
        return accessibilityLabelText();
    return m_manager ? m_manager->accessibilityHelp() : QString();
}

bool ZVClockUnitViewHorizontal::accessibilityPerformPress()
{
    if (m_isDeleteCityModeVisible)
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(ZVWorldClocksModel::worldClocksToBeRemovedNotice), nullptr,
            { { "object", m_bundleIdentifier } });
    return false;
}

void ZVClockUnitViewHorizontal::removeCustomControl()
{
    if (m_manager) {
        m_manager->removeCustomControl();
        m_manager.reset();
    }
    if (m_icons)
        m_icons->removeCustomControl();
    if (m_selectionComplication)
        m_selectionComplication->removeCustomControl();
    qxunbindToObjectWithKeyPath(this, "complicationDictionary");
    qxunbindToObjectWithKeyPath(this, "isDeleteCityModeVisible");
    for (QXViewLight* v :
        { static_cast<QXViewLight*>(m_icons.data()), static_cast<QXViewLight*>(m_card.data()) })
        if (v)
            QXViewLight::removeView(v);
    if (m_card)
        m_card->deleteLater();
    m_isInitCompleted = false;
}
