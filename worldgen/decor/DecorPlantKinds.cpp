/*
 * Updates a cell's trees and bushes through the shared UpdatePlants, the two differing only in the
 * field, parameters and far layer they pass.
 */
#include "engine/render/WorldLayer.h"
#include "worldgen/decor/BuildVegetation.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/terrain/GenWorldContext.h"

namespace {

// The parameter preset's tree and bush LOD sizes and ranges (doubled in detail mode).
constexpr int kTreeLodSize = 0;
// These constants are positions in GenWorldParams::values, not sizes or distances, so they must
// follow that array's layout.
constexpr int kBushLodSize = 1;
constexpr int kTreeRange = 10;
constexpr int kBushRange = 11;

} // namespace

void cA_TreesObject::Update(const Vec3f&)
{
    // The field and the parameters both come from the context, so without one nothing is placed.
    if (context == nullptr)
        return;
    const GenWorldParams& params = context->Params();
    UpdatePlants(*this, context->Trees(), params.values[kTreeRange], params.values[kTreeLodSize],
                 static_cast<uint16_t>(WorldLayer::FarLeaves));
}

void cA_BushesObject::Update(const Vec3f&)
{
    if (context == nullptr)
        return;
    const GenWorldParams& params = context->Params();
    UpdatePlants(*this, context->Bushes(), params.values[kBushRange], params.values[kBushLodSize],
                 static_cast<uint16_t>(WorldLayer::FarBushes));
}
