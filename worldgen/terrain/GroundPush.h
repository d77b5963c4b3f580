#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/collision/CylinderBody.h"
#include "engine/render/Float4.h"

#include <cstdint>

class GenWorldContext;

/// What the sphere pushes and the ground-fitness test ask of the ground. The generation
/// context answers through ContextGroundSource; tests give fixed grounds.
class GroundPushSource {
public:
    enum TrunkLayer { kTreeTrunks = 0, kBushTrunks = 1 };

    virtual ~GroundPushSource() = default;
    /// The layer's trunk nearest the sphere: closest point on its axis and its radius.
    virtual bool NearestTrunk(TrunkLayer layer, const Vec3f& centre, float radius, Vec3f& axisPoint,
                              float& trunkRadius) = 0;
    /// The smooth cached ground height under (x, z).
    virtual float Height(const Vec3f& p) = 0;
    /// The water depth at the point (0 on dry ground).
    virtual float WaterDepth(const Vec3f& p) = 0;
    /// The fine ground normal, not normalised: its up component is 0.6, so steep ground makes it
    /// long.
    virtual Vec3f RawNormal(const Vec3f& p) = 0;
    /// The altitude cache's height under (x, z).
    virtual float CellHeight(float x, float z) = 0;
};

/// The generation context as a ground: its tree and bush layers, altitude cache and water.
class ContextGroundSource final : public GroundPushSource {
public:
    explicit ContextGroundSource(GenWorldContext& generationContext) : context(generationContext) {}
    bool NearestTrunk(TrunkLayer layer, const Vec3f& centre, float radius, Vec3f& axisPoint,
                      float& trunkRadius) override;
    float Height(const Vec3f& p) override;
    float WaterDepth(const Vec3f& p) override;
    Vec3f RawNormal(const Vec3f& p) override;
    float CellHeight(float x, float z) override;

private:
    GenWorldContext& context;
};

/// Push bits: what the sphere is pushed out of.
namespace groundpush {
constexpr uint32_t kTerrain = 1u;
constexpr uint32_t kVegetation = 2u;
constexpr uint32_t kWater = 4u;
/// The water pushes from this far below its surface.
constexpr float kWaterSink = 0.2f;
} // namespace groundpush

/// Pushes the sphere (centre, radius in w) out of the trunks, the terrain or the water that
/// flags select: push gets the unit direction (w divided alike), length the summed push's
/// length. True when the length exceeds 0.001; without a push, false with push (0, 0, 0, 1).
bool PushSphereOutOfGround(GroundPushSource& ground, const Float4& sphere, Float4& push, float& length,
                           uint32_t flags);
/// The body against the trunks through the physics' cylinder test: horizontal pushes only.
bool CollideBodyWithVegetation(GroundPushSource& ground, const BodyShape& body, Float4& push, float& length);
/// The oriented box (centre, three half-axes) against the trunk of each layer nearest to it,
/// each trunk taken as a sphere at its axis point nearest the box: the summed horizontal push
/// (unit direction in normal, y 0) and its length in depth. False when no trunk touches.
bool PushBoxOutOfVegetation(GroundPushSource& ground, const Vec3f& centre, const Vec3f axes[3], Vec3f& normal,
                            float& depth);
/// Whether the ground under the square of half-size r about centre is level enough: heights
/// within rangeLimit of each other and within deviationLimit of their best plane. step 0 samples
/// the four corners; otherwise about one sample per step, at most 5 per side.
bool GroundFitness(GroundPushSource& ground, const Vec3f& centre, float r, float rangeLimit, float deviationLimit,
                   float step);

/// The same queries on a generation context: its layers' trunks, its altitude cache, its water.
bool CollideBodyWithVegetation(GenWorldContext& context, const BodyShape& body, Float4& push, float& length);
bool GroundFitness(GenWorldContext& context, const Vec3f& centre, float r, float rangeLimit, float deviationLimit,
                   float step);

/// The water depth at the point in the context: the point query's WaterDepthAt (rivers, lakes
/// and puddles).
float DecorWaterDepthAt(GenWorldContext& context, const Vec3f& p);
