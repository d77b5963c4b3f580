/*
 * Both methods hand straight over to ObjectThrow_Z and add nothing.
 */
#include "engine/scene/LodMove_Z.h"

void LodMove_Z::Init()
{
    ObjectThrow_Z::Init();
}

void LodMove_Z::Reinit()
{
    ObjectThrow_Z::Reinit();
}
