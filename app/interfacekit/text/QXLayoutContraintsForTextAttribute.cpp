/*
 * Turns the font of a text role into a row height for layout. Each query asks QXTextAttribute for
 * the role's current attribute set and passes it with a factor to constantFor, which scales the
 * corrected cap height and rounds up. Nothing is stored between calls, so after a change of text
 * size the caller has to ask again and set the new constant itself.
 */
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"

#include "app/interfacekit/text/QXTextAttribute.h"

#include <cmath>

QXLayoutContraintsForTextAttribute& QXLayoutContraintsForTextAttribute::sharedInstance()
{
    static QXLayoutContraintsForTextAttribute* instance
        = new QXLayoutContraintsForTextAttribute(); // lives until the process ends
    return *instance;
}

// The cap height arrives already rounded up and one unit larger, and the product is rounded up
// again. A corrected height of 11 with factor 1.6 gives 17.6, so the constant is 18.
float QXLayoutContraintsForTextAttribute::constantFor(const QXTextAttributes& attributes, double factor)
{
    const double capHeight = QXTextAttribute::sharedInstance().correctedCapHeightForAttributes(attributes);
    return static_cast<float>(std::ceil(capHeight * factor));
}

namespace {
QXTextAttribute& roles()
{
    return QXTextAttribute::sharedInstance();
}
} // namespace

float QXLayoutContraintsForTextAttribute::heightConstraintForMonthtitle() const
{
    return constantFor(roles().monthTitleAttributes(), 1.6);
}
float QXLayoutContraintsForTextAttribute::heightConstraintForMonthtitleBig() const
{
    return constantFor(roles().monthTitleBigAttributes(), 1.6);
}
// The two false flags affect just the paragraph style, not the font, so the height holds for
// either orientation and side.
float QXLayoutContraintsForTextAttribute::heightConstraintForComplicationCityNameAttributes() const
{
    return constantFor(roles().complicationStandardAttributeIsHorizontalIsLeft(false, false), 1.6);
}
float QXLayoutContraintsForTextAttribute::heightConstraintForComplicationMediumAttributes() const
{
    return constantFor(roles().complicationMediumAttributeIsHorizontalIsLeft(false, false), 1.6);
}
float QXLayoutContraintsForTextAttribute::heightConstraintForComplicationClockTouchbarAttributes() const
{
    return constantFor(roles().complicationStandardAttributeTouchbar(), 1.6);
}
float QXLayoutContraintsForTextAttribute::heightConstraintForComplicationSmallAttributes() const
{
    return constantFor(roles().complicationSmallAttributeIsHorizontalIsLeft(false, false), 1.5);
}
float QXLayoutContraintsForTextAttribute::heightConstraintForWeekDayView() const
{
    return constantFor(roles().weekdayHeaderAttributes(), 1.8);
}
float QXLayoutContraintsForTextAttribute::heightConstraintForPrimaryDayView() const
{
    return constantFor(roles().primaryRegularDayAttributes(), 1.6);
}
float QXLayoutContraintsForTextAttribute::heightConstraintForSecondaryDayView() const
{
    return constantFor(roles().secondaryRegularDayAttributes(), 1.4);
}
float QXLayoutContraintsForTextAttribute::heightConstraintForTodayButton() const
{
    return constantFor(roles().complicationTodayButtonAttribute(), 1.4);
}
// A day constant of 18 gives a dot height of 2.7.
float QXLayoutContraintsForTextAttribute::heightConstraintForEventsDot() const
{
    return heightConstraintForPrimaryDayView() * 0.15f;
}
