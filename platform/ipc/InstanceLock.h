#pragma once

#include <QString>

namespace platform {

// A lock that tells whether a program of ours already runs for this user: an exclusive flock on
// $XDG_RUNTIME_DIR/zonavia/<name>.lock, held for as long as the object lives. The kernel drops it
// when the process ends, however it ends, so a crash leaves no stale lock behind.
class InstanceLock {
public:
    // The name under which the main program holds its lock.
    static constexpr const char* kMainProgram = "com.korvane.zonavia";

    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock; false when another holder has it or the runtime folder is unusable.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    void unlock();

    // True when some process (this one included, through another lock object) holds the lock.
    static bool isHeld(const QString& name);
    static QString lockPath(const QString& name);

private:
    QString m_name;
    int m_fd = -1;
};

} // namespace platform
