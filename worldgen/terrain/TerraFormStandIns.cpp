#include "worldgen/terrain/TerraFormStandIns.h"

#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/GenWorldContext.h"

namespace {

// The context colours that road ground takes: trail, paved and park.
constexpr int kTrailRoadColour = 21;
constexpr int kPavedRoadColour = 15;
constexpr int kParkRoadColour = 25;

void RoadColourOf(DecorObjectParameters& block, int index, float (&out)[4])
{
    const DecorObjectParameters::Colour& c = block.ColourAt(index);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

} // namespace

void EmptyTerraForm::Init(GenWorldContext& generationContext)
{
    AGW_TerraForms::Init(generationContext);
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

void AGW_TerraRoad::Init(GenWorldContext& generationContext)
{
    EmptyTerraForm::Init(generationContext);
    float trail[4];
    float paved[4];
    float park[4];
    DecorObjectParameters& block = generationContext.Parameters();
    RoadColourOf(block, kTrailRoadColour, trail);
    RoadColourOf(block, kPavedRoadColour, paved);
    RoadColourOf(block, kParkRoadColour, park);
    SetUpRoadTypes(trail, paved, park);
}
