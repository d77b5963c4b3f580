#pragma once

#include <cstdint>

class AGW_TerraRoad;
class TileSurfaceIds;

/// Builds the road surfaces of road into the form: the road followed into its chain, its centre
/// line smoothed, its heights sampled, smoothed and pinned to the junction heights, then its part
/// cut into straight surfaces with bow, bank, width and profile. Every id goes to ids. Answers
/// the length of the road's part (0 when nothing was built).
float BuildRoadSurfaces(int32_t road, AGW_TerraRoad& form, TileSurfaceIds& ids);
/// The same for a road whose points are used as they are: one surface per piece, no bank, unit
/// width, each with a profile of its own sampled along its line.
float BuildPlainRoadSurfaces(int32_t road, AGW_TerraRoad& form, TileSurfaceIds& ids);

/// A profile value in hundredths above the base, as the surfaces store it.
int16_t StoredProfileValue(float value, int32_t base);
