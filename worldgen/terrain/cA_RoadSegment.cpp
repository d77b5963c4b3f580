/*
 * Files road pieces in a context's road form and reads the centre-line height from their shared
 * profile. ProfileHeight turns an along parameter into a fractional index; ProfileValue clamps
 * that index and scales the stored integers to world units.
 */
#include "worldgen/terrain/cA_RoadSegment.h"

#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<cA_BaseSurface> cA_RoadSegment::Clone() const
{
    return std::make_unique<cA_RoadSegment>(*this);
}

uint16_t cA_RoadSegment::AddToForms(const MirrorTarget& target, uint32_t id) const
{
    if (target.context == nullptr)
        return 0;
    return target.context->Road().AddMirroredSurface(static_cast<uint16_t>(id), *this);
}

void cA_RoadSegment::RemoveFromForms(const MirrorTarget& target, uint16_t id) const
{
    if (target.context != nullptr)
        target.context->Road().RemoveMirroredSurface(id);
}

// Also zeroes the segment geometry and drops this record's hold on the profile; copies keep
// theirs.
void cA_RoadSegment::ResetRecord()
{
    *this = cA_RoadSegment();
}

float cA_RoadSegment::ProfileValue(int32_t i) const
{
    if (!profile || profile->empty())
        return static_cast<float>(profileBase);
    const int32_t last = static_cast<int32_t>(profile->size()) - 1;
    return static_cast<float>((*profile)[static_cast<size_t>(std::clamp(i, 0, last))]) * 0.01f +
           static_cast<float>(profileBase);
}

float cA_RoadSegment::ProfileHeight(float u) const
{
    const RoadTypeParams* params = GetRoadType(type);
    const float c = (params ? params->profileDensity : 0.0f) * length;
    float x = c * u;
    float extension = 0.0f;
    if (u < 0.0f) {
        x = 0.0f;
        extension = c * u;
    } else if (u > 1.0f) {
        x = c;
        extension = c * (u - 1.0f);
    }
    const float e = std::floor(x);
    const float f = x - e;
    const int32_t i = static_cast<int32_t>(e);
    const float h0 = ProfileValue(i);
    const float h1 = ProfileValue(i + 1);
    // With c = 2.5 and u = 1.2, x is 2.5 and extension 0.5: the height halfway between values 2
    // and 3 plus half their difference gives value 3. An unknown type has c = 0 and answers value
    // 0 throughout.
    return h0 * (1.0f - f) + h1 * f + (h1 - h0) * extension;
}
