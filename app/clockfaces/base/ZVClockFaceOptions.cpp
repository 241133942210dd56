/*
 * Supplies the option words that steer how a clock is drawn and the test that limits redraws to
 * one a minute. An override kept in a function-local static wins over the settings for the whole
 * process until it is set back to none.
 */
#include "app/clockfaces/base/ZVClockFaceOptions.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/support/WorldClockRecord.h"

#include <cmath>

namespace ZVClockFaceOptions {

namespace {
std::optional<quint32>& overrideOption()
{
    static std::optional<quint32> option;
    return option;
}
} // namespace

quint32 globalClockOption()
{
    if (overrideOption())
        return *overrideOption();
    // Without a settings model the field is 0, so no option bit is set.
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    return model ? model->clockTimeAndDateOption() : 0;
}

void setGlobalClockOptionOverride(std::optional<quint32> option)
{
    overrideOption() = option;
}

quint32 customTimeFormat(const QVariantMap& record)
{
    // Asked by every clock face on every tick: the key is made once rather than from its Latin-1
    // form on each call.
    static const QString key = QString::fromLatin1(WorldClockRecord::customTimeFormatKey);
    return static_cast<quint32>(WorldClockRecord::integerValue(record.value(key)));
}

quint32 addMarsBits(quint32 field, quint32 custom, bool isOnMars)
{
    if (!isOnMars || !(custom & ZVTimeFormatOptions::MarsOverrideActive))
        return field;
    // Mean solar time wins when the record has both bits, so one solar kind at most is added; with
    // neither, the field comes back unchanged.
    if (custom & ZVTimeFormatOptions::MarsLocalMeanSolarTime)
        return field | ZVTimeFormatOptions::MarsLocalMeanSolarTime;
    return field | (custom & ZVTimeFormatOptions::MarsLocalTrueSolarTime);
}

bool isNewMinute(double date, std::optional<double> lastMinuteStart)
{
    if (!lastMinuteStart)
        return true;
    // Rounding down keeps minutes distinct below zero too: -1 lies in minute -1, where truncation
    // would put it in minute 0.
    return std::floor(date / 60.0) != std::floor(*lastMinuteStart / 60.0);
}

} // namespace ZVClockFaceOptions
