/*
 * Answers from an override shared by the process when one is set, otherwise from the preference,
 * where a missing value counts as off.
 */
#include "platform/ui/touchstrip/TouchStripOption.h"

#include "platform/core/PreferencesSuite.h"

namespace platform {

namespace {
std::optional<bool>& override()
{
    static std::optional<bool> value;
    return value;
}
} // namespace

bool TouchStripOption::isEnabled()
{
    // Tests whether an override is held, so a forced false wins too.
    if (override())
        return *override();
    const QVariant value = PreferencesSuite::standard()->value(QString::fromLatin1(key));
    return value.isValid() && value.toBool();
}

void TouchStripOption::setOverrideForTesting(std::optional<bool> enabled)
{
    override() = enabled;
}

} // namespace platform
