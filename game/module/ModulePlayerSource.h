#pragma once

#include "game/player/PlayerLocalSource.h"

class ScriptManager_G;

/// The local player as the game module completes it: the player subsystem's answers, and the map
/// destination of the module's in-game player layer. Main thread.
class ModulePlayerSource : public PlayerLocalSource {
public:
    explicit ModulePlayerSource(const ScriptManager_G& module) : module(module) {}
    /// The player layer's map destination when one is set. The race target that stands in for it
    /// otherwise comes with the race state.
    bool GetMapDestination(Vec3f& out) override;

private:
    const ScriptManager_G& module;
};
