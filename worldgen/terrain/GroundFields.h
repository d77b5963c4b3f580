#pragma once

#include "engine/maths/Vec3f.h"

class DecorObjectParameters;
class GenWorldContext;
struct GroundQuery;

/// The named ground fields over the world plane, each a function of (x, z) read from the
/// parameter block's machines and generators: how sanded, flooded, incinerated or storm-swept
/// the ground is, how populated the area is, and how much volcanic rock, chalk and clay it
/// holds. All but Population are clamped to [0, 1]. Read only after the block's machines are
/// bound. The memoised forms take a GroundQuery and evaluate once per record.

/// clamp(machine m, 0, 1): Sanded 16, Flooded 15, Incinerated 13, Stormed 14.
struct GroundFieldA {
    static constexpr int kSanded = 16;
    static constexpr int kFlooded = 15;
    static constexpr int kIncinerated = 13;
    static constexpr int kStormed = 14;
    static float Evaluate(const Vec3f& p, DecorObjectParameters& block, int machine);
};

/// Population: machine 8, not clamped, memoised under 0x400000.
struct GroundFieldB {
    static float Evaluate(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record);
};

/// clamp(a M - b + c N, 0, 1) of one machine and one generator; the machine is evaluated first.
struct GroundFieldFractal {
    int machine;
    int noise;
    float a;
    float b;
    float c;
    float Evaluate(const Vec3f& p, DecorObjectParameters& block) const;
};

/// Volcano (machine 5, generator 12), Chalk (6, 11), Clay (3, 9): 1.2 M - 0.1 + 0.05 N.
struct GroundFieldFractalA {
    static float Evaluate(const Vec3f& p, DecorObjectParameters& block);
};
struct GroundFieldFractalB {
    static float Evaluate(const Vec3f& p, DecorObjectParameters& block);
};
struct GroundFieldFractalC {
    static float Evaluate(const Vec3f& p, DecorObjectParameters& block);
};
/// fieldD (machine 4, generator 10): 1.3 M - 0.15 + 0.1 N.
struct GroundFieldFractalD {
    static float Evaluate(const Vec3f& p, DecorObjectParameters& block);
};

/// The labelled fields at one point, as the debug ground page shows them.
struct GroundFieldValues {
    float sanded = 0.0f;
    float flooded = 0.0f;
    float incinerated = 0.0f;
    float stormed = 0.0f;
    float population = 0.0f;
    float volcano = 0.0f;
    float chalk = 0.0f;
    float clay = 0.0f;
    float fieldD = 0.0f;
};

namespace groundfields {

float Sanded(const Vec3f& p, DecorObjectParameters& block);
float Flooded(const Vec3f& p, DecorObjectParameters& block);
float Incinerated(const Vec3f& p, DecorObjectParameters& block);
float Stormed(const Vec3f& p, DecorObjectParameters& block);
float Population(const Vec3f& p, DecorObjectParameters& block);
float Volcano(const Vec3f& p, DecorObjectParameters& block);
float Chalk(const Vec3f& p, DecorObjectParameters& block);
float Clay(const Vec3f& p, DecorObjectParameters& block);
float FieldD(const Vec3f& p, DecorObjectParameters& block);

/// The memoised forms: the record's value when its bit is set, else evaluated and stored.
/// Incinerated keeps the raw layer in the record (as the landscape rule does) and returns it clamped.
float Incinerated(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block);
float Volcano(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block);
float Chalk(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block);
float Clay(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block);
float FieldD(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block);

/// Every field at p on a context's block.
GroundFieldValues EvaluateAll(const Vec3f& p, GenWorldContext& context);

} // namespace groundfields

/// The ground temperature in degrees at height y: 0 at 2500, 10 at 1000.
float GroundTemperature(float y);
