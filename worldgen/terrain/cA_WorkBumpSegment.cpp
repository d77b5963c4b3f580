/*
 * Adds a bump segment to a context's bumps and removes it by id; without a context, adding returns
 * 0 and removing does nothing.
 */
#include "worldgen/terrain/cA_WorkBumpSegment.h"

#include "worldgen/terrain/AGW_WorkBumps.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <cmath>

float BumpEase(float t)
{
    // The fabs makes the curve symmetric about 1/2: t = 0.5 gives 0.875 and t = -0.5 gives 0.125.
    return t * (2.0f - std::fabs(t)) * 0.5f + 0.5f;
}

std::unique_ptr<cA_BaseSurface> cA_WorkBumpSegment::Clone() const
{
    return std::make_unique<cA_WorkBumpSegment>(*this);
}

uint16_t cA_WorkBumpSegment::AddToForms(const MirrorTarget& target, uint32_t) const
{
    return target.context != nullptr ? target.context->Bumps().AddCopy(*this) : 0;
}

void cA_WorkBumpSegment::RemoveFromForms(const MirrorTarget& target, uint16_t id) const
{
    if (target.context != nullptr)
        target.context->Bumps().RemoveCopy(id);
}
