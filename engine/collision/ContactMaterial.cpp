/*
 * Merges the materials of two touching surfaces into one and evaluates friction from a block of
 * coefficients. The order of the two materials matters when combining: the cross friction comes
 * from the first, and a quaternion product changes when its factors are swapped. The friction law
 * keeps no state between calls; its answer depends only on the block, the speed, the load and the
 * probe switch.
 */
#include "engine/collision/ContactMaterial.h"

#include "engine/maths/ScalarMath.h"

#include <cmath>

namespace {

// Grips of 0.8 and 0.3 give 0.3 when both materials are flagged, otherwise 0.8.
float FlaggedTerm(float a, float b, bool bothFlagged) { return bothFlagged ? MinF(a, b) : MaxF(a, b); }

float ClampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

} // namespace

void CombineContactMaterial(const ContactMaterial& first, ContactMaterial& out, const ContactMaterial& second)
{
    const bool both = first.frictionFlag != 0 && second.frictionFlag != 0;
    out.spring = MaxF(first.spring, second.spring);
    out.biasRate = MinF(first.biasRate, second.biasRate);
    out.softDepthLimit = MinF(first.softDepthLimit, second.softDepthLimit);
    out.depthOffset = MaxF(first.depthOffset, second.depthOffset);
    out.approachDamping = MinF(first.approachDamping, second.approachDamping);
    out.separationDamping = MinF(first.separationDamping, second.separationDamping);
    out.approachDamping2 = MinF(first.approachDamping2, second.approachDamping2);
    out.separationDamping2 = MinF(first.separationDamping2, second.separationDamping2);
    const float* a = first.frictionA.c;
    const float* b = second.frictionA.c;
    float* c = out.frictionA.c;
    for (int i : {0, 2, 3, 4, 7})
        c[i] = FlaggedTerm(a[i], b[i], both);
    c[5] = MaxF(a[5], b[5]);
    c[6] = MaxF(a[6], b[6]);
    // The grip range, the cross friction and the flag were left as the record held them: a
    // contact must not carry friction from an unrelated earlier contact.
    c[1] = MaxF(a[1], b[1]);
    out.frictionB = first.frictionB;
    out.frictionFlag = both ? 1 : 0;
    out.maxForce = MaxF(first.maxForce, second.maxForce);
    out.loadBase = MaxF(first.loadBase, second.loadBase);
    out.loadBlend = MaxF(first.loadBlend, second.loadBlend);
    out.probeDepthOffset = MaxF(first.probeDepthOffset, second.probeDepthOffset);
    out.loadExponent = MinF(first.loadExponent, second.loadExponent);
    out.normalTilt = Quat::Mul(first.normalTilt, second.normalTilt);
}

FrictionAnswer RunFrictionLaw(const FrictionBlock& f, float speed, float load, bool probe)
{
    const float* c = f.c;
    // The low-speed share: 1 at rest, 0.5 at speed 5 and 0 from speed 10 up.
    const float q = ClampUnit(1.0f - 0.1f * speed);
    const float grip = c[0] + q * c[5];
    const float drag = c[3] * speed + c[4] * std::sqrt(speed);
    FrictionAnswer answer;
    // Without load this is 0 instead of a division by zero; with a grip of 0 or more the branch
    // below is then skipped and the plain drag stands.
    answer.required = load != 0.0f ? drag / load : 0.0f;
    answer.denominator = c[1] + grip;
    answer.force = drag;
    if (grip < answer.required) {
        float x = 1.0f;
        // A grip range near 0 skips the division and saturates at once.
        if (c[1] > 0.001f) {
            const float z = 2.0f * ClampUnit((answer.required - grip) / c[1]) - 1.0f;
            // x eases from 0 to 1 as required climbs through the grip range: halfway gives 0.5,
            // three quarters gives z = 0.5 and x = 0.875.
            x = 0.5f + 0.5f * z * (2.0f - std::fabs(z));
        }
        // Capped at drag, so the blend below can lower the force but not raise it.
        const float saturated = MinF(drag, load * (c[2] + q * c[5] + std::sqrt(std::fabs(c[7] * (drag - load * grip)))));
        answer.force = x * saturated + (1.0f - x) * drag;
    }
    // Added after the saturation, so the load does not limit it and the ratio leaves it out.
    if (probe && c[6] > 0.0001f)
        answer.force += c[6] * speed;
    answer.ratio = answer.denominator != 0.0f ? answer.required / answer.denominator : 0.0f;
    return answer;
}
