/*
 * Lists the preloaded plant species and the plants that the vegetation fields yield around a
 * point. Plants are found by asking the field for the candidate of each nearby lattice point, then
 * deriving scale, yaw and tilt from draws made at the candidate's position. The species number
 * printed for a plant is the one its species record carries.
 */
#include "worldgen/decor/DecorLog.h"

#include "worldgen/terrain/DecorPreload.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/VegetationHashes.h"

#include <cmath>
#include <cstdio>

namespace {

void AppendSpecies(std::string& out, const char* kind, const PreloadArray& table)
{
    char line[256];
    for (size_t k = 0; k < table.size(); ++k) {
        const cA_DecorPreLoadTree& s = *table[k];
        // Numbered from 1, since 0 means no species in a candidate. The precision in %.32s stops
        // reading after 32 characters, even if the name has no terminator.
        std::snprintf(line, sizeof line, "species %s %zu %.32s unusable %d crown %.3f lods %u parts", kind, k + 1,
                      s.name, s.IsIncomplete() ? 1 : 0, static_cast<double>(s.radius), s.levels.GetUsedCount());
        out += line;
        for (uint16_t l = s.levels.GetHead(); l != 0; l = s.levels.Next(l)) {
            const PreloadSubMeshList* parts = s.levels[l].subMeshes;
            // A level without a sub-mesh list still prints 0, so the numbers stay aligned with the
            // levels.
            std::snprintf(line, sizeof line, " %u", parts != nullptr ? parts->GetUsedCount() : 0u);
            out += line;
        }
        out += "\n";
        out += FormatTreeProperties(s.properties);
    }
}

void AppendPlants(std::string& out, const char* kind, cA_VegetationField& field, float x, float z, float reach)
{
    const PreloadArray& table = field.Species();
    const Permutation256& random = field.Context()->Permutation();
    // The range is widened by one lattice step at both ends, because a candidate's position can
    // differ from its lattice point. With a spacing of 20, x = 50 and reach = 25 scan columns
    // floor(1.25) - 1 = 0 to floor(3.75) + 1 = 4.
    const auto first = [](float c) { return static_cast<int32_t>(std::floor(c * cA_VegetationField::kInverseLattice)) - 1; };
    const auto last = [](float c) { return static_cast<int32_t>(std::floor(c * cA_VegetationField::kInverseLattice)) + 1; };
    char line[256];
    for (int32_t j = first(z - reach); j <= last(z + reach); ++j) {
        for (int32_t i = first(x - reach); i <= last(x + reach); ++i) {
            const VegetationCandidate c = field.LookupCandidate({20.0f * float(i), 0.0f, 20.0f * float(j)});
            const float dx = c.position.x - x;
            const float dz = c.position.z - z;
            // The species checks must come before the table lookup below, which subtracts 1.
            // Distance is measured from the candidate's final position, in squares to spare a
            // root, and a plant exactly at reach is kept.
            if (!c.accepted || c.species == 0 || c.species > table.size() || dx * dx + dz * dz > reach * reach)
                continue;
            const cA_DecorPreLoadTree::cA_PropertyData& p = table[c.species - 1u]->properties;
            // The draws take just the permutation and the plant's x and z, so the scan order has
            // no effect on them. Yaw maps 255 to 6.28; a tilt draw of 0, 0.5 or 1 gives -maxTilt,
            // 0 or +maxTilt.
            const vegetationhash::PlantDraws d = vegetationhash::DrawPlant(random, c.position.x, c.position.z);
            std::snprintf(line, sizeof line, "plant %s %.2f %.2f %.2f species %u scale %.3f yaw %.3f tilt %.3f %.3f\n",
                          kind, static_cast<double>(c.position.x), static_cast<double>(c.position.y),
                          static_cast<double>(c.position.z), c.species,
                          static_cast<double>(vegetationhash::PlantScale(d, p)),
                          static_cast<double>(static_cast<float>(d.r3) / 255.0f * 6.28f),
                          static_cast<double>((2.0f * d.r1 - 1.0f) * p.maxTilt),
                          static_cast<double>((2.0f * d.r2 - 1.0f) * p.maxTilt));
            out += line;
        }
    }
}

} // namespace

namespace decorlog {

std::string SpeciesText()
{
    std::string out;
    AppendSpecies(out, "trees", DecorPreloads::Instance().trees);
    AppendSpecies(out, "bushes", DecorPreloads::Instance().bushes);
    return out;
}

std::string PlantsText(GenWorldContext& context, float x, float z, float reach)
{
    std::string out;
    AppendPlants(out, "tree", context.Trees(), x, z, reach);
    AppendPlants(out, "bush", context.Bushes(), x, z, reach);
    return out;
}

} // namespace decorlog
