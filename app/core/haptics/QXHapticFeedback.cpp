/*
 * Sends a level-change pulse to the platform's performer, and judges from the hardware model name
 * whether the machine can play one. The two are independent: playing does not ask for support
 * first.
 */
#include "app/core/haptics/QXHapticFeedback.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"

#include "platform/core/Dispatch.h"
#include "platform/core/HapticPerformer.h"

void QXHapticFeedback::playHapticIfAvailable()
{
    const RBPrefAccessibilityModel* model = QXPreferencesModel::sharedInstance().accessibilityModel();
    // Any non-zero setting means pulses are off; without an accessibility model the pulse is
    // played.
    if (model && model->hapticFeedback() != 0)
        return;
    platform::Dispatch::mainQueue([] {
        platform::HapticPerformer::defaultPerformer().perform(
            platform::HapticPerformer::Pattern::LevelChange, platform::HapticPerformer::PerformanceTime::Now);
    });
}

bool QXHapticFeedback::isHapticSupported()
{
    return isHapticSupportedForModel(platform::HapticPerformer::hardwareModel());
}

bool QXHapticFeedback::isHapticSupportedForModel(const QString& model)
{
    // "MacBookPro18,3" passes, "Macmini9,1" does not.
    return !model.isEmpty() && model.contains(QLatin1String(hapticModelMarker), Qt::CaseSensitive);
}
