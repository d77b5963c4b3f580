#pragma once

#include <string>

/// The single-instance lock: an exclusive flock on a lock file named after the game in the user's
/// runtime folder. The lock lasts while the file stays open, and the system drops it when the
/// process ends, however it ends. Owned by the platform globals. Main thread.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// Takes the lock at path. True only when another process holds it. In every other case false:
    /// when the lock was taken the file stays open for the life of the object; when the file cannot
    /// be made the game runs without the check, as it did when no named mapping could be made.
    bool IsAnotherInstanceRunning(const std::string& path);
    /// Closes the lock file, which drops the lock.
    void Release();
    bool IsHeld() const { return descriptor >= 0; }

private:
    int descriptor = -1;
};
