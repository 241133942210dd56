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
    // $XDG_RUNTIME_DIR/zonavia (0700): sockets of the companions. When the session has no runtime
    // folder of ours that only we can enter, $XDG_CACHE_HOME/zonavia/runtime (0700) instead; empty
    // when neither can be made private.
    static QString runtimeFolder();
};

} // namespace platform
