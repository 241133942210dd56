/*
 * Derives the Moon's lit fraction, its age and the times of the principal phases, and builds the
 * tooltip text from them. A tooltip request converts the date to a Julian date and runs phase for
 * the current state, then runs moonQuartersMonthDay on the calendar date for the four times; both
 * results travel in variant maps that the text builder reads back by key. meanphaseK,
 * truephasePhase, phasehunt and jyearYyMmDd form a separate route to phase times that the tooltip
 * does not use. Nothing is kept between calls.
 */
#include "app/core/astronomy/QXMoonIlluminationModel.h"

#include "app/core/astronomy/Degrees.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "platform/core/Log.h"

#include <QDateTime>
#include <cmath>

namespace {
using namespace astronomy;
constexpr double kSynodicMonth = 29.530588853;

// Folds an angle in degrees into 0..360. floor rounds down rather than toward zero, so negatives
// wrap as well: -90 becomes 270, where fmod would leave -90.
double fixangle(double a)
{
    return a - 360.0 * std::floor(a / 360.0);
}
} // namespace

// The tests run in ascending order, so each needs only its upper limit. A fraction of 0.3 while
// waning gives "Waning Crescent", and 0.5 while waxing gives "First Quarter". Below 0.1 and from
// 0.99 up the waxing flag has no effect.
QString QXMoonIlluminationModel::phaseNameKey(double illuminated, bool waxing)
{
    const QString growing = waxing ? QStringLiteral("Waxing") : QStringLiteral("Waning");
    if (illuminated < 0.1)
        return QStringLiteral("New Moon");
    if (illuminated <= 0.49)
        return QStringLiteral("%1 %2").arg(growing, QStringLiteral("Crescent"));
    if (illuminated < 0.51)
        return QStringLiteral("%1 %2").arg(waxing ? QStringLiteral("First") : QStringLiteral("Last"), QStringLiteral("Quarter"));
    if (illuminated < 0.99)
        return QStringLiteral("%1 %2").arg(growing, QStringLiteral("Gibbous"));
    return QStringLiteral("Full Moon");
}

std::optional<QString> QXMoonIlluminationModel::moonIlluminationAtDateIllumiationWaxing(std::optional<platform::Date> date,
                                                                                      double& illuminated, bool& waxing)
{
    if (!date)
        return std::nullopt;
    const PhaseResult p = phase(julianDateFromDate(*date));
    illuminated = p.illuminated;
    // Half a synodic month, about 14.765 days, separates waxing from waning; an age of exactly
    // 14.765 still counts as waxing.
    waxing = !(p.age > 14.765);
    QVariantMap record;
    record.insert(QStringLiteral("phase"), static_cast<float>(p.lunation));
    record.insert(QStringLiteral("illuminated"), static_cast<float>(p.illuminated));
    record.insert(QStringLiteral("phase_name"), QXMessagesObject::QXLocalizeString(phaseNameKey(p.illuminated, waxing)));
    return toolTipContentAndMoonPhases(record, moonPhasesAroundDate(*date));
}

// Only phase_name and illuminated are read from the record; its numeric phase entry does not reach
// the text.
QString QXMoonIlluminationModel::toolTipContentAndMoonPhases(const QVariantMap& record, const QVariantMap& phases)
{
    auto label = [](const char* key) { return QXMessagesObject::QXLocalizeString(QString::fromLatin1(key)); };
    // A key absent from the map yields a default-constructed date rather than an error, so these
    // keys must match the ones moonPhasesAroundDate inserts.
    auto dateText = [&](const char* key) {
        return QXDateTimeFormatter::sharedInstance().stringLabelTimeWithDateForMoonPhase(
            phases.value(QString::fromLatin1(key)).value<platform::Date>());
    };
    QString text;
    text += QStringLiteral("%1 %2\n").arg(label("New Moon:"), dateText(newMoonStartKey));
    text += QStringLiteral("%1 %2\n").arg(label("First Quarter:"), dateText(firstQuarterKey));
    text += QStringLiteral("%1 %2\n").arg(label("Full Moon:"), dateText(fullMoonKey));
    text += QStringLiteral("%1 %2\n").arg(label("Third Quarter:"), dateText(thirdQuarterKey));
    text += QStringLiteral("----------------------------------\n");
    text += QStringLiteral("%1 %2\n").arg(label("Phase:"), record.value(QStringLiteral("phase_name")).toString());
    // One decimal with a point, like the rest of the tooltip's numbers.
    const double percent = record.value(QStringLiteral("illuminated")).toDouble() * 100.0;
    // The last % has no digit after it, so arg keeps it as a literal percent sign: 0.1234 prints
    // as 12.3%.
    text += QStringLiteral("%1 %2%").arg(label("Illuminated:"), QString::number(percent, 'f', 1));
    return text;
}

