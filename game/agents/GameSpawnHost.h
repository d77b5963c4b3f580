#pragma once

#include "game/agents/SpawnHost.h"

class EnemyGenerator_G;

/// The spawn services of a running game: the camera of the generator's first viewport, its
/// frustum, the libraries and the game's object pool. Creatures report no death and are placed
/// without a mover step until the creature code owns them. Owned by its generator; main thread.
class GameSpawnHost : public SpawnHost {
public:
    explicit GameSpawnHost(const EnemyGenerator_G& generator) : generator(generator) {}

    bool GetCamera(SpawnCamera& camera) override;
    bool SphereSeen(const Vec3f& centre, float radius) override;
    Handle_Z FindTemplate(NameKey_Z key) override;
    /// An object from the game's first pool under the spawn node; it takes the node's parameter text.
    Handle_Z Place(NameKey_Z key, Handle_Z spawnNode) override;
    void Release(Handle_Z spawned) override;
    bool IsDead(Handle_Z spawned) override;
    bool IsAlwaysCandidate(Handle_Z spawned) override;
    void Settle(Handle_Z spawned, const Vec3f& position, const Quat& rotation, float nearSound, float farSound) override;
    Vec3f PositionOf(Handle_Z spawned) override;
    /// True: the level's records of the collectibles still present come with the career's
    /// progression, and until then no collectible is taken for picked up.
    bool IsCollectiblePresent(Handle_Z agent) override;

private:
    /// The camera object of the generator's first viewport, with its node.
    const class Camera_Z* CurrentCamera(const class Node_Z*& node) const;

    const EnemyGenerator_G& generator;
};
