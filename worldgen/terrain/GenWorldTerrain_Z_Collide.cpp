#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/WorldGenNoiseEvaluators.h"

#include <cmath>

namespace {

// Ground steeper than this normal length gives no terrain push.
constexpr float kSteepNormalLength = 1.1f;
constexpr float kLeastPush = 0.001f;

float CollideLength3(const Float4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

bool GenWorldTerrain_Z::CollideSphere(GenWorldContext& context, const Float4& sphere, Float4& push, float& length,
                                      uint32_t selection)
{
    push = {0.0f, 0.0f, 0.0f, 1.0f};
    length = 0.0f;
    bool hit = false;
    if (selection & (kCollideTerrain | kCollideWater)) {
        const Vec3f centre{sphere.x, sphere.y, sphere.z};
        const float height = context.Altitude().BilinearCachedHeight(centre);
        // The ground classification has no water depth yet, so the water lifts nothing.
        const float waterLift = 0.0f;
        if (selection & kCollideTerrain) {
            Vec3f normal{0.0f, 1.0f, 0.0f};
            if (waterLift <= 0.0f)
                context.Altitude().TerrainNormalFine(centre, normal);
            const float normalLength = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
            const float depth = sphere.w + ((height + waterLift) - sphere.y) * normal.y;
            if (normalLength < kSteepNormalLength && depth > 0.0f) {
                push.x += normal.x * depth;
                push.y += normal.y * depth;
                push.z += normal.z * depth;
                hit = true;
            }
        } else if (waterLift > 1e-6f) {
            const float depth = sphere.w - (sphere.y - (height + waterLift));
            if (depth > 0.0f) {
                push.y += depth;
                hit = true;
            }
        }
    }
    if (!hit)
        return false;
    length = CollideLength3(push);
    push = {push.x / length, push.y / length, push.z / length, push.w / length};
    return length > kLeastPush;
}

bool GenWorldTerrain_Z::CollideSphereWrapper(const Float4& sphere, Vec3f& out, uint32_t selection)
{
    if (Kind() != 1)
        return false;
    Float4 push;
    float length = 0.0f;
    const bool pushed = CollideSphere(MainContext(), sphere, push, length, selection);
    if (pushed)
        out = {sphere.x + push.x * length, sphere.y + push.y * length, sphere.z + push.z * length};
    return pushed;
}

bool GenWorldTerrain_Z::CollideSphereWithVegetation(const Float4& sphere, Vec3f& out)
{
    return CollideSphereWrapper(sphere, out, kCollideVegetation);
}

bool GenWorldTerrain_Z::CollideSphereWithTerrain(const Float4& sphere, Vec3f& out)
{
    return CollideSphereWrapper(sphere, out, kCollideTerrain);
}

bool GenWorldTerrain_Z::CollideSphereWithWater(const Float4& sphere, Vec3f& out)
{
    return CollideSphereWrapper(sphere, out, kCollideWater);
}

void GenWorldTerrain_Z::GetGroundColour(const Vec3f& point, Float4& out, bool first)
{
    if (Kind() != 1)
        return;
    GenCell cell;
    cell.position = {point.x, point.y, point.z, 1.0f};
    EvaluateGenCellAt(cell, MainContext().Parameters(), nullptr, true);
    out = first ? cell.blendA : cell.blendB;
}

void GenWorldTerrain_Z::GetGroundColourA(const Vec3f& point, Float4& out)
{
    GetGroundColour(point, out, true);
}

void GenWorldTerrain_Z::GetGroundColourB(const Vec3f& point, Float4& out)
{
    GetGroundColour(point, out, false);
}

bool GenWorldTerrain_Z::QueryGroundColourAndWater(const Vec3f& point, Float4& colour, float& water)
{
    if (Kind() != 1)
        return false;
    GenCell cell;
    cell.position = {point.x, point.y, point.z, 1.0f};
    EvaluateGenCellAt(cell, MainContext().Parameters(), nullptr, true);
    colour = cell.colour;
    water = CombineWaterAt(MainContext(), point).water;
    return true;
}
