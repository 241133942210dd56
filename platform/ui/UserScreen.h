#pragma once

#include <functional>

class QScreen;
class QWidget;

namespace platform {

// The screen the user works on, for a window that opens without a window of its own to open from
// (Settings, About, What's New): the one the program tells (that of its window or of its item),
// the primary one when it tells none.
class UserScreen {
public:
    static QScreen* current();
    // The program's answer; null from it, or none installed, means the primary screen.
    static void setProvider(std::function<QScreen*()> provider);
    // Places a window that is not shown in the middle of the user's screen's free area; one that
    // is shown stays where it is.
    static void centre(QWidget* window);
};

} // namespace platform