QVariantMap QXMoonIlluminationModel::moonPhasesAroundDate(platform::Date date)
{
    // Only the calendar day goes on to the phase series, so two instants on the same day get the
    // same four times.
    const QDate utc = date.toQDateTime().date();
    int year = utc.year();
    // QDate reports year 0 for an invalid date; that case is computed with the year 2000.
    if (year == 0)
        year = 2000;
    else if (year < 1900)
        year += 1900;
    const QList<double> quarters = moonQuartersMonthDay(year, utc.month(), utc.day());
    QVariantMap phases;
    phases.insert(QString::fromLatin1(newMoonStartKey), QVariant::fromValue(dateFromJulian(quarters[0])));
    phases.insert(QString::fromLatin1(firstQuarterKey), QVariant::fromValue(dateFromJulian(quarters[1])));
    phases.insert(QString::fromLatin1(fullMoonKey), QVariant::fromValue(dateFromJulian(quarters[2])));
    phases.insert(QString::fromLatin1(thirdQuarterKey), QVariant::fromValue(dateFromJulian(quarters[3])));
    return phases;
}

// Works in degrees: first the Sun's true longitude, then the Moon's longitude with its periodic
// corrections, then the phase from their difference. The Sun must come first because the Moon's
// corrections use Ls and M.
QXMoonIlluminationModel::PhaseResult QXMoonIlluminationModel::phase(double julianDate)
{
    PhaseResult result;
    const double day = julianDate - 2444238.5;
    const double N = fixangle(0.9856473320990837 * day);
    const double M = fixangle(N + 278.83354 - 282.596403);
    // keplerEcc takes degrees but returns radians, so the next step stays in radians until
    // kDegrees converts its result. The factor 1.01686 there is sqrt((1 + e) / (1 - e)) for e =
    // 0.016718, which turns the eccentric anomaly into the true anomaly.
    double Ec = keplerEcc(M, 0.016718);
    Ec = 2.0 * std::atan(1.0168601118216303 * std::tan(Ec / 2.0)) * kDegrees;
    const double Ls = fixangle(Ec + 282.596403);
    // The divisor is 1 - e * e, which makes F the orbit's semi-major axis divided by the current
    // distance. F therefore divides the distance but multiplies the apparent diameter.
    const double F = (1.0 + 0.016718 * cosd(Ec)) / 0.999720508476;
    result.sunDistance = 149598500.0 / F;
    result.sunAngularDiameter = F * 0.533128;

    const double ml = fixangle(13.1763966 * day + 64.975464);
    const double MM = fixangle(ml - 0.1114041 * day - 349.383063);
    const double Ev = 1.2739 * sind(2.0 * (ml - Ls) - MM);
    const double Ae = 0.1858 * sind(M);
    const double A3 = 0.37 * sind(M);
    // The anomaly is corrected before mEc and A4 are taken, because both are sines of MmP, not of
    // MM.
    const double MmP = MM + Ev - Ae - A3;
    const double mEc = 6.2886 * sind(MmP);
    const double A4 = 0.214 * sind(2.0 * MmP);
    const double lP = ml + Ev + mEc - Ae + A4;
    const double V = 0.6583 * sind(2.0 * (lP - Ls));
    const double lPP = lP + V;
    // Here age is an angle, the Moon's lead over the Sun, and may lie outside 0..360. The cosine
    // is unaffected by that, but lunation needs fixangle: -90 gives an illuminated fraction of
    // 0.5, a lunation of 0.75 and an age of about 22.15 days.
    const double age = lPP - Ls;

    result.illuminated = (1.0 - cosd(age)) / 2.0;
    result.moonDistance = 383242.41154199 / (1.0 + 0.0549 * cosd(MmP + mEc));
    result.moonAngularDiameter = 0.5181 / (result.moonDistance / 384401.0);
    result.lunation = fixangle(age) / 360.0;
    result.age = result.lunation * kSynodicMonth;
    return result;
}

