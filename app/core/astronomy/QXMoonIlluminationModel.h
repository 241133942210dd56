#pragma once

#include "platform/core/Date.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The Moon at an instant: the lunation's progress, the lit fraction, waxing or waning, the phase's
// name and the four principal phases of the lunation, assembled into the moon-phase module's
// tooltip. Julian dates are days of Universal Time. Stateless.
class QXMoonIlluminationModel {
public:
    struct PhaseResult {
        double lunation = 0;           // fraction of the lunation since new moon, 0..1
        double illuminated = 0;        // lit fraction of the disc
        double age = 0;                // days
        double moonDistance = 0;       // km
        double moonAngularDiameter = 0; // degrees
        double sunDistance = 0;        // km
        double sunAngularDiameter = 0; // degrees
    };

    static constexpr const char* newMoonStartKey = "New Moon Start";
    static constexpr const char* firstQuarterKey = "First Quarter";
    static constexpr const char* fullMoonKey = "Full Moon";
    static constexpr const char* thirdQuarterKey = "Third Quarter";

    // The tooltip; nothing (and the out-values untouched) without a date.
    static std::optional<QString> moonIlluminationAtDateIllumiationWaxing(std::optional<platform::Date> date,
                                                                          double& illuminated, bool& waxing);
    // The untranslated phase-name key for an illuminated fraction and waxing flag.
    static QString phaseNameKey(double illuminated, bool waxing);
    // "New Moon Start", "First Quarter", "Full Moon", "Third Quarter" -> platform::Date.
    static QVariantMap moonPhasesAroundDate(platform::Date date);
    static QString toolTipContentAndMoonPhases(const QVariantMap& record, const QVariantMap& phases);

    static PhaseResult phase(double julianDate);
    static double keplerEcc(double meanAnomaly, double eccentricity);
    // New moon, first quarter, full moon and last quarter (Julian dates) of the lunation of that date.
    static QList<double> moonQuartersMonthDay(double year, double month, double day);
    static double julianDateFromDate(platform::Date date);
    static double j2000DateFromDate(platform::Date date);
    static platform::Date dateFromJulian(double julianDate);

    // The older series for the principal phases.
    static double meanphaseK(double julianDate, double k);
    // Nothing for a selector other than 0, 0.25, 0.5 or 0.75 (within 0.01).
    static std::optional<double> truephasePhase(double k, double selector);
    static QList<double> phasehunt(double julianDate);
    static void jyearYyMmDd(double julianDate, double& year, double& month, double& day);
};
