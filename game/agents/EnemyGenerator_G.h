#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/agents/DummyGen.h"
#include "game/agents/GameSpawnHost.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Node_Z;
class SpawnHost;
struct SpawnCamera;

/// One spawn point that may spawn this frame, ordered by score.
struct SpawnCandidate {
    int32_t index;
    float score;
    uint8_t valid;
};

/// The game-wide manager of the spawn points: each frame it spawns the objects of the waiting
/// points the camera is about to see, nearest along the view first and at most 16 creatures of
/// a point in view, and takes back those it no longer sees. Group 18. Created by the class
/// manager; main thread; seconds, world units.
class EnemyGenerator_G : public ObjectGame_Z {
public:
    EnemyGenerator_G();
    ~EnemyGenerator_G() override;

    /// Clears the suspend byte.
    void Init() override;
    void Reinit() override;
    void Update(float dt) override;
    /// Releases every point whose spawned object is that handle.
    virtual void ReleaseSpawned(Handle_Z object);

    /// Makes an enemy spawn point of every node of the tree (the node, its children and its
    /// following siblings) whose parameter text has a "GEN_NMY" line.
    void ScanGenNodes(Node_Z* node);
    /// A spawn point for the node, with the tag, spawned at once.
    DummyGen* AddSpawnPoint(Handle_Z node, int32_t tag);
    /// Finishes, deletes and unlists the point with the tag.
    void RemoveSpawnPoint(int32_t tag);
    /// Death counts per point (0: unchanged); points whose count reaches their lives finish.
    void ApplyCounts(std::span<const uint8_t> counts);

    /// Rates a placement against the camera: true when it is a candidate (or seen), with its score.
    bool RateSpawnPoint(const SpawnCamera& camera, const DummyGen& point, const Vec3f& placement, float& score);

    DummyGen* GetSpawnPoint(int32_t index) const;
    DummyGen* FindBySpawned(Handle_Z object) const;
    DummyGen* FindBySpawnNode(Handle_Z node) const;
    /// The waiting point of that object name farthest from the point (the first one when no point is given).
    DummyGen* FindFarthestWaiting(NameKey_Z key, const Vec3f* from) const;
    /// Forgets the spawn nodes that lie in the subtree of a node being removed.
    void ForgetSpawnNodesUnder(const Node_Z& removed);
    int32_t GetSpawnPointCount() const { return static_cast<int32_t>(points.size()); }
    const std::vector<SpawnCandidate>& GetCandidates() const { return candidates; }

    /// The world services the points use: the game's own unless another is installed.
    void SetHost(SpawnHost* newHost) { host = newHost; }
    SpawnHost* GetHost() const { return host; }

    uint8_t suspend = 0;

private:
    void InsertCandidate(int32_t index, float score);
    void ScanOne(Node_Z& node);

    std::vector<std::unique_ptr<DummyGen>> points;
    std::vector<SpawnCandidate> candidates;
    GameSpawnHost gameHost{*this};
    SpawnHost* host = &gameHost;
};