// Solves e - eccentricity * sin(e) = m by Newton's method, starting from the mean anomaly. The
// eccentricity must stay below 1 to keep the divisor above zero.
double QXMoonIlluminationModel::keplerEcc(double meanAnomaly, double eccentricity)
{
    const double m = meanAnomaly * kRadians;
    double e = m;
    double delta;
    do {
        delta = e - eccentricity * std::sin(e) - m;
        // The step is applied before the loop tests delta, so the returned value is one correction
        // past the residual that ended the loop.
        e -= delta / (1.0 - eccentricity * std::cos(e));
    } while (std::abs(delta) > 1e-6);
    return e;
}

QList<double> QXMoonIlluminationModel::moonQuartersMonthDay(double year, double month, double day)
{
    // k counts lunations from the first new moon of 2000. For 15 March 2024 the year fraction is
    // 2.5 / 12, so 24.2083 * 12.3685 = 299.42 and k = 299. floor also picks the earlier new moon
    // for dates before 2000, where the product is negative.
    const double k = std::floor(((month - 1.0 + day / 30.0) / 12.0 + year - 2000.0) * 12.3685);
    // At 12.3685 lunations a year, 1236.85 of them make a century, so T is in centuries.
    const double T = k / 1236.85;
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    const double E = 1.0 - 0.002516 * T - 0.0000074 * T2;

    // These arguments, in degrees, hold for the new moon. The loop below advances them by a
    // quarter of their per-lunation rate, for example 29.10535669 / 4 = 7.27633917, while the
    // terms in T stay at their new-moon values.
    const double M0 = 2.5534 + 29.10535669 * k - 0.0000218 * T2;
    const double Mp0 = 201.5643 + 385.81693528 * k + 0.0107438 * T2 + 0.00001239 * T3 - 0.00000011 * T3;
    const double F0 = 160.7108 + 390.67050274 * k - 0.0016341 * T2 - 0.00000227 * T3 + 0.000000011 * T4;
    const double Om0 = 124.7746 - 1.5637558 * k + 0.0020691 * T2 + 0.00000215 * T3;
    const double A0[7] = { 299.77 + 0.107408 * k - 0.009173 * T2, 251.88 + 0.016321 * k, 251.83 + 26.651886 * k,
                           349.42 + 36.412478 * k, 84.88 + 18.206239 * k, 141.74 + 53.303771 * k,
                           207.14 + 2.453732 * k };
    const double AStep[7] = { 0.026852, 0.00408025, 6.6629715, 9.1031195, 4.55155975, 13.32594275, 0.613433 };
    const double ACoefficient[7] = { 0.000325, 0.000165, 0.000164, 0.000126, 0.00011, 0.000062, 0.00006 };

    // The mean time of the new moon, to which the periodic terms are added. The final constant
    // moves all four results earlier by about 58.2 seconds.
    const double JDE0 = 2451550.09765 + kSynodicMonth * k + 0.0001337 * T2 - 0.00000015 * T3 + 0.00000000073 * T4
        - 0.000673425925925926;

    QList<double> result;
    for (int q = 0; q < 4; ++q) {
        const double M = M0 + q * 7.2763391725;
        const double Mp = Mp0 + q * 96.45423382;
        const double F = F0 + q * 97.667625685;
        const double Om = Om0 - q * 0.39093895;
        double sum = JDE0 + q * 7.38264721325;
        // New and full moon share one set of terms and differ only in the leading coefficients;
        // the quarters have their own set.
        if (q == 0 || q == 2) {
            const bool full = q == 2;
            sum += (full ? -0.40614 : -0.4072) * sind(Mp);
            sum += (full ? 0.17302 : 0.17241) * E * sind(M);
            sum += (full ? 0.01614 : 0.01608) * sind(2 * Mp);
            sum += (full ? 0.01043 : 0.01039) * sind(2 * F);
            sum += (full ? 0.00734 : 0.00739) * E * sind(Mp - M);
            sum += (full ? -0.00515 : -0.00514) * E * sind(Mp + M);
            sum += (full ? 0.00209 : 0.00208) * E * E * sind(2 * M);
            sum += -0.00111 * sind(Mp - 2 * F);
            sum += -0.00057 * sind(Mp + 2 * F);
            sum += 0.00056 * E * sind(2 * Mp + M);
            sum += -0.00042 * sind(3 * Mp);
            sum += 0.00042 * E * sind(M + 2 * F);
            sum += 0.00038 * E * sind(M - 2 * F);
            sum += -0.00024 * E * sind(2 * Mp - M);
            sum += -0.00017 * sind(Om);
            sum += -0.00007 * sind(Mp + 2 * M);
        } else {
            sum += -0.62801 * sind(Mp);
            sum += 0.17172 * E * sind(M);
            sum += 0.00862 * sind(2 * Mp);
            sum += 0.00804 * sind(2 * F);
            sum += 0.00454 * E * sind(Mp - M);
            sum += -0.01183 * E * sind(Mp + M);
            sum += 0.00204 * E * E * sind(2 * M);
            sum += -0.0018 * sind(Mp - 2 * F);
            sum += -0.0007 * sind(Mp + 2 * F);
            sum += 0.00027 * E * sind(2 * Mp + M);
            sum += -0.0004 * sind(3 * Mp);
            sum += 0.00032 * E * sind(M + 2 * F);
            sum += 0.00032 * E * sind(M - 2 * F);
            sum += -0.00034 * E * sind(2 * Mp - M);
            sum += -0.00017 * sind(Om);
            sum += -0.00028 * E * E * sind(Mp + 2 * M);
            const double W = 0.00306 - 0.00038 * E * cosd(M) + 0.00026 * cosd(Mp) - 0.00002 * cosd(Mp - M)
                + 0.00002 * cosd(Mp + M) + 0.00002 * cosd(2 * F);
            // W has opposite signs at the two quarters: it delays the first and advances the last.
            sum += (q == 1) ? W : -W;
        }
        // Small corrections common to all four phases; the largest is 0.000325 day, about 28
        // seconds.
        for (int i = 0; i < 7; ++i)
            sum += ACoefficient[i] * sind(A0[i] + q * AStep[i]);
        result.append(sum);
    }
    return result;
}

