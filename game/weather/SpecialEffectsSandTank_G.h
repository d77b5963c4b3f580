#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "game/weather/SpecialEffectsTank_G.h"

#include <cstdint>
#include <memory>

class SpecialEffectsManager_G;
class SpecialEffectsSandMesh_G;

/// The sand storms of the weather: one slot per storm, each with its placement, its state and its
/// wall. Every update it places the walls at their storms, samples the ground under them (all of
/// a newly placed wall, then one column per update), finds whether the viewpoint (the tank's
/// position, kept at the camera) stands inside a wall or how far it is from the nearest one, and
/// from that sets every wall's opacity and asks the weather for fog. It draws no particles of its
/// own. The "SAND" weather events add and remove the storms and place them. Owned by the effects
/// manager's tank list; main thread; seconds, metres.
class SpecialEffectsSandTank_G : public SpecialEffectsTank_G {
public:
    enum Parameter : int32_t {
        kFogFar = 5392,
        kFogNear = 5393,
        kOpaqueFar = 5397,
        kOpaqueNear = 5398,
        kFogInside = 5399,
    };
    enum State : int32_t { kUnplaced = 0, kPlaced = 1, kRunning = 2 };
    static constexpr int32_t kDrawLayer = 19;
    static constexpr float kRadius = 17.0f;
    /// The distance of a wall that contains the viewpoint, or stands after one that does.
    static constexpr float kFar = 10000.0f;

    /// A small sand whirl near the storm. Made with the tank and never driven (it emits nothing),
    /// as the game has always shown it.
    struct SandTornado {
        Vec3f position;
        float respawnTimer = 20.0f;
        int32_t particleCount = 0;
    };

    explicit SpecialEffectsSandTank_G(SpecialEffectsManager_G* effects = nullptr);
    /// Takes its walls out of the effects manager.
    ~SpecialEffectsSandTank_G() override;

    void ResetAll() override {}
    void Update(float dt) override;
    void* GetParticles() override { return nullptr; }
    /// Stores k; the active count stays as it is.
    void SetIntensity(float k) override;
    void FillShaderConstants(Float4* registers) override;

    /// A new slot with a new wall, state 0 and the identity placement; returns the slot.
    int32_t AddStorm();
    /// Clears the slot and deletes its wall; with no storm left every slot list is emptied.
    void RemoveStorm(int32_t slot);
    /// What the weather event does when its storm moves: the placement takes the position (x, y,
    /// z in elements 3, 7 and 11) and the state moves on (0 to 1, else 2). False for a free slot.
    bool PlaceStorm(int32_t slot, const Vec3f& position);
    int32_t SlotCount() const { return static_cast<int32_t>(states.GetCount()); }
    SpecialEffectsSandMesh_G* Wall(int32_t slot) const;

    float storedIntensity = 0.0f;
    int32_t stormCount = 0;
    DynArray_Z<Mat4x4> placements;
    DynArray_Z<int32_t> states;
    DynArray_Z<SpecialEffectsSandMesh_G*> walls;
    /// Tuning that the storms do not read.
    float tuning[6] = {50.0f, 120.0f, 60.0f, 1000.0f, 400.0f, 10.0f};
    std::unique_ptr<SandTornado> sandTornado;
    /// The last update's findings: the nearest wall distance, inside a wall, the fog asked for.
    float nearest = kFar;
    bool inside = false;
    float fogRequest = 0.0f;
    SpecialEffectsManager_G* effects = nullptr;

private:
    /// Samples every column of a newly placed wall and builds it.
    void BuildPlacedWall(SpecialEffectsSandMesh_G& wall, float x, float z);
    /// Samples the next column of a running wall and rebuilds it.
    void RefreshNextColumn(SpecialEffectsSandMesh_G& wall, float x, float z);
};

/// (value - from) / (to - from) within [0, 1]; a step at to when from and to are equal.
float SandRamp(float value, float from, float to);
