#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/FormWater.h"

class DecorObjectParameters;
class GenWorldContext;
struct GroundQuery;

/// The shaped noise fields that the per-point decor queries build on: each reads one value-noise
/// generator of the parameter block at (x, z) of its point (two for the perturbation), shapes it
/// and, for some, keeps the raw value in the caller's query record. The block's owning thread only.
float SampleRoadNoiseField(const Vec3f& p, DecorObjectParameters& block);
float SampleMaterialNoiseField(const Vec3f& p, DecorObjectParameters& block);
float SampleGrassPeakField(const Vec3f& p, DecorObjectParameters& block);
float SampleGrassField(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record);
float SampleShareField(const Vec3f& p, DecorObjectParameters& block);
float SampleStoneNoiseRaw(const Vec3f& p, DecorObjectParameters& block);
float SamplePerturbationField(DecorObjectParameters& block, const Vec3f& p, GroundQuery& record);
float SampleStoneField(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record);
float SampleStoneFieldRaw(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record);
float SampleWarpField(const Vec3f& p, DecorObjectParameters& block);
/// Also keeps machine 25's value (0.5 while it is not set up) in the record; it does not enter
/// the result.
float SampleCoverField(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record);

/// The shapings of the fields above, from their raw noise values.
namespace noiseshape {
float Clamp01(float v);
/// a (2 - |a|) / 2 + 1/2: -1..1 onto 0..1.
float Ease(float a);
/// Steep S-curves about v = 0.5 (fourth and eighth power).
float S4(float v);
float S8(float v);
float RoadNoise(float n19);
float GrassPeak(float n3);
float Grass(float n2);
float Share(float n4);
float Perturbation(float n7, float n2);
float Stone(float n16);
float Cover(float n16);
} // namespace noiseshape

/// 1 within low..high, ramping to 0 over ramp outside it; clamped to 0..1.
float BandWeight(float a, float low, float high, float ramp);

/// The water at a point from the gulches and the big lakes together.
struct CombinedWater {
    float depth = 0.0f;
    float water = 0.0f;
    /// The gulches' part of the water, 0 to 1 (0 when neither answers).
    float share = 0.0f;
    /// Colour and positions of the last form that answered (the big lakes answer second).
    FormWater detail;
};
/// The gulch answer and the big-lake answer of the context's forms at p, combined: the greater
/// depth and water value, and the gulches' share of the water.
CombinedWater CombineWaterAt(GenWorldContext& context, const Vec3f& p);
/// The combination itself, from the two answers (depth and water each).
CombinedWater CombineWaterAnswers(float gulchDepth, const FormWater& gulch, float lakeDepth, const FormWater& lake);

/// The dune share at p: the sand depth of the context's dunes (the dune surface over a zero
/// base) once that surface reaches to within 0.01 of threshold, else 0. offset gets the dune
/// offset; record keeps the sand value.
float DuneShareAbove(float threshold, GenWorldContext& context, const Vec3f& p, GroundQuery& record, float& offset);
/// The same step from a known surface height: height - base once height reaches to within 0.01
/// of threshold (not below 0), else 0.
float DuneShareFrom(float threshold, float base, float height);
/// The highest altitude a decor layer grows at: 3000 - 500 x the third of its floats.
float LayerAltitudeLimit(const float* layerFloats);
