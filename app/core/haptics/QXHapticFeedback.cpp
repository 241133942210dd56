#include "haptics/QXHapticFeedback.h"

#include "settings/QXPreferencesModel.h"
#include "settings/RBPrefAccessibilityModel.h"

#include <Dispatch.h>
#include <HapticPerformer.h>

void QXHapticFeedback::playHapticIfAvailable()
{
    const RBPrefAccessibilityModel* model = QXPreferencesModel::sharedInstance().accessibilityModel();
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
    return !model.isEmpty() && model.contains(QLatin1String(hapticModelMarker), Qt::CaseSensitive);
}
