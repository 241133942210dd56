#include "app/core/shell/QXOSVersion.h"

int QXOSVersion::OSVersion()
{
    // Computed once; the desktop this runs on always takes the current look.
    static const int version = 16;
    return version;
}
