#pragma once

#include <QString>
#include <optional>

namespace platform {

// The folder that stands in for the application's cloud-drive container: the platform option
// "ubiquityContainerFolder" of the standard preferences domain, a path the user chose (a folder
// that a sync client keeps in step, for instance). Unset, empty or not a folder: no container, as
// with no account signed in. Read on every call, so a change shows at the next check.
class UbiquityContainer {
public:
    static constexpr const char* key = "ubiquityContainerFolder";

    // The container's folder, or null when there is none.
    static QString containerFolder();
    // "Documents" inside the container, created when missing; null without a container or when it
    // cannot be made.
    static QString documentsFolder();
    // Stores the option (an empty path removes it).
    static void setContainerFolder(const QString& folder);
    // Forces the folder (none: read the option again; an empty text: no container).
    static void setOverrideForTesting(std::optional<QString> folder);
};

} // namespace platform
