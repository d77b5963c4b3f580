#pragma once

#include "engine/kernel/Vec3f.h"
#include "engine/scene/NodeObject_Z.h"

class World_Z;

/// The root of a world's generated terrain, as far as the engine asks it for heights. The
/// terrain generation derives from it and answers with its ground evaluator and altitude data;
/// this form has no terrain and answers 0. Owned by the class manager; main thread. World units.
class GenWorld_Z : public NodeObject_Z {
public:
    /// Offset the ground evaluator reports before it has set one.
    static constexpr float kDefaultGroundOffset = 2.0f;

    GenWorld_Z();

    /// The ground height at (x, z) and, in offset, the part of it that lies below the ground.
    virtual float EvaluateGroundHeight(float x, float z, float& offset) const;
    /// The full terrain altitude at (x, z).
    virtual float ComputeTerrainAltitude(float x, float z) const;

    /// The generated world of the world, or null when it is not a generated world.
    static const GenWorld_Z* Of(const World_Z* world);
    /// 0 unless the world is generated; else its ground height under the point less the
    /// evaluator's offset, never below 0.
    static float GetHeightAt(const Vec3f& point, const World_Z* world);
    /// The full terrain altitude under the point for a generated world, else 0.
    static float GetHeightAtDetail(const Vec3f& point, const World_Z* world);
};
