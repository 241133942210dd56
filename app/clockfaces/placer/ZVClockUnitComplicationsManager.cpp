/*
 * Fills the containers of one world-clock row with views and swaps them as the appearance settings
 * change. setBundleIdentifier sets the clock, places the city name and time text and runs the
 * first pass of updateSlots; containersAnimDidComplete runs the second, which takes out what the
 * settings no longer want. Clock views come and go through one pair of methods, which keeps the
 * followers of the hand-over in step with the containers. The containers have to be set before
 * setBundleIdentifier, since a null one is skipped.
 */
#include "app/clockfaces/placer/ZVClockUnitComplicationsManager.h"

#include "app/clockfaces/analog/QXAnalogClockComplicationCommon.h"
#include "app/clockfaces/base/ZVPlaceableView.h"
#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/clockfaces/deletebutton/QXDeleteButton.h"
#include "app/clockfaces/digital/QXDigitalClockComplicationCommon.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/clockfaces/placer/ZVComplicationManager.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

namespace {
// Gives null both for a null view and for one that is no ZVPlaceableView, so it can be applied
// straight to firstView; callers test only the result.
ZVPlaceableView* placeable(platform::View* view)
{
    return dynamic_cast<ZVPlaceableView*>(view);
}

// Without a world-clock model the map is empty, and identifierForKey then reads each corner as
// none.
QVariantMap complicationDictionary()
{
    RBPrefAppearanceModel* model = QXPreferencesModel::sharedInstance().worldClockModel();
    return model ? model->complicationDictionary() : QVariantMap();
}

bool wantsDigital()
{
    RBPrefAppearanceModel* model = QXPreferencesModel::sharedInstance().worldClockModel();
    return model && model->digitalAnalogDigital() != 0;
}
} // namespace

ZVClockUnitComplicationsManager::ZVClockUnitComplicationsManager(QObject* parent)
    : QObject(parent)
    , m_handOver(new ZVClockHandOver(this))
{
}

// The first subview stands for the content of a container. A null container counts as an empty
// one, which lets callers pass unset containers.
platform::View* ZVClockUnitComplicationsManager::firstView(QXViewLight* container)
{
    if (!container)
        return nullptr;
    const QList<platform::View*> views = container->subviews();
    return views.isEmpty() ? nullptr : views.first();
}

QString ZVClockUnitComplicationsManager::labelOf(QXViewLight* container)
{
    ZVPlaceableView* view = placeable(firstView(container));
    return view ? view->placedAccessibilityLabel() : QString();
}

// Only the first entry of the array counts: a slot holding "com.complication.date" gives that
// string, while an array whose first string is empty gives noneIdentifier.
QString ZVClockUnitComplicationsManager::identifierForKey(const QVariantMap& dictionary, const QString& key)
{
    const QVariantList slot = dictionary.value(key).toList();
    if (slot.isEmpty())
        return QString::fromLatin1(noneIdentifier);
    const QString identifier = slot.first().toString();
    return identifier.isEmpty() ? QString::fromLatin1(noneIdentifier) : identifier;
}

void ZVClockUnitComplicationsManager::addSubViewInContainerIsContainerLeftSide(
    platform::View* view, QXViewLight* container, bool isLeft)
{
    // The test on the view also catches identifiers for which instanceViewForIdentifier has
    // nothing to build; the container then stays empty.
    if (!view || !container)
        return;
    container->addSubview(view);
    QXViewLight::addEdgeToEdgeConstraintsForSuperviewSubview(container, view);
    if (ZVPlaceableView* placed = placeable(view)) {
        placed->setIsComplicationForHorizontalView(m_isComplicationForHorizontalView);
        placed->setIsComplicationOnLeftSide(isLeft);
        placed->setClock(m_handOver->clock());
        // setClock hands over the present clock and the follower passes on later ones. The lambda
        // holds a raw pointer, so the view must be unfollowed before it is deleted.
        m_handOver->follow(view, [placed](const ZVShownClock& clock) { placed->clockDidChange(clock); });
    }
    // setIsActiveVisible reaches only the views present when it is called, so a view placed later
    // picks up the row's stored state here.
    if (ZVPlaceableView* first = placeable(firstView(container)))
        first->setIsActiveVisible(m_isActiveVisible);
}

void ZVClockUnitComplicationsManager::removeViewForContainer(QXViewLight* container)
{
    platform::View* view = firstView(container);
    if (!view)
        return;
    for (LayoutConstraint* constraint : view->constraints())
        constraint->setActive(false);
    // Ends the hand-over before the view goes, otherwise the next clock change would call into a
    // deleted object.
    m_handOver->unfollow(view);
    if (ZVPlaceableView* placed = placeable(view))
        placed->removeCustomControl();
    // Leaving the superview empties the container at once, which updateSlot relies on when it
    // places the successor. The object itself lives on until control returns to the event loop.
    view->removeFromSuperview();
    view->deleteLater();
}

