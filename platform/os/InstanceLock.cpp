/*
 * Tries a non-blocking exclusive flock and keeps the descriptor only when the lock was won.
 */
#include "platform/os/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::~InstanceLock()
{
    Release();
}

bool InstanceLock::IsAnotherInstanceRunning(const std::string& path)
{
    // A second open of the same file would conflict with this object's own flock, so that goes
    // first.
    Release();
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    if (flock(file, LOCK_EX | LOCK_NB) == 0) {
        descriptor = file;
        return false;
    }
    // Read before close, which may change errno.
    const bool held = errno == EWOULDBLOCK;
    close(file);
    return held;
}

void InstanceLock::Release()
{
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}
