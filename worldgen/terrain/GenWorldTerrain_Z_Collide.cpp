/*
 * Answers queries about the generated ground: whether a sphere or box touches it and how to move
 * it out, what colour it has, how deep the water is and what surface lies under a point. The
 * sphere queries all end in the CollideSphere overload that takes a context; they differ in the
 * selection they pass and in how they hand back the push. The queries on the main context first
 * test Kind() against 1. For another kind they report no hit, return zero or leave the outputs
 * alone, except the driving surface, which falls back to the base class.
 */
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include "worldgen/terrain/DecorMaker.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GroundPush.h"
#include "worldgen/terrain/WorldGenNoiseEvaluators.h"

// Makes no Kind() test itself, so a caller that passes MainContext() has to test first, as the
// overload below and CollideSphereWrapper do.
bool GenWorldTerrain_Z::CollideSphere(GenWorldContext& context, const Float4& sphere, Float4& push, float& length,
                                      uint32_t selection)
{
    ContextGroundSource ground(context);
    return PushSphereOutOfGround(ground, sphere, push, length, selection);
}

bool GenWorldTerrain_Z::CollideSphere(const Sphere& sphere, Vec3f& normal, float& depth, uint32_t flags)
{
    if (Kind() != 1)
        return false;
    Float4 push;
    float length = 0.0f;
    // The radius travels in w, the layout that the context overload expects.
    const Float4 ball{sphere.centre.x, sphere.centre.y, sphere.centre.z, sphere.radius};
    if (!CollideSphere(MainContext(), ball, push, length, flags))
        return false;
    normal = Vec3f(push.x, push.y, push.z);
    depth = length;
    return true;
}

bool GenWorldTerrain_Z::CollideBox(const Vec3f& centre, const Vec3f axes[3], Vec3f& normal, float& depth)
{
    if (Kind() != 1)
        return false;
    ContextGroundSource ground(MainContext());
    return PushBoxOutOfVegetation(ground, centre, axes, normal, depth);
}

// Returns a corrected centre rather than a direction and a depth: the push times its length is
// added to the old centre. A centre of (0, 5, 0) with push (0, 1, 0) and length 2 gives (0, 7, 0).
// Without a hit, out is not written, so callers must check the result.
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
    out = first ? cell.groundColour : cell.groundGrassColour;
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
    colour = cell.forestFloorColour;
    // The query's water opacity: 0 on dry ground, rising to 1 with the depth. The terrain forms'
    // water value is no amount (the big lakes answer 2 everywhere) and would drown the whole map.
    water = cell.waterColour.w;
    return true;
}

float GenWorldTerrain_Z::WaterDepthAt(const Vec3f& point)
{
    if (Kind() != 1)
        return 0.0f;
    // The leading :: picks the free function; without it the name would find this member, which
    // hides it.
    return ::WaterDepthAt(MainContext(), Float4{point.x, point.y, point.z, 1.0f});
}

void GenWorldTerrain_Z::GetDrivingSurface(const Vec3f& point, float* shares, Float4& colour, float& depth)
{
    if (Kind() != 1 || DecorMaker::current == nullptr) {
        // The qualified call runs the base class version directly; a plain call would come back
        // here and recurse.
        GenWorld_Z::GetDrivingSurface(point, shares, colour, depth);
        return;
    }
    DecorMaker::current->DrivingSurface(MainContext().Parameters(), Float4{point.x, point.y, point.z, 1.0f}, shares,
                                        colour, depth);
}
