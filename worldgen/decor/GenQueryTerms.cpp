/*
 * Ties each group bit of the point query to the evaluator that fills the group, in a table built
 * at compile time. Callers reach an evaluator through Ensure, which looks at the record's memo
 * first, or through the table that DecorQueryTerms and DecorLibraryMaker::QueryTerms both hand
 * out. Evaluators call Ensure for groups they read, so one request can run a chain of them, and
 * the memo bits stop repeats.
 */
#include "worldgen/decor/GenQueryTerms.h"

#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/decor/GetDrivingSurface.h"

#include <bit>

namespace {

constexpr GenQueryTerms MakeDecorQueryTerms()
{
    using namespace genquery;
    GenQueryTerms terms;
    // The slot index is the bit's position, so a mask of 0x8 fills byBit[3]. Three water bits
    // share one evaluator, which fills all of them.
    const auto set = [&terms](uint32_t bit, GenQueryTerm term) { terms.byBit[std::countr_zero(bit)] = term; };
    set(GenCell::kHeight, EvalQueryHeight);
    set(GenCell::kNormal, EvalQueryGroundNormal);
    set(GenCell::kHumidity, EvalQueryHumidity);
    set(GenCell::kSnow, EvalQuerySnow);
    set(GenCell::kForest, EvalQueryForest);
    set(GenCell::kWaterLevel, EvalQueryWater);
    set(GenCell::kGrass, EvalQueryGrass);
    set(GenCell::kGranite, EvalQueryGranite);
    set(GenCell::kRoad, EvalQueryRoad);
    set(GenCell::kWaterColour, EvalQueryWater);
    set(GenCell::kSlopeAngle, EvalQuerySlopeAngle);
    set(GenCell::kSmoothGround, EvalQuerySmoothGround);
    set(GenCell::kWaterLevelCopy, EvalQueryWater);
    set(GenCell::kFields, EvalQueryFields);
    set(GenCell::kDetailNoise, EvalQueryDetailNoise);
    set(GenCell::kSand, EvalQuerySand);
    set(GenCell::kSoilFields, EvalQuerySoilFields);
    set(GenCell::kStones, EvalQueryStones);
    set(GenCell::kDune, EvalQueryDune);
    set(GenCell::kTerraSample, EvalQueryTerraSample);
    set(GenCell::kFlatArea, EvalQueryFlatArea);
    set(GenCell::kWorkBumps, EvalQueryWorkBumps);
    set(GenCell::kRoadNoise, EvalQueryRoadNoise);
    set(GenCell::kGrassColour, EvalQueryGrassColour);
    set(GenCell::kEarthColours, EvalQueryEarthColours);
    set(GenCell::kRockColours, EvalQueryRockColours);
    set(GenCell::kFinalColours, EvalQueryFinalColours);
    set(GenCell::kMaterialMix, EvalQueryMaterialMix);
    return terms;
}

constexpr GenQueryTerms kDecorQueryTerms = MakeDecorQueryTerms();

} // namespace

namespace genquery {

const GenQueryTerms& DecorQueryTerms() { return kDecorQueryTerms; }

void Ensure(GenCell& q, DecorObjectParameters& block, uint32_t bits)
{
    // A mask of several bits counts as done only when all are set; an empty mask also returns
    // here. Otherwise the lowest bit alone picks the evaluator: 0x6 runs byBit[1].
    if ((q.memo & bits) == bits)
        return;
    if (const GenQueryTerm term = kDecorQueryTerms.byBit[std::countr_zero(bits)])
        term(q, block);
}

} // namespace genquery

const GenQueryTerms* DecorLibraryMaker::QueryTerms() const
{
    return &kDecorQueryTerms;
}

void DecorLibraryMaker::DrivingSurface(DecorObjectParameters& block, const Float4& p, float* shares, Float4& colour,
                                       float& depth) const
{
    GetDrivingSurface(block, p, shares, colour, depth);
}
