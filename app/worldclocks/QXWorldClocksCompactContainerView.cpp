#include "app/worldclocks/QXWorldClocksCompactContainerView.h"

#include "app/worldclocks/ZVClockCombinedContentView.h"

double QXWorldClocksCompactContainerView::dynamicHeightViewReferenceConstant() const
{
    auto* controller = worldClockController();
    return controller && controller->contentView() ? controller->contentView()->wantedHeight() : 0;
}
