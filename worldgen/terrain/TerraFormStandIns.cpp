/*
 * Runs a terrain form's base machinery and counts the calls without building surfaces. Prepare
 * reports completion at once, GetSurface answers null and NewSurface answers 0, the id that stands
 * for no surface.
 */
#include "worldgen/terrain/TerraFormStandIns.h"

void EmptyTerraForm::Init(GenWorldContext& generationContext)
{
    AGW_TerraForms::Init(generationContext);
    // A class name without settings skips the machinery set-up, yet the call is still counted.
    if (const TerraFormSettings* settings = FindTerraFormSettings(className))
        SetUpMachinery(*settings);
    ++counts.inits;
}

void EmptyTerraForm::Reset()
{
    AGW_TerraForms::Reset();
    ++counts.resets;
}

bool EmptyTerraForm::Prepare()
{
    ++counts.prepares;
    return true;
}

void EmptyTerraForm::ReleaseAll()
{
    AGW_TerraForms::ReleaseAll();
    ++counts.releaseAlls;
}

void EmptyTerraForm::BuildTile(TileSurfaceIds&, int32_t, int32_t, int32_t)
{
    ++counts.tilesBuilt;
}

cA_BaseSurface* EmptyTerraForm::GetSurface(uint16_t)
{
    return nullptr;
}

void EmptyTerraForm::ReleaseSurface(uint16_t) {}

uint16_t EmptyTerraForm::NewSurface()
{
    return 0;
}
