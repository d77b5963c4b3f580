#pragma once

#include "worldgen/terrain/GenCell.h"

/// The evaluators of the point query's groups (GenCell), which the decor library hands to the
/// dispatcher (DecorLibraryMaker::QueryTerms). Each takes the record and the parameter block of
/// its generation context, makes sure of the groups it reads, writes its fields and sets its bits.
/// A block without an owner context leaves the terrain-dependent fields at their start values.
namespace genquery {

/// The table of every group this library evaluates.
const GenQueryTerms& DecorQueryTerms();

/// Runs the group of bits when any of them is clear (the water tested on kWaterLevel alone, as
/// the evaluators read it).
void Ensure(GenCell& q, DecorObjectParameters& block, uint32_t bits);

// Terrain, water and road terms.
void EvalQueryHeight(GenCell& q, DecorObjectParameters& block);
void EvalQueryGroundNormal(GenCell& q, DecorObjectParameters& block);
void EvalQueryTerraSample(GenCell& q, DecorObjectParameters& block);
void EvalQueryWorkBumps(GenCell& q, DecorObjectParameters& block);
void EvalQueryFlatArea(GenCell& q, DecorObjectParameters& block);
void EvalQueryRoadNoise(GenCell& q, DecorObjectParameters& block);
void EvalQueryRoad(GenCell& q, DecorObjectParameters& block);
void EvalQueryWater(GenCell& q, DecorObjectParameters& block);
void EvalQuerySlopeAngle(GenCell& q, DecorObjectParameters& block);
void EvalQuerySmoothGround(GenCell& q, DecorObjectParameters& block);

/// The road evaluator's shaping of the road term's raw fields (r its road share), once flat
/// area, humidity and normal are known: road share with the flats' dirt, the roughness term,
/// puddles on level wet ground, the bank, the tarmac mottle and the clearance.
void ShapeRoadTerms(GenCell& q, float r, DecorObjectParameters& block);
/// The roughness term of a road roughness c: clamp01(1 - (c - 1) / 4) from 1 up, else max(0, c).
float RoadRoughnessTerm(float c);
/// A river's level w lowered where a road crosses it or its bank is steep (river water only).
void SettleRiverLevel(GenCell& q, float w);
/// The water colour and opacity for the depth and the shore darkening, after the level is known.
void ShadeWater(GenCell& q, DecorObjectParameters& block);

// Ground cover shares.
void EvalQueryHumidity(GenCell& q, DecorObjectParameters& block);
void EvalQuerySnow(GenCell& q, DecorObjectParameters& block);
void EvalQueryForest(GenCell& q, DecorObjectParameters& block);
void EvalQueryFields(GenCell& q, DecorObjectParameters& block);
void EvalQueryGrass(GenCell& q, DecorObjectParameters& block);
void EvalQueryGranite(GenCell& q, DecorObjectParameters& block);
void EvalQueryStones(GenCell& q, DecorObjectParameters& block);
void EvalQueryDune(GenCell& q, DecorObjectParameters& block);
void EvalQuerySand(GenCell& q, DecorObjectParameters& block);
void EvalQuerySoilFields(GenCell& q, DecorObjectParameters& block);
void EvalQueryDetailNoise(GenCell& q, DecorObjectParameters& block);

/// The value of landscape rule (1 to 23, the landscape's order) at the point through the
/// record's terrain sample: its slot when set, else evaluated and kept there (without an owner
/// context an unset slot reads 0).
float RuleSlot(GenCell& q, DecorObjectParameters& block, int rule);

// Ground colours.
void EvalQueryGrassColour(GenCell& q, DecorObjectParameters& block);
void EvalQueryEarthColours(GenCell& q, DecorObjectParameters& block);
void EvalQueryRockColours(GenCell& q, DecorObjectParameters& block);
void EvalQueryFinalColours(GenCell& q, DecorObjectParameters& block);

/// The earth and dirt-road colours of the record's soil fields at wetness (0 dry to 1 wet):
/// each soil layer's palette pair, tinted by the soil variation, weighted by its share (a layer
/// of 0.025 or less adds nothing) and scaled by the soil inverse.
void BlendSoilColours(DecorObjectParameters& block, const GenCell& q, float wetness, Float4& earth, Float4& dirtRoad);
/// The stones and the granite colours, blended the same way from their own pairs.
Float4 BlendStoneColours(DecorObjectParameters& block, const GenCell& q, float wetness);
Float4 BlendGraniteColours(DecorObjectParameters& block, const GenCell& q, float wetness);
/// The ground occlusion at the record's point, 0 to 1: the occlusion layer of its terrain
/// sample, darkened near the generation centre by the trees and bushes around.
float GroundOcclusionAt(GenCell& q, DecorObjectParameters& block);

// Ground materials.
void EvalQueryMaterialMix(GenCell& q, DecorObjectParameters& block);
/// Keeps the four largest of the 40 material weights above 0.025 in the record: ordered by
/// exchange from the first, each divided by the sum of every weight taken; 0 and id 255 fill
/// the slots left.
void SelectMaterials(const float (&weights)[40], GenCell& q);
/// The name of ground material id ("EARTH" to "ROUGHSAND2"), "-" for none.
const char* GroundMaterialName(uint8_t id);

/// The field grid cell of a point: centre (x, y, z, 0) and the point's place (u, v) in it.
struct FieldCell {
    Float4 centre;
    float u = 0.0f;
    float v = 0.0f;
};
/// Fields are 200-unit squares whose grid the warp (0 to 1) shifts diagonally by up to 150.
FieldCell FindFieldCell(const Float4& p, float warp);
/// The kind a cell is cultivated as (0 none, 1 ploughed, 2 crop) from its random value r, the
/// point's underground humidity, flat area, road clearance and the centre's ground-plane y.
uint32_t FieldCandidate(float r, float undergroundHumidity, float flatArea, float roadClearance, float centreY);
/// The kind at (u, v) in a cell of that candidate: 0 on the noisy border (border noise nb) or
/// near a road, else the candidate.
uint32_t FieldKindInCell(uint32_t candidate, float u, float v, float roadClearance, float nb);

} // namespace genquery
