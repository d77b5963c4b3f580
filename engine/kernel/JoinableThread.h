#pragma once

/// A thread started by the platform layer and handed to the object that owns it, which stops it
/// and then joins it in its Shutdown. Nothing detaches.
class JoinableThread {
public:
    virtual ~JoinableThread() = default;
    /// Waits until the thread has ended; a second call does nothing.
    virtual void Join() = 0;
};
