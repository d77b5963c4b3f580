#pragma once

/// Puts an object into a manager slot of gData for one test and restores the previous pointer
/// when it goes out of scope. Neither copyable nor movable.
template <class T>
class ScopedSlot {
public:
    ScopedSlot(T*& slot, T* object) : slot(slot), previous(slot) { slot = object; }
    ~ScopedSlot() { slot = previous; }
    ScopedSlot(const ScopedSlot&) = delete;
    ScopedSlot& operator=(const ScopedSlot&) = delete;

private:
    T*& slot;
    T* previous;
};
