/*
 * Lays out a row as a tree of containers and spacers whose sizes mostly follow the city height and
 * the row height. The build makes both members of each pair of rival constraints, with only one
 * active; applySlotStatus() later chooses between them from the slot flags, so changing the look
 * never rebuilds the tree. The base class drives the order: build, text heights, slot status,
 * containers handed to the placer, and at the end the teardown.
 */
#include "app/worldclocks/ZVClockUnitView.h"

#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"
#include "app/clockfaces/placer/ZVClockUnitComplicationsManager.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "app/interfacekit/views/QXViewLight.h"

using A = platform::LayoutAttribute;

// 20 is the city height until the build reads the one for the current text size; by itself it
// makes a row 60 high.
ZVClockUnitView::ZVClockUnitView(QWidget* parent)
    : ZVClockUnitViewBase(20, parent)
{
}

void ZVClockUnitView::buildContainers()
{
    // Back to front: left, right, top-right column, analog guide, analog, delete, selection.
    m_left = addContainer<QXViewLight>(this);
    m_right = addContainer<QXViewLight>(this);
    m_topRight = addContainer<QXViewLight>(this);
    m_guideAnalog = addContainer<QXViewLight>(this);
    m_analog = addContainer<QXViewLight>(this);
    m_delete = addContainer<QXViewLight>(this);

    addCityContainer(m_left);
    // A spacer without height, as wide as the row is high, reserves a centred square for the face.
    // In a row 300 wide and 60 high it spans x = 120 to 180, which leaves the left column 8 to
    // 120.
    equal(m_guideAnalog, A::Top, this, A::Top);
    sized(m_guideAnalog, A::Height, 0);
    equal(m_guideAnalog, A::Width, this, A::Height);
    equal(m_guideAnalog, A::CenterX, this, A::CenterX);

    equal(m_left, A::Leading, this, A::Leading, 8);
    equal(m_left, A::Trailing, m_guideAnalog, A::Leading);
    equal(m_left, A::Top, this, A::Top);
    equal(m_left, A::Bottom, this, A::Bottom);
    // The row is 3 h high when nothing outside sizes it; the list places rows by frame, so this
    // gives way to the frame it is given.
    equal(m_left, A::Height, m_city, A::Height, 0, 3, true, 999);

    equal(m_analog, A::Top, this, A::Top);
    equal(m_analog, A::Bottom, this, A::Bottom);
    equal(m_analog, A::Leading, m_guideAnalog, A::Leading);
    // Ending at the spacer's trailing edge gives the face its full square; ending at the leading
    // edge gives it no width. Both at once would contradict each other, so the second starts
    // inactive.
    m_analogToTrailing = equal(m_analog, A::Trailing, m_guideAnalog, A::Trailing);
    m_analogToLeading = equal(m_analog, A::Trailing, m_guideAnalog, A::Leading, 0, 1, false);

    equal(m_right, A::Top, this, A::Top);
    equal(m_right, A::Bottom, this, A::Bottom);
    // The time column starts after the face, at 180 in the same example, or takes over its space
    // from 120 when the row is digital.
    m_rightToTrailing = equal(m_right, A::Leading, m_guideAnalog, A::Trailing);
    m_rightToLeading = equal(m_right, A::Leading, m_guideAnalog, A::Leading, 0, 1, false);
    equal(m_right, A::Trailing, m_topRight, A::Leading, -8);

    m_ledWidth = sized(m_topRight, A::Width, 0);
    // Written from the row's side, so a positive constant moves the column inwards: with 6, a
    // column 9 wide ends at 294 and starts at 285, and the time column ends 8 before it, at 277.
    m_ledInset = equal(this, A::Trailing, m_topRight, A::Trailing, 0);

    equal(m_delete, A::Top, this, A::Top);
    equal(m_delete, A::Bottom, this, A::Bottom);
    equal(m_delete, A::Trailing, this, A::Trailing);
    // m_deleteLeading keeps the delete area at no width and m_deleteWidth makes it a square as
    // high as the row. applyDeleteMode() in the base class switches between them.
    m_deleteLeading = sized(m_delete, A::Width, 0, true, 750);
    m_deleteWidth = equal(m_delete, A::Width, m_delete, A::Height, 0, 1, false, 750);

    // Left: the city in the middle third, or half a city height higher with a bottom-left slot.
    m_leftThirdTop = addContainer<QXViewLight>(m_left);
    m_leftHalfThirdTop = addContainer<QXViewLight>(m_left);
    m_leftHalfBottom = addContainer<QXViewLight>(m_left);
    m_bottomLeft = addContainer<QXViewLight>(m_left);
    m_icons = addContainer<QXMiniComplicationContainerView>(m_left);
    for (QXViewLight* guide : { m_leftThirdTop.data(), m_leftHalfThirdTop.data() }) {
        sized(guide, A::Width, 0);
        equal(guide, A::Leading, m_left, A::Leading);
        equal(guide, A::Height, m_city, A::Height, 0, 0.5);
    }
    equal(m_leftThirdTop, A::Bottom, m_leftHalfThirdTop, A::Top);
    equal(m_leftHalfThirdTop, A::Bottom, m_city, A::Top);
    // Two spacers of half a city height are stacked above the city. With both inside the column a
    // city 20 high starts at 20; with the first one pushed above the top edge it starts at 10.
    m_leftCityMiddle = equal(m_leftThirdTop, A::Top, m_left, A::Top);
    m_leftCityUpper = equal(m_leftThirdTop, A::Bottom, m_left, A::Top, 0, 1, false);
    sized(m_leftHalfBottom, A::Width, 0);
    equal(m_leftHalfBottom, A::Leading, m_left, A::Leading);
    equal(m_leftHalfBottom, A::Bottom, m_left, A::Bottom);
    equal(m_leftHalfBottom, A::Height, m_left, A::Height, 0, 0.5);
    equal(m_bottomLeft, A::Leading, m_left, A::Leading);
    equal(m_bottomLeft, A::Trailing, m_left, A::Trailing);
    // The slot starts at half the row's height, 30 of 60, which is just where the raised city, 10
    // to 30, ends.
    equal(m_bottomLeft, A::Top, m_leftHalfBottom, A::Top);
    m_leftSmallHeight = sized(m_bottomLeft, A::Height, initialSmallHeight);
    equal(m_icons, A::Leading, m_left, A::Leading);
    equal(m_icons, A::Trailing, m_left, A::Trailing);
    equal(m_icons, A::Bottom, m_left, A::Bottom);
    equal(m_icons, A::Height, m_city, A::Height, 0, 0.5);

    // Right: the time centred, or moved up with the bottom-right slot just below it.
    m_digital = addContainer<QXViewLight>(m_right);
    m_rightThirdTop = addContainer<QXViewLight>(m_right);
    m_rightHalfTop = addContainer<QXViewLight>(m_right);
    m_rightThirdBottom = addContainer<QXViewLight>(m_right);
    m_bottomRight = addContainer<QXViewLight>(m_right);
    equal(m_digital, A::Leading, m_right, A::Leading);
    equal(m_digital, A::Trailing, m_right, A::Trailing);
    // Next to a face the time is as high as the city; alone it is 1.6 times that, 32 for a city of
    // 20.
    m_timeHeightAnalog = equal(m_digital, A::Height, m_city, A::Height);
    m_timeHeightDigital = equal(m_digital, A::Height, m_city, A::Height, 0, 1.6, false);
    for (QXViewLight* guide : { m_rightThirdTop.data(), m_rightHalfTop.data(), m_rightThirdBottom.data() }) {
        sized(guide, A::Width, 0);
        equal(guide, A::Leading, m_right, A::Leading);
    }
    equal(m_rightThirdTop, A::Top, m_right, A::Top);
    equal(m_rightThirdTop, A::Height, m_city, A::Height);
    // The raised time ends 0.65 of its own height below the top third. For a city of 20 beside a
    // face that is 20 + 13 = 33, so the time spans 13 to 33 instead of the centred 20 to 40.
    equal(m_rightHalfTop, A::Height, m_digital, A::Height, 0, 0.65);
    equal(m_rightHalfTop, A::Top, m_rightThirdTop, A::Bottom);
    m_rightTimeMiddle = equal(m_digital, A::CenterY, m_right, A::CenterY);
    m_rightTimeUpper = equal(m_digital, A::Bottom, m_rightHalfTop, A::Bottom, 0, 1, false);
    equal(m_rightThirdBottom, A::Height, m_city, A::Height);
    equal(m_rightThirdBottom, A::Top, m_digital, A::Bottom);
    equal(m_bottomRight, A::Leading, m_right, A::Leading);
    equal(m_bottomRight, A::Trailing, m_right, A::Trailing);
    m_rightSmallHeight = sized(m_bottomRight, A::Height, initialSmallHeight);
    // The slot is centred in a band one city height high right below the time. Under a time ending
    // at 33 the band is 33 to 53, and a slot 14 high lies at 36 to 50.
    equal(m_bottomRight, A::CenterY, m_rightThirdBottom, A::CenterY);

    // The top-right column follows the time vertically.
    equal(m_topRight, A::Top, m_digital, A::Top);
    equal(m_topRight, A::Bottom, m_digital, A::Bottom);

    // The row's width does not grow with the text size: at the larger sizes the city, the time and
    // the texts under them shrink to fit their columns (no smaller than the default size) rather
    // than be cut short.
    for (QXViewLight* column : { m_city.data(), m_digital.data(), m_bottomLeft.data(), m_bottomRight.data() })
        column->setProperty(QXTextLabel::shrinksTextToDefaultSizeProperty, true);

    addSelectionStrip(this, true, StripEdge::Leading);
}

