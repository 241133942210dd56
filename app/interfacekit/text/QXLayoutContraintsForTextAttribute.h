#pragma once

#include "app/interfacekit/text/QXAttributedString.h"

// Height constants of the constraints that hold texts of some roles, so rows and cells grow with
// the text size: ceil(corrected cap height of the role x a factor).
class QXLayoutContraintsForTextAttribute {
public:
    static QXLayoutContraintsForTextAttribute& sharedInstance();

    float heightConstraintForMonthtitle() const;
    float heightConstraintForMonthtitleBig() const;
    float heightConstraintForComplicationCityNameAttributes() const;
    float heightConstraintForComplicationMediumAttributes() const;
    float heightConstraintForComplicationClockTouchbarAttributes() const;
    float heightConstraintForComplicationSmallAttributes() const;
    float heightConstraintForWeekDayView() const;
    float heightConstraintForPrimaryDayView() const;
    float heightConstraintForSecondaryDayView() const;
    float heightConstraintForTodayButton() const;
    // 0.15 of the day-number constant, not rounded.
    float heightConstraintForEventsDot() const;

private:
    QXLayoutContraintsForTextAttribute() = default;
    static float constantFor(const QXTextAttributes& attributes, double factor);
};
