/*
 * Copies a material's colours, opacity and factors into blur parameters, or returns the default
 * parameters for a null material.
 */
#include "platform/modules/RadialBlurSettings.h"

#include "engine/scene/Material_Z.h"

RadialBlurParams RadialBlurOfMaterial(const Material_Z* material)
{
    RadialBlurParams params;
    if (material == nullptr)
        return params;
    // Only components 0 to 2 of each colour are copied.
    for (int i = 0; i < 3; ++i) {
        params.innerColour[i] = material->colour[i];
        params.outerColour[i] = material->colour2[i];
    }
    params.strength = material->opacity;
    params.opacity[0] = material->factor1;
    params.opacity[1] = material->factor2;
    params.opacity[2] = material->factor3;
    params.opacity[3] = material->factor4;
    return params;
}