double QXMoonIlluminationModel::julianDateFromDate(platform::Date date)
{
    // 2440587.5 is the Julian date of 1970-01-01 00:00 UTC; the half arises because Julian days
    // begin at noon. dateFromJulian is the exact reverse and must use the same constant.
    return date.timeIntervalSince1970() / 86400.0 + 2440587.5;
}

double QXMoonIlluminationModel::j2000DateFromDate(platform::Date date) { return julianDateFromDate(date) - 2451545.0; }

platform::Date QXMoonIlluminationModel::dateFromJulian(double julianDate)
{
    return platform::Date((julianDate - 2440587.5) * 86400.0);
}

// k selects the lunation and carries almost all of the result. julianDate only feeds the slow
// terms in t, so an approximate date is enough.
double QXMoonIlluminationModel::meanphaseK(double julianDate, double k)
{
    const double t = (julianDate - 2415020.0) / 36525.0;
    const double t2 = t * t, t3 = t2 * t;
    return 2415020.75933 + kSynodicMonth * k + 0.0001178 * t2 - 0.000000155 * t3
        + 0.00033 * sind(166.56 + 132.87 * t - 0.009173 * t2);
}

std::optional<double> QXMoonIlluminationModel::truephasePhase(double k, double selector)
{
    // Adding the selector makes k fractional, so every argument below is evaluated at the phase
    // itself, unlike the quarter steps in moonQuartersMonthDay.
    k += selector;
    const double t = k / 1236.85;
    const double t2 = t * t, t3 = t2 * t;
    double pt = 2415020.75933 + kSynodicMonth * k + 0.0001178 * t2 - 0.000000155 * t3
        + 0.00033 * sind(166.56 + 132.87 * t - 0.009173 * t2);
    const double m = 359.2242 + 29.10535608 * k - 0.0000333 * t2 - 0.00000347 * t3;
    const double mp = 306.0253 + 385.81691806 * k + 0.0107306 * t2 + 0.00001236 * t3;
    const double f = 21.2964 + 390.67050646 * k - 0.0016528 * t2 - 0.00000239 * t3;
    if (selector < 0.01 || std::abs(selector - 0.5) < 0.01) {
        pt += (0.1734 - 0.000393 * t) * sind(m) + 0.0021 * sind(2 * m) - 0.4068 * sind(mp) + 0.0161 * sind(2 * mp)
            - 0.0004 * sind(3 * mp) + 0.0104 * sind(2 * f) - 0.0051 * sind(m + mp) - 0.0074 * sind(m - mp)
            + 0.0004 * sind(2 * f + m) - 0.0004 * sind(2 * f - m) - 0.0006 * sind(2 * f + mp)
            + 0.001 * sind(2 * f - mp) + 0.0005 * sind(m + 2 * mp);
    } else if (std::abs(selector - 0.25) < 0.01 || std::abs(selector - 0.75) < 0.01) {
        pt += (0.1721 - 0.0004 * t) * sind(m) + 0.0021 * sind(2 * m) - 0.628 * sind(mp) + 0.0089 * sind(2 * mp)
            - 0.0004 * sind(3 * mp) + 0.0079 * sind(2 * f) - 0.0119 * sind(m + mp) - 0.0047 * sind(m - mp)
            + 0.0003 * sind(2 * f + m) - 0.0004 * sind(2 * f - m) - 0.0006 * sind(2 * f + mp)
            + 0.0021 * sind(2 * f - mp) + 0.0003 * sind(m + 2 * mp) + 0.0004 * sind(m - 2 * mp)
            - 0.0003 * sind(2 * m + mp);
        pt += selector < 0.5 ? 0.0028 - 0.0004 * cosd(m) + 0.0003 * cosd(mp) : -0.0028 + 0.0004 * cosd(m) - 0.0003 * cosd(mp);
    } else {
        // A wrong selector is a programming error; report it rather than ending the program.
        platform::Log::error(QStringLiteral("TRUEPHASE called with invalid phase selector."));
        return std::nullopt;
    }
    return pt;
}

