#include "platform/ui/WindowHints.h"

#include <gtest/gtest.h>

namespace {

using Screens = std::vector<platform::WindowHints::ScreenScale>;

// Two monitors of 1440x900 device pixels side by side at scale 2: Qt keeps each one's corner and
// halves its size, so the right one starts at 1440 in Qt's coordinates too.
const Screens sideBySideAtTwo { { QRect(0, 0, 720, 450), 2 }, { QRect(1440, 0, 720, 450), 2 } };

TEST(WindowHints, MapsDevicePixelsThroughTheScreenThatHoldsThem)
{
    struct Case {
        const char* what;
        Screens screens;
        QRect device;
        QRect expected;
    };
    const Case cases[] = {
        { "one screen at scale 1", { { QRect(0, 0, 1440, 900), 1 } }, QRect(1348, 0, 92, 44),
            QRect(1348, 0, 92, 44) },
        { "the top right of the left monitor", sideBySideAtTwo, QRect(1348, 0, 92, 44), QRect(674, 0, 46, 22) },
        { "the right monitor", sideBySideAtTwo, QRect(1540, 100, 200, 40), QRect(1490, 50, 100, 20) },
        { "a panel's click on the left monitor", sideBySideAtTwo, QRect(1439, 2, 1, 1), QRect(719, 1, 1, 1) },
        { "nowhere: through the first screen", sideBySideAtTwo, QRect(4000, 0, 20, 20), QRect(2000, 0, 10, 10) },
        { "no screens", {}, QRect(10, 10, 4, 4), QRect(10, 10, 4, 4) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::WindowHints::fromDevicePixels(c.device, c.screens), c.expected) << c.what;
}

} // namespace