QSizeF ZVClockUnitView::intrinsicContentSize() const
{
    // Read from the text size rather than the built constraint: the list asks before the build.
    return QSizeF(-1,
        3
            * QXLayoutContraintsForTextAttribute::sharedInstance()
                  .heightConstraintForComplicationCityNameAttributes());
}

// The height passed in is not needed: what depends on the city follows it through multipliers. The
// two small slots have a text size of their own and need new constants.
void ZVClockUnitView::cityHeightDidChange(float)
{
    const float small = QXLayoutContraintsForTextAttribute::sharedInstance()
                            .heightConstraintForComplicationSmallAttributes();
    m_leftSmallHeight->setConstant(small);
    m_rightSmallHeight->setConstant(small);
}

// The placer only gets pointers to containers the row goes on managing; the base class sets them
// back to null before removeContainers() runs.
void ZVClockUnitView::giveContainersToPlacer(ZVClockUnitComplicationsManager& placer)
{
    placer.setCityViewContainer(m_city);
    placer.setDigitalViewContainer(m_digital);
    placer.setAnalogViewContainer(m_analog);
    placer.setBottomLeftComplicationContainer(m_bottomLeft);
    placer.setTopRightComplicationContainer(m_topRight);
    placer.setBottomRightComplicationContainer(m_bottomRight);
    placer.setDeleteContainer(m_delete);
}

