/*
 * Gives the neutral answers of a world without terrain and the static height queries that work for
 * any world. The static queries find the generated world through Of and then call its virtual
 * evaluators, so a derived terrain changes their results without overriding them.
 */
#include "engine/world/GenWorld_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/World_Z.h"

#include <algorithm>

GenWorld_Z::GenWorld_Z()
{
    type = static_cast<uint16_t>(ObjectType::GenWorld);
}

float GenWorld_Z::EvaluateGroundHeight(float, float, float& offset) const
{
    offset = kDefaultGroundOffset;
    return 0.0f;
}

float GenWorld_Z::ComputeTerrainAltitude(float, float) const
{
    return 0.0f;
}

void GenWorld_Z::GetDrivingSurface(const Vec3f&, float* shares, Float4&, float& depth)
{
    // The caller's array must have room for all kDrivingSurfaces floats, since each one is
    // written.
    std::fill_n(shares, kDrivingSurfaces, 0.0f);
    depth = 0.0f;
}

const GenWorld_Z* GenWorld_Z::Of(const World_Z* world)
{
    // The cast gives null both for an empty resource and for one of another class.
    return world != nullptr ? dynamic_cast<const GenWorld_Z*>(world->resources.generatedWorld.Get()) : nullptr;
}

GenWorld_Z* GenWorld_Z::Of(World_Z* world)
{
    return world != nullptr ? dynamic_cast<GenWorld_Z*>(world->resources.generatedWorld.Get()) : nullptr;
}

float GenWorld_Z::GetHeightAt(const Vec3f& point, const World_Z* world)
{
    const GenWorld_Z* generated = Of(world);
    if (generated == nullptr)
        return 0.0f;
    // The offset is preset in case an evaluator leaves it alone. A ground height of 12.5 with
    // offset 2 gives 10.5; this form's 0 less 2 gives -2, which is raised to 0.
    float offset = kDefaultGroundOffset;
    const float height = generated->EvaluateGroundHeight(point.x, point.z, offset) - offset;
    return height > 0.0f ? height : 0.0f;
}

float GenWorld_Z::GetHeightAtDetail(const Vec3f& point, const World_Z* world)
{
    const GenWorld_Z* generated = Of(world);
    return generated != nullptr ? generated->ComputeTerrainAltitude(point.x, point.z) : 0.0f;
}

void GenWorld_Z::SetLighting(DrawContext& context)
{
    terrainLayerMask = kAllLayers;
    passKind = kMainPass;
    // Without system data the context keeps the lights it had, while the mask and the pass kind
    // are reset all the same.
    if (const SystemDatas_Z* system = gData.systemDatas) {
        context.lightObject = system->DefaultSunLight.Get();
        context.skyLight = system->DefaultSkyLight.Get();
        context.thirdLight = context.lightObject;
    }
}

bool GenWorld_Z::RayTest(Node_Z*, const Segment&, RayHitRecord&, uint32_t)
{
    return false;
}

uint32_t GenWorld_Z::SphereTest(const Sphere&, SphereContactList&, uint32_t, uint32_t)
{
    return 0;
}

bool GenWorld_Z::CollideSphere(const Sphere&, Vec3f&, float&, uint32_t)
{
    return false;
}

bool GenWorld_Z::CollideBox(const Vec3f&, const Vec3f*, Vec3f&, float&)
{
    return false;
}
