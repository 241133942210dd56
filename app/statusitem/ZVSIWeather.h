#pragma once

#include "app/statusitem/ZVSICommonItem.h"

// A registered module with no behaviour of its own (never chosen by the module list).
class ZVSIWeather : public ZVSICommonItem {
    Q_OBJECT
public:
    using ZVSICommonItem::ZVSICommonItem;
};
