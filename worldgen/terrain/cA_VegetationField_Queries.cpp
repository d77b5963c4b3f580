/*
 * Walks the vegetation lattice around a point to answer two queries: the nearest trunk axis within
 * reach, and how far nearby plants scale down a factor. Both turn the point into index ranges,
 * look up a candidate per lattice node and skip rejected candidates and incomplete species.
 * Without a context, no trunk is found and the factor comes back unchanged.
 */
#include "worldgen/terrain/cA_VegetationField.h"

#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/VegetationHashes.h"

#include <algorithm>
#include <cmath>

namespace {

/// The lattice indices of the square of side l around c on one axis, bounds included.
void SquareRange(float c, float l, int32_t& low, int32_t& high)
{
    // Rounding down with floor keeps negative coordinates in order: -0.5 becomes -1, where a bare
    // cast would give 0.
    low = static_cast<int32_t>(std::floor((c - 0.5f * l + 0.5f) * cA_VegetationField::kInverseLattice));
    high = static_cast<int32_t>(std::floor((c + 0.5f * l + 0.5f) * cA_VegetationField::kInverseLattice));
}

} // namespace

// Derives the scale again from the plant's x and z and the permutation. The caller must have a
// context and a checked species number, which counts from 1, so 0 would wrap the index.
float cA_VegetationField::SpeciesScale(const VegetationCandidate& plant) const
{
    const PreloadArray& table = Species();
    const vegetationhash::PlantDraws draws = vegetationhash::DrawPlant(context->Permutation(), plant.position.x,
                                                                       plant.position.z);
    return vegetationhash::PlantScale(draws, table[plant.species - 1u]->properties);
}

bool cA_VegetationField::FindNearestTrunk(const Vec3f& centre, float r, Vec3f& contact, float& trunkRadius)
{
    if (context == nullptr)
        return false;
    float reach = r + kMaxTrunkRadius;
    const float side = reach + kLattice;
    int32_t i0, i1, j0, j1;
    SquareRange(centre.x, side, i0, i1);
    SquareRange(centre.z, side, j0, j1);
    const PreloadArray& table = Species();
    bool found = false;
    for (int32_t j = j0; j <= j1; ++j) {
        for (int32_t i = i0; i <= i1; ++i) {
            const VegetationCandidate plant =
                LookupCandidate({kLattice * static_cast<float>(i), 0.0f, kLattice * static_cast<float>(j)});
            if (!plant.accepted || plant.species == 0 || plant.species > table.size())
                continue;
            const cA_DecorPreLoadTree& species = *table[plant.species - 1u];
            if (species.IsIncomplete() || (species.properties.flags & cA_DecorPreLoadTree::kFlagNoTrunk) != 0)
                continue;
            // Below the trunk's top the contact sits level with centre, so d is purely horizontal;
            // above it, the contact is the top itself.
            const Vec3f trunk(plant.position.x, std::min(plant.position.y + kind.trunkHeight, centre.y),
                              plant.position.z);
            const float d = (trunk - centre).Length();
            if (!(d < reach))
                continue;
            found = true;
            // Shrinking reach lets a later trunk win only if strictly nearer; on a tie the first
            // one stays.
            reach = d;
            contact = trunk;
            trunkRadius = std::min(kMaxTrunkRadius, SpeciesScale(plant) * species.properties.trunkRadiusFactor);
        }
    }
    return found;
}

float cA_VegetationField::OcclusionAt(const Vec3f& p, float factor, float radius, float strength, float reach)
{
    if (context == nullptr)
        return factor;
    int32_t i0, i1, j0, j1;
    SquareRange(p.x, radius + kLattice, i0, i1);
    SquareRange(p.z, radius + kLattice, j0, j1);
    const PreloadArray& table = Species();
    for (int32_t j = j0; j <= j1; ++j) {
        for (int32_t i = i0; i <= i1; ++i) {
            const VegetationCandidate plant =
                LookupCandidate({kLattice * static_cast<float>(i), 0.0f, kLattice * static_cast<float>(j)});
            if (!plant.accepted || plant.species == 0 || plant.species > table.size())
                continue;
            const cA_DecorPreLoadTree& species = *table[plant.species - 1u];
            if (species.IsIncomplete())
                continue;
            const float rho = reach * species.radius * 5.0f;
            const float extent = std::min(radius, rho);
            const float dx = p.x - plant.position.x;
            const float dz = p.z - plant.position.z;
            // An extent of zero counts as the plant's edge, which avoids a division by zero.
            const float e = extent > 0.0f ? std::clamp(std::sqrt(dx * dx + dz * dz) / extent, 0.0f, 1.0f) : 1.0f;
            // Several plants multiply together. With strength 0.6, e = 0.5 gives 0.25 * 0.6 + 0.4
            // = 0.55, while e = 1 leaves factor as it was.
            factor *= e * e * strength + (1.0f - strength);
        }
    }
    return factor;
}
