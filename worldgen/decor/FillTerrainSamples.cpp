/*
 * Fills a patch of ground records rule by rule: each landscape rule is evaluated over the whole
 * patch, then stored into the records.
 */
#include "worldgen/decor/FillTerrainSamples.h"

#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/LandscapeLayerRules.h"

#include <vector>

void FillTerrainSamples(GenWorldContext& context, const Vec4f& cornerA, float step, GroundQuery* records)
{
    using namespace landscaperules;
    // Memos are cleared before any rule is stored; records must have room for kPatchPoints
    // entries.
    for (int i = 0; i < kPatchPoints; ++i)
        records[i].memo = 0;
    const Vec4f steps(step, step, step, step);
    std::vector<float> values(kPatchPoints);
    std::vector<float> scratch(kPatchPoints);
    std::vector<Vec4f> normals(kPatchPoints);
    // Rules count from 1, and all share the three buffers, so each result must be stored before
    // the next evaluation.
    for (int n = 1; n <= kRuleCount; ++n) {
        EvalLandscapeRule(context, n, cornerA, steps, values.data(), scratch.data(), normals.data());
        StoreRule(n, values.data(), normals.data(), records);
    }
}