void ZVClockUnitComplicationsManager::setBundleIdentifier(const QString& identifier)
{
    if (m_isDeallocating)
        return;
    // The hand-over needs the new identifier before any view is placed, because placing a view
    // reads the clock from it.
    m_handOver->setBundleIdentifier(identifier);
    addSubViewInContainerIsContainerLeftSide(new ZVCityName, m_cityViewContainer, true);
    if (m_digitalViewContainer) {
        platform::View* time = nullptr;
        if (m_isComplicationForHorizontalView) {
            auto* regular = new ZVClockDigitalRegular;
            regular->setIsTestHorizontalWorldClock(true);
            time = regular;
        } else {
            time = new ZVClockDigitalResizable;
        }
        addSubViewInContainerIsContainerLeftSide(time, m_digitalViewContainer, false);
    }
    complicationsDidChange();
}

void ZVClockUnitComplicationsManager::complicationsDidChange()
{
    updateSlots(true);
}

void ZVClockUnitComplicationsManager::containersAnimDidComplete()
{
    updateSlots(false);
}

// Replaces a slot's view at once when the kind changes, but leaves a slot set to none alone until
// the second pass, so its old view stays through the animation. Going from date to sunrise swaps
// QXComplicationDate for ZVComplicationSunset on the first pass; going from date to none removes
// the date only on the second.
void ZVClockUnitComplicationsManager::updateSlot(
    QXViewLight* container, const QString& identifier, bool isLeft, bool isFirstPass)
{
    if (!container)
        return;
    const bool none = identifier == QLatin1String(noneIdentifier);
    if (!isFirstPass) {
        if (none) {
            removeViewForContainer(container);
            // An empty slot takes no room, whether its array is absent or says none.
            container->setHidden(true);
        }
        return;
    }
    if (none)
        return;
    if (platform::View* current = firstView(container)) {
        // A view already of the wanted class is kept rather than built again. An identifier
        // without a table entry has a null class name, which matches no view, so the old one is
        // removed.
        if (ZVComplicationManager::classNameForIdentifier(identifier)
            == ZVComplicationManager::classNameForView(current))
            return;
        removeViewForContainer(container);
    }
    // Undoes the hiding done by an earlier second pass that found none in this slot.
    container->setHidden(false);
    if (!firstView(container))
        addSubViewInContainerIsContainerLeftSide(
            ZVComplicationManager::instanceViewForIdentifier(identifier), container, isLeft);
}

void ZVClockUnitComplicationsManager::updateSlots(bool isFirstPass)
{
    const QVariantMap dictionary = complicationDictionary();
    // The settings keys do not spell out the corners: leftComplications fills the bottom left,
    // rightComplications the top right and bottomComplications the bottom right.
    updateSlot(m_bottomLeftComplicationContainer,
        identifierForKey(dictionary, QStringLiteral("leftComplications")), true, isFirstPass);
    updateSlot(m_topRightComplicationContainer,
        identifierForKey(dictionary, QStringLiteral("rightComplications")), false, isFirstPass);
    updateSlot(m_bottomRightComplicationContainer,
        identifierForKey(dictionary, QStringLiteral("bottomComplications")), false, isFirstPass);
    updateSlot(m_topLeftComplicationContainer,
        identifierForKey(dictionary, QStringLiteral("topleftComplications")), true, isFirstPass);
    const bool digital = wantsDigital();
    // The faces change in the same two steps as the corners: the wanted one is added on the first
    // pass and the other removed on the second, so the old face is still there while the new one
    // comes in. The firstView test keeps repeated first passes from adding a second face.
    if (m_analogViewContainer) {
        if (isFirstPass && !digital && !firstView(m_analogViewContainer))
            addSubViewInContainerIsContainerLeftSide(new ZVAnalogClock, m_analogViewContainer, false);
        else if (!isFirstPass && digital)
            removeViewForContainer(m_analogViewContainer);
    }
    if (m_isComplicationForHorizontalView && m_wideDigitalViewContainer) {
        if (isFirstPass && digital && !firstView(m_wideDigitalViewContainer))
            addSubViewInContainerIsContainerLeftSide(new ZVDigitalClock, m_wideDigitalViewContainer, false);
        else if (!isFirstPass && !digital)
            removeViewForContainer(m_wideDigitalViewContainer);
    }
    // Lays out the view two levels above the city container at once. This is skipped until the row
    // has reported its init as completed, and when the container is not nested that deep.
    if (isFirstPass && m_isInitCompleted && m_cityViewContainer) {
        platform::View* row
            = m_cityViewContainer->superview() ? m_cityViewContainer->superview()->superview() : nullptr;
        if (row)
            row->layoutSubtreeIfNeeded();
    }
}

