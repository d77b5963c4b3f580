#include "worldgen/terrain/AGW_Occlusion.h"

void AGW_Occlusion::Start(GenWorldContext& generationContext)
{
    context = &generationContext;
    MarkAllUnknown();
}

void AGW_Occlusion::MarkAllUnknown()
{
    cells.fill(Cell{});
}