void ZVClockUnitView::applySlotStatus()
{
    // Runs inside the animation block of updateSlotStatus(). Settling the older layout first means
    // the pass at the end animates only what changes here.
    if (isAnimatedLayout())
        layoutSubtreeIfNeeded();
    // A top-right complication makes a 9-point column 6 points inside the trailing edge.
    m_ledWidth->setConstant(isLedComp() ? 9 : 0);
    m_ledInset->setConstant(isLedComp() ? 6 : 0);
    // Empty slots only turn transparent. Their containers and constraints stay, ready for a
    // complication chosen later.
    m_bottomRight->setAlphaValue(isRightComp() ? 1 : 0);
    m_bottomLeft->setAlphaValue(isLeftComp() ? 1 : 0);
    const bool digital = isDigital();
    // Each pair gets opposite values, so exactly one of its two constraints ends up active,
    // whatever the state before.
    switchConstraints({
        { m_rightTimeMiddle, !isRightComp() },
        { m_rightTimeUpper, isRightComp() },
        { m_leftCityMiddle, !isLeftComp() },
        { m_leftCityUpper, isLeftComp() },
        // Digital: the analog area collapses and the time, 1.6 h high, takes the middle.
        { m_rightToTrailing, !digital },
        { m_analogToTrailing, !digital },
        { m_rightToLeading, digital },
        { m_analogToLeading, digital },
        { m_timeHeightAnalog, !digital },
        { m_timeHeightDigital, digital },
    });
    if (isAnimatedLayout())
        layoutSubtreeIfNeeded();
}

void ZVClockUnitView::removeContainers()
{
    // A row that was never built reaches this too, with null pointers throughout, which setOn()
    // and the checks below pass over.
    for (Constraint* c : { m_rightToTrailing.data(), m_rightToLeading.data(), m_analogToTrailing.data(),
             m_analogToLeading.data(), m_leftCityMiddle.data(), m_leftCityUpper.data(),
             m_rightTimeMiddle.data(), m_rightTimeUpper.data(), m_ledWidth.data(), m_ledInset.data(),
             m_leftSmallHeight.data(), m_rightSmallHeight.data(), m_timeHeightAnalog.data(),
             m_timeHeightDigital.data() })
        setOn(c, false);
    // Inner views are listed before the views that hold them, so each is taken out while its
    // parent is still in place.
    QList<platform::View*> views;
    for (QXViewLight* view : { m_guideAnalog, m_leftHalfThirdTop, m_leftThirdTop, m_leftHalfBottom,
             m_rightThirdTop, m_rightHalfTop, m_rightThirdBottom })
        views << view;
    views << m_icons.data();
    for (QXViewLight* view :
        { m_city, m_bottomLeft, m_digital, m_bottomRight, m_left, m_right, m_topRight, m_analog, m_delete })
        views << view;
    views << m_selectionComplication.data() << m_selection.data();
    for (platform::View* view : views)
        if (view)
            QXViewLight::removeView(view);
    // Deletion waits for the event loop and starts only after every view has been detached, so
    // code still running in one of them can finish.
    for (platform::View* view : views)
        if (view)
            view->deleteLater();
}
