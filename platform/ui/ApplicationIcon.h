#pragma once

#include <QIcon>

namespace platform {

// The program's icon as the application bundle carries it: share/zonavia/icons/zonavia*.png, one
// file per size. Made the application's window icon, it shows on every window the program opens
// (title bars, task switchers) without each window asking for it.
class ApplicationIcon {
public:
    // Every size the bundle has; a null icon when it has none.
    static QIcon icon();
    // The same from another folder of such files (tests).
    static QIcon iconIn(const QString& folder);
    // Makes it the icon of the program's windows; a bundle without icons changes nothing.
    static void install();
};

} // namespace platform
