/*
 * Maps the ground under the wheels to sounds: a table row per surface kind, the choice of the kind
 * with the largest share, and the weights that fade between two rolling sounds.
 */
#include "game/vehicles/SurfaceSoundTable.h"

// A row's position is its surface kind, so the order must not change.
const SurfaceSoundRow kSurfaceSounds[kSurfaceKinds] = {
    {14, 0.0f, 2210, 44, 45},   // "SP_TARMAC"
    {16, 0.0f, 2211, 46, 47},   // "SP_FLATDIRTROAD"
    {17, 0.3f, 2211, 34, 35},   // "SP_ROUGHDIRTROAD"
    {15, 0.1f, 2211, 48, 49},   // "SP_FLATEARTH"
    {18, 0.5f, 2211, 50, 51},   // "SP_ROUGHEARTH"
    {19, 0.6f, 2211, 52, 53},   // "SP_FLATROCK"
    {20, 0.8f, 2211, 54, 55},   // "SP_ROUGHROCK"
    {21, 0.5f, 2212, 56, 57},   // "SP_SMALLSTONES"
    {22, 0.8f, 2212, 41, -1},   // "SP_BIGSTONES"
    {26, 0.0f, 2214, 41, -1},   // "SP_FLATSAND"
    {26, 0.0f, 2214, 39, 40},   // "SP_ROUGHSAND"
    {25, 0.0f, 2213, 39, 40},   // "SP_FLATGRASS"
    {25, 0.0f, 2213, 38, -1},   // "SP_ROUGHGRASS"
    {24, 0.0f, 2215, 38, -1},   // "SP_FLATICE"
    {24, 0.0f, 2215, 38, -1},   // "SP_ROUGHICE"
    {24, 0.0f, 2215, 38, -1},   // "SP_FLATHARDSNOW"
    {24, 0.0f, 2215, 38, -1},   // "SP_ROUGHHARDSNOW"
    {24, 0.0f, 2215, -1, -1},   // "SP_SOFTSNOW": soft snow rolls silently
};

int32_t DominantSurfaceKind(const float (&shares)[kSurfaceKinds])
{
    int32_t best = -1;
    float largest = 0.0f;
    for (int32_t k = 0; k < kSurfaceKinds; ++k) {
        // Strictly greater, so a tie goes to the lower kind, and shares that are all 0 give -1,
        // which is no row of the table.
        if (shares[k] > largest) {
            largest = shares[k];
            best = k;
        }
    }
    return best;
}

RollingWeights SplitRollingWeights(float v, float low, float high)
{
    // The division needs low above 0. With low 10 and high 30, v 5 gives {0.5, 0}, v 15 gives
    // {0.75, 0.25} and v 40 gives {0, 1}.
    if (v <= low)
        return {v / low, 0.0f};
    if (v <= high) {
        const float slow = 1.0f - (v - low) / (high - low);
        return {slow, 1.0f - slow};
    }
    return {0.0f, 1.0f};
}