QList<double> QXMoonIlluminationModel::phasehunt(double julianDate)
{
    // The loop only moves forward, so it must begin before the wanted date. 45 days is more than
    // one lunation, which leaves room for the rough estimate of k1.
    double start = julianDate - 45.0;
    double yy = 0, mm = 0, dd = 0;
    jyearYyMmDd(start, yy, mm, dd);
    double k1 = std::floor((yy + (mm - 1) * 0.08333333333333333 - 1900) * 12.3685);
    double nt1 = meanphaseK(start, k1);
    start = nt1;
    double k2 = k1;
    for (;;) {
        start += kSynodicMonth;
        k2 = k1 + 1;
        const double nt2 = meanphaseK(start, k2);
        // The interval is half open: a date exactly on a mean new moon belongs to the lunation
        // that begins there. Mean times decide this, not the corrected ones returned below.
        if (nt1 <= julianDate && julianDate < nt2)
            break;
        nt1 = nt2;
        k1 = k2;
    }
    // Dereferencing is valid because these four selectors are ones truephasePhase accepts. The
    // fifth entry is the new moon that ends the lunation.
    return { *truephasePhase(k1, 0.0), *truephasePhase(k1, 0.25), *truephasePhase(k1, 0.5), *truephasePhase(k1, 0.75),
             *truephasePhase(k2, 0.0) };
}

// Converts to a Gregorian date with years that start in March, which puts the leap day last.
// 2451545.0 gives y = 1999, m = 10, d = 1 before the final shift, and so 1 January 2000.
void QXMoonIlluminationModel::jyearYyMmDd(double julianDate, double& year, double& month, double& day)
{
    double j = std::floor(julianDate + 0.5) - 1721119.0;
    double y = std::floor((4 * j - 1) / 146097.0);
    j = 4 * j - 1 - 146097.0 * y;
    double d = std::floor(j / 4);
    j = std::floor((4 * d + 3) / 1461.0);
    d = std::floor((4 * d + 3 - 1461.0 * j + 4) / 4);
    double m = std::floor((5 * d - 3) / 153.0);
    d = std::floor((5 * d - 3 - 153.0 * m + 5) / 5);
    y = 100 * y + j;
    // Months 0..9 are March to December; 10 and 11 are January and February of the following
    // calendar year.
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        y += 1;
    }
    year = y;
    month = m;
    day = d;
}
