#pragma once

/// The script input manager's base: created in gData.scriptInputManager by the game side's
/// start-up, updated once a frame before the game module. Main thread; dt in seconds.
class ScriptInputManager_Z {
public:
    ScriptInputManager_Z() = default;
    virtual ~ScriptInputManager_Z();
    ScriptInputManager_Z(const ScriptInputManager_Z&) = delete;
    ScriptInputManager_Z& operator=(const ScriptInputManager_Z&) = delete;

    virtual void Update(float dt);
};
