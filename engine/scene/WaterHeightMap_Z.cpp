#include "engine/scene/WaterHeightMap_Z.h"

void WaterHeightMap_Z::Refresh()
{
}

MaterialUser_Z* WaterHeightMap_Z::Create()
{
    return new WaterHeightMap_Z();
}
