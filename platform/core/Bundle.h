#pragma once

#include <QString>

namespace platform {

// The application bundle: everything is found relative to the executable, whose tree is
// bin/, libexec/zonavia/, lib/zonavia/plugins/ and share/zonavia/ (the build tree has the same shape).
class Bundle {
public:
    // share/zonavia/<name>.<type>; empty when the file does not exist.
    static QString pathForResource(const QString& name, const QString& type);
    static QString resourceFolder();
    static QString pluginFolder();
    // libexec/zonavia/<name>
    static QString helperPath(const QString& name);
    static QString executableFolder();
    // Overrides the bundle root (the folder holding bin/, share/ ...) for tests; empty restores.
    static void setRootForTesting(const QString& root);
};

} // namespace platform
