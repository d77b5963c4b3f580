#pragma once

/// The memory manager: one static object (not a slot of gData) whose update is the first step of
/// every full frame. It keeps no state of its own yet. Main thread; dt in seconds.
class Hi_MemoryManager_Z {
public:
    static Hi_MemoryManager_Z& Get();
    void Update(float dt);
};