void ZVClockUnitComplicationsManager::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    for (QXViewLight* container : { m_bottomLeftComplicationContainer.data(),
             m_topRightComplicationContainer.data(), m_bottomRightComplicationContainer.data(),
             m_topLeftComplicationContainer.data(), m_cityViewContainer.data(), m_analogViewContainer.data(),
             m_digitalViewContainer.data(), m_wideDigitalViewContainer.data() })
        if (ZVPlaceableView* view = placeable(firstView(container)))
            view->setIsActiveVisible(visible);
}

void ZVClockUnitComplicationsManager::addDeleteButton()
{
    // Removing any earlier button first means that repeated calls leave a single one.
    removeDeleteButton();
    if (!m_deleteContainer)
        return;
    auto* button = new QXDeleteButton;
    button->setBundleIdentifier(bundleIdentifier());
    button->setIsComplicationForHorizontalView(m_isComplicationForHorizontalView);
    m_deleteContainer->addSubview(button);
    auto* centre = LayoutConstraint::create(
        button, LayoutAttribute::CenterX, LayoutRelation::Equal, m_deleteContainer, LayoutAttribute::CenterX);
    // Centring gets a priority of its own, so that it can give way to the leading limit when the
    // container is too narrow for both.
    centre->setPriority(750);
    centre->setActive(true);
    LayoutConstraint::create(button, LayoutAttribute::Leading, LayoutRelation::GreaterThanOrEqual,
        m_deleteContainer, LayoutAttribute::Leading)
        ->setActive(true);
    LayoutConstraint::create(
        button, LayoutAttribute::CenterY, LayoutRelation::Equal, m_deleteContainer, LayoutAttribute::CenterY)
        ->setActive(true);
    // Half the container's height; together with the width constraint below, a container 40 high
    // gets a button of 20 by 20.
    LayoutConstraint::create(button, LayoutAttribute::Height, LayoutRelation::Equal, m_deleteContainer,
        LayoutAttribute::Height, 0.5)
        ->setActive(true);
    LayoutConstraint::create(
        button, LayoutAttribute::Width, LayoutRelation::Equal, button, LayoutAttribute::Height)
        ->setActive(true);
    if (m_isInitCompleted)
        m_deleteContainer->layoutSubtreeIfNeeded();
}

// The button never followed the hand-over, so it is taken out here without the unfollow and
// removeCustomControl calls that removeViewForContainer makes.
void ZVClockUnitComplicationsManager::removeDeleteButton()
{
    platform::View* view = firstView(m_deleteContainer);
    if (!view)
        return;
    for (LayoutConstraint* constraint : view->constraints())
        constraint->setActive(false);
    view->removeFromSuperview();
    view->deleteLater();
}

namespace {
// The parts joined by a comma and a blank; an empty slot would be read out as a stray comma.
QString joinedSpokenParts(QStringList parts)
{
    // Trimming serves only the test; the parts kept are joined unchanged. "Paris", a blank part
    // and "Today" become "Paris, Today".
    parts.removeIf([](const QString& part) { return part.trimmed().isEmpty(); });
    return parts.join(QStringLiteral(", "));
}
} // namespace

// Reads out the city, the time and the top right corner. The time comes from the first filled
// container in the order digital text, wide digital, analog, so it is spoken once even while two
// faces are present. The bottom corners go to accessibilityHelp.
QString ZVClockUnitComplicationsManager::accessibilityLabel() const
{
    QString time;
    if (firstView(m_digitalViewContainer))
        time = labelOf(m_digitalViewContainer);
    else if (firstView(m_wideDigitalViewContainer))
        time = labelOf(m_wideDigitalViewContainer);
    else
        time = labelOf(m_analogViewContainer);
    QStringList parts { labelOf(m_cityViewContainer), time };
    if (firstView(m_topRightComplicationContainer))
        parts << labelOf(m_topRightComplicationContainer);
    return joinedSpokenParts(parts);
}

QString ZVClockUnitComplicationsManager::accessibilityHelp() const
{
    QStringList parts;
    if (firstView(m_bottomLeftComplicationContainer))
        parts << labelOf(m_bottomLeftComplicationContainer);
    if (firstView(m_bottomRightComplicationContainer))
        parts << labelOf(m_bottomRightComplicationContainer);
    return joinedSpokenParts(parts);
}

void ZVClockUnitComplicationsManager::removeCustomControl()
{
    // Set before the containers are emptied, because setBundleIdentifier checks it and would
    // otherwise fill them again.
    m_isDeallocating = true;
    for (QXViewLight* container : { m_cityViewContainer.data(), m_digitalViewContainer.data(),
             m_analogViewContainer.data(), m_wideDigitalViewContainer.data(),
             m_bottomLeftComplicationContainer.data(), m_topLeftComplicationContainer.data(),
             m_bottomRightComplicationContainer.data(), m_topRightComplicationContainer.data() })
        removeViewForContainer(container);
}
