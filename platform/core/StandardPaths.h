#pragma once

#include <QString>

namespace platform {

// The folders the program keeps its files in, created on first use.
class StandardPaths {
public:
    // $XDG_CONFIG_HOME/zonavia (preferences suites).
    static QString configFolder();
    // $XDG_DATA_HOME/zonavia/group: the container shared by the program and its companions.
    static QString groupContainer();
    // A private 0700 folder of this program ($XDG_RUNTIME_DIR/zonavia/tmp, else under $TMPDIR).
    // Clearing it never touches anything else.
    static QString temporaryFolder();
    // Deletes everything inside temporaryFolder(); errors are ignored.
    static void clearTemporaryFolder();
    // $XDG_RUNTIME_DIR/zonavia (0700): sockets of the companions.
    static QString runtimeFolder();
};

} // namespace platform
