#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class EnemyGenerator_G;
class SpawnHost;

/// A spawn point's state.
enum class SpawnState : int32_t {
    Removed = 0,
    Waiting = 1,
    Spawned = 2,
    Finished = 3,
};

/// A generic spawn point: the object of a name key taken from the object pool and placed under
/// the spawn node while the camera is about to see it. Owned by its EnemyGenerator_G; main thread.
class DummyGen {
public:
    static constexpr uint32_t kFlagForced = 0x1;
    static constexpr float kDefaultAppearDist2 = 1600.0f;
    static constexpr int32_t kMaxVisible = 16;

    virtual ~DummyGen();
    virtual void Tick(float dt);
    virtual float GetRadius() const;
    /// Stores the key, the node and state 1; "FORCED" sets the forced flag; takes the node's placement.
    virtual void Setup(Handle_Z node, EnemyGenerator_G* owner, NameKey_Z key);
    /// Returns the spawned object to the pool and clears its handle.
    virtual void Release();
    virtual void Spawn();
    /// Release, then the state takes the given value.
    virtual void Despawn(SpawnState state);
    virtual bool IsDead() const;
    virtual bool IsAlwaysCandidate() const;
    virtual bool IsWaiting() const;
    virtual bool CanHideDespawn() const;
    virtual int32_t Reserved() const;
    virtual int32_t GetMaxVisible() const;
    virtual float GetAlwaysVisibleDist2() const;
    virtual float GetAppearDist2() const;
    /// The placement follows the spawn node (which may have moved).
    virtual void RefreshPlacement();

    Vec3f position;
    Quat rotation;
    int32_t tag = 0;
    uint32_t flags = 0;
    EnemyGenerator_G* owner = nullptr;
    Handle_Z spawnNode;
    Handle_Z spawned;
    NameKey_Z nameKey = 0;
    SpawnState state = SpawnState::Removed;
    float appearDist2 = kDefaultAppearDist2;

protected:
    SpawnHost* Host() const;
    /// The spawn node's world placement.
    void TakeNodePlacement();
};
