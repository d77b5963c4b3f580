#pragma once

#include <cstdint>

/// The engine's side of the game module: the calls that the kernel's start-up, frame and shutdown
/// make on the game module, and the pause byte that "Pause" sets. The game side derives its module
/// from it and reaches the kernel through the engine hooks. Empty here. Main thread; dt in seconds.
class ABC_ScriptManager {
public:
    ABC_ScriptManager() = default;
    virtual ~ABC_ScriptManager();
    ABC_ScriptManager(const ABC_ScriptManager&) = delete;
    ABC_ScriptManager& operator=(const ABC_ScriptManager&) = delete;

    /// Called at the end of the kernel start-up; its result is ignored.
    virtual bool Init();
    /// The game's frame.
    virtual void Update(float dt);
    /// After the frame clock has measured the frame.
    virtual void EndFrame();
    /// Before the module is deleted.
    virtual void Shutdown();
    void Pause() { pause = 1; }
    void Unpause() { pause = 0; }

    uint8_t pause = 0;
};
