/*
 * Samples a terrain's base field through its FractalMachine, as a height, a normal or both, and
 * passes the normal on in a fresh GroundQuery to get the decor density at a point.
 */
#include "worldgen/terrain/BaseGroundNormal.h"

#include "worldgen/terrain/AGW_Altitude.h"
#include "worldgen/terrain/DecorDensity.h"
#include "worldgen/terrain/FractalMachine.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"

float SampleBaseGroundNormalOn(FractalMachine& machine, const Vec3f& p, Vec3f* out)
{
    // The normal is worked out only on request; a null out takes the plain evaluation.
    if (!out)
        return machine.Evaluate(p.x, p.z);
    return machine.EvaluateWithNormal(p.x, p.z, *out);
}

float SampleBaseGround(const Vec3f& p, AGW_Altitude& source, Vec3f* out)
{
    return SampleBaseGroundNormalOn(source.BaseField(), p, out);
}

void SampleBaseGroundNormal(const Vec3f& p, AGW_Altitude& source, Vec3f* out)
{
    if (out)
        source.BaseField().EvaluateWithNormal(p.x, p.z, *out);
}

float EvalGroundFieldWithDensity(GenWorldContext& context, const Vec3f& p)
{
    GroundQuery record;
    Vec3f normal;
    SampleBaseGroundNormal(p, context.Altitude().Source(), &normal);
    record.SetNormal(normal, 0.0f);
    return EvalDecorDensity(context.Parameters(), p, record);
}
