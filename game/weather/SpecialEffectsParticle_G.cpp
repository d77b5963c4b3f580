/*
 * Turns a particle's age and life into factors for its opacity and size, through stateless
 * functions of one signature that a particle holds as pointers. Update advances the age, then
 * calls the two chosen curves and stores the scaled results as halves. The life test keeps the
 * curves from dividing by zero. A table pairs names with curves for FindParticleCurve.
 */
#include "game/weather/SpecialEffectsParticle_G.h"

#include "engine/maths/ScalarMath.h"
#include "engine/render/VertexFormat.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Below this a life counts as none: the curves then give their fixed ends.
constexpr float kParticleNoLife = 0.000001f;

bool ParticleHasLife(const SpecialEffectsParticle_G& p)
{
    return p.life > kParticleNoLife;
}

// Not clamped: an age of 3 with a life of 2 gives 1.5, so the curves built on it run on past their
// end.
float LifeFraction(const SpecialEffectsParticle_G& p)
{
    return ParticleHasLife(p) ? p.age / p.life : 1.0f;
}

constexpr ParticleCurveEntry kParticleCurveTable[] = {
    {"One", &ParticleCurveOne},           {"FadeOut", &ParticleCurveFadeOut},
    {"FadeOutSoft", &ParticleCurveFadeOutSoft}, {"FadeOutSqrt", &ParticleCurveFadeOutSqrt},
    {"Grow", &ParticleCurveGrow},         {"GrowSoft", &ParticleCurveGrowSoft},
    {"Linear", &ParticleCurveLinear},     {"Sine", &ParticleCurveSine},
    {"FadeOutSquare", &ParticleCurveFadeOutSquare}, {"RiseSqrt", &ParticleCurveRiseSqrt},
    {"GrowSqrt", &ParticleCurveGrowSqrt}, {"Pulse", &ParticleCurvePulse},
    {"Bell", &ParticleCurveBell},
};

} // namespace

float ParticleCurveOne(const SpecialEffectsParticle_G&)
{
    return 1.0f;
}

float ParticleCurveFadeOut(const SpecialEffectsParticle_G& p)
{
    return ParticleHasLife(p) ? 1.0f - p.age / p.life : 0.0f;
}

float ParticleCurveFadeOutSoft(const SpecialEffectsParticle_G& p)
{
    const float f = ParticleCurveFadeOut(p);
    // Past the life f is negative, and a fractional power of it would be NaN, so it is returned as
    // it is.
    return f > 0.0f ? std::pow(f, 0.25f) : f;
}

float ParticleCurveFadeOutSqrt(const SpecialEffectsParticle_G& p)
{
    // A particle kept past its life (a fading one) would take the root of a negative number.
    return std::sqrt(std::fmax(ParticleCurveFadeOut(p), 0.0f));
}

float ParticleCurveGrow(const SpecialEffectsParticle_G& p)
{
    return ParticleHasLife(p) ? 0.25f + 0.75f * p.age / p.life : 1.0f;
}

float ParticleCurveGrowSoft(const SpecialEffectsParticle_G& p)
{
    return ParticleHasLife(p) ? std::pow(std::fmax(p.age / p.life, 0.0f), 0.25f) : 1.0f;
}

float ParticleCurveLinear(const SpecialEffectsParticle_G& p)
{
    return ParticleHasLife(p) ? p.age / p.life : 1.0f;
}

float ParticleCurveSine(const SpecialEffectsParticle_G& p)
{
    return ParticleHasLife(p) ? std::sin(kPiF * p.age / p.life) : 1.0f;
}

float ParticleCurveFadeOutSquare(const SpecialEffectsParticle_G& p)
{
    const float f = 1.0f - LifeFraction(p);
    return f * f;
}

float ParticleCurveRiseSqrt(const SpecialEffectsParticle_G& p)
{
    return std::sqrt(std::fmax(LifeFraction(p), 0.0f));
}

float ParticleCurveGrowSqrt(const SpecialEffectsParticle_G& p)
{
    return std::sqrt(std::fmax(0.25f + 0.75f * LifeFraction(p), 0.0f));
}

float ParticleCurvePulse(const SpecialEffectsParticle_G& p)
{
    // The quarter power gives a steep rise and a flat top: t = 0.1 has a sine of 0.31 but returns
    // about 0.75.
    const float s = std::sin(kPiF * LifeFraction(p));
    return s > 0.0f ? std::pow(s, 0.25f) : s;
}

float ParticleCurveBell(const SpecialEffectsParticle_G& p)
{
    // The logarithm is 0 where its argument is 1, at t = 0.62 / 2.35, hence the peak of 1 there.
    // The 0.38 keeps the argument above 0 at birth, where the result is about 0.06.
    const float l = std::log(2.35f * LifeFraction(p) + 0.38f);
    return 1.0f - l * l;
}

const ParticleCurveEntry* ParticleCurves(int32_t& count)
{
    count = static_cast<int32_t>(std::size(kParticleCurveTable));
    return kParticleCurveTable;
}

// The match is exact, case included, and the name must not be null.
ParticleCurve FindParticleCurve(const char* name)
{
    for (const ParticleCurveEntry& entry : kParticleCurveTable)
        if (std::strcmp(entry.name, name) == 0)
            return entry.curve;
    return nullptr;
}

void SpecialEffectsParticle_G::Update(float dt)
{
    // The age moves first, so both curves see the end of this step. Neither pointer is tested, so
    // both must be set.
    age += dt;
    currentOpacity = FloatToHalf(opacityCurve(*this) * baseOpacity);
    currentSize = FloatToHalf(sizeCurve(*this) * size);
}
