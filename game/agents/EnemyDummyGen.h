#pragma once

#include "game/agents/DummyGen.h"

#include <cstdint>

class Node_Z;
class UserDefine_Z;

/// A spawn point of an enemy creature: a number of lives (255: unlimited), a respawn timer and
/// the distances and sound range read from the parameter texts of the template object and of
/// the spawn node. Owned by its EnemyGenerator_G; main thread; seconds, world units.
class EnemyDummyGen : public DummyGen {
public:
    static constexpr uint8_t kUnlimitedLives = 255;
    static constexpr float kDefaultRespawnTime = 5.0f;
    static constexpr float kDefaultAlwaysVisibleDist2 = 100.0f;

    void Tick(float dt) override;
    float GetRadius() const override;
    /// The generic set-up, then the template, lives, distances, sound range and collectibles.
    void Setup(Handle_Z node, EnemyGenerator_G* owner, NameKey_Z key) override;
    /// Spawns, then places and settles the creature at the spawn point.
    void Spawn() override;
    /// Counts a death of a dead creature and finishes the point at its last life, else waits
    /// for the respawn time; a non-zero state overrides.
    void Despawn(SpawnState state) override;
    bool IsDead() const override;
    bool IsAlwaysCandidate() const override;
    bool IsWaiting() const override;
    bool CanHideDespawn() const override;
    int32_t Reserved() const override;
    int32_t GetMaxVisible() const override;
    float GetAlwaysVisibleDist2() const override;

    /// What the creatures above set up in a spawned agent before it is placed: its reset, an
    /// empty command queue, its parameters and its idle command. Filled at start-up by the
    /// creature classes; unfilled, the agent is placed as it comes.
    static inline void (*prepareSpawned)(Handle_Z spawned) = nullptr;

    uint8_t lives = 1;
    uint8_t deaths = 0;
    int32_t collectibles = 0;
    Handle_Z templateObject;
    float radius = 1.0f;
    float respawnTimer = -1.0f;
    float respawnTime = kDefaultRespawnTime;
    float nearSound = 0.5f;
    float farSound = 3.0f;
    uint8_t alwaysCandidate = 0;
    float alwaysVisibleDist2 = kDefaultAlwaysVisibleDist2;

private:
    /// Reads the distance, time and sound keywords of one text pair (either may be null).
    void ReadKeywords(UserDefine_Z* ownText, UserDefine_Z* objectText);
    /// Counts the collectible children of the spawn node, hides those the level no longer
    /// holds, and raises the lives to the count.
    void CountCollectibles(Node_Z& spawnAt);
};
