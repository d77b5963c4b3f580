#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

class Game_Z;

/// Where a player was put at the start, as the game tells its managers.
struct PlayerPlacement {
    Vec3f position;
    Quat rotation;
};

/// The base of the game-wide managers: manipulators that a game owns for its whole life (the
/// game object lists, the clipped object lists, the physics world and the game module's own).
/// It keeps its game's handle and the game's viewport count and first viewport index, and ties
/// its activation to its game's world. Created by the class manager; main thread.
class ObjectGame_Z : public Manipulator_Z {
public:
    ObjectGame_Z() : Manipulator_Z(kGroupGameManagers) {}

    /// Activates its game's world.
    void Activated() override;
    /// Deactivates its game's world.
    void Deactivated() override;
    void Update(float dt) override;

    /// Copies the two vectors into the generated world of its game's world, when it has one.
    virtual void SetGeneratedWorldVectors(const Vec3f& first, const Vec3f& second, float third);
    /// Stores the game's handle.
    virtual void SetGame(const Handle_Z* gameHandle);
    /// A mover entered (left) the game.
    virtual void AddObject(Handle_Z move);
    virtual void RemoveObject(Handle_Z object);
    /// An agent left the game; nothing here.
    virtual void AgentLeft(Handle_Z agent);
    /// A player was put at the start; nothing here.
    virtual void OnPlayerPlaced(const PlayerPlacement& placement);
    /// The game's viewports: count and first index (-1: the game is inactive).
    virtual void SetViews(int32_t count, int32_t first);

    Handle_Z GetGame() const { return game; }
    Game_Z* ResolveGame() const;
    /// The handle of its game's world, or null.
    Handle_Z GetWorld() const;
    int32_t GetViewCount() const { return viewCount; }
    int32_t GetFirstView() const { return firstView; }

protected:
    Handle_Z game;
    int32_t viewCount = 0;
    int32_t firstView = -1;
};
