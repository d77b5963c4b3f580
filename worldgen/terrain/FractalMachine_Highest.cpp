#include "worldgen/terrain/FractalMachine.h"

#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/NoiseBlocks.h"

#include <algorithm>

namespace {

// One reflection about 2 and one about side - 3 bring a near point into the grid; the clamp keeps
// a far point there too, where a second fold would be needed.
int32_t ReflectedSample(float a, int32_t side)
{
    const float upper = static_cast<float>(side - 3);
    if (a < 2.0f)
        a = 4.0f - a;
    if (a > upper)
        a = 2.0f * upper - a;
    return std::clamp(FloorToGridIndex(a), 0, side - 1);
}

} // namespace

int32_t FractalMachine::HighestColumn(float x) const
{
    return ReflectedSample(ToGrid(x, scaleX, halfWidth), grid.Width());
}

int32_t FractalMachine::HighestRow(float z) const
{
    return ReflectedSample(ToGrid(z, scaleZ, halfHeight), grid.Height());
}

float FractalMachine::FindHighestSample(float x0, float z0, float x1, float z1, Vec3f& out) const
{
    if (!valid) {
        out = {0.0f, 0.0f, 0.0f};
        return 0.0f;
    }
    const int32_t gx0 = HighestColumn(x0);
    const int32_t gz0 = HighestRow(z0);
    const int32_t gx1 = HighestColumn(x1);
    const int32_t gz1 = HighestRow(z1);
    int32_t bestX = 0;
    int32_t bestZ = 0;
    const float best = grid.Format() == 6 ? FindHighestInBlocks(gx0, gz0, gx1, gz1, bestX, bestZ)
                                          : FindHighestInRows(gx0, gz0, gx1, gz1, bestX, bestZ);
    out = {(static_cast<float>(bestX) - halfWidth) * invScaleX, best * heightScale,
           (static_cast<float>(bestZ) - halfHeight) * invScaleZ};
    return best * heightScale;
}

float FractalMachine::FindHighestInRows(int32_t gx0, int32_t gz0, int32_t gx1, int32_t gz1, int32_t& bestX,
                                        int32_t& bestZ) const
{
    // The last of equal maxima wins.
    float best = 0.0f;
    for (int32_t z = gz0; z <= gz1; ++z) {
        for (int32_t x = gx0; x <= gx1; ++x) {
            const float sample = grid.At(x, z);
            if (sample >= best) {
                best = sample;
                bestX = x;
                bestZ = z;
            }
        }
    }
    return best;
}

float FractalMachine::FindHighestInBlocks(int32_t gx0, int32_t gz0, int32_t gx1, int32_t gz1, int32_t& bestX,
                                          int32_t& bestZ) const
{
    using namespace noiseblocks;
    const uint32_t nibblePatterns = grid.NibblePatterns();
    // Whole blocks are visited; a block whose base plus its largest possible delta cannot beat
    // the best so far is skipped unread. The first of equal maxima wins here.
    float best = 0.0f;
    for (int32_t blockZ = gz0 / kBlockSide; blockZ <= gz1 / kBlockSide; ++blockZ) {
        for (int32_t blockX = gx0 / kBlockSide; blockX <= gx1 / kBlockSide; ++blockX) {
            const int32_t x = blockX * kBlockSide;
            const int32_t z = blockZ * kBlockSide;
            const uint32_t descriptor = grid.BlockDescriptor(x, z);
            const uint32_t most = (descriptor >> kPatternShift) < nibblePatterns ? kMaxNibbleDelta : kMaxByteDelta;
            if (static_cast<float>((descriptor & kBaseMask) + most) <= best)
                continue;
            for (int32_t k = 0; k < kBlockSide * kBlockSide; ++k) {
                const float sample = grid.At(x + k % kBlockSide, z + k / kBlockSide);
                if (sample > best) {
                    best = sample;
                    bestX = x + k % kBlockSide;
                    bestZ = z + k / kBlockSide;
                }
            }
        }
    }
    return best;
}
