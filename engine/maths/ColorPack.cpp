#include "engine/maths/ColorPack.h"

#include "engine/maths/ScalarMath.h"

namespace {

uint32_t PackChannel(float value)
{
    // Written so that NaN fails the first test and packs as 0 instead of reaching the conversion.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<uint32_t>(FloorToInt(value * 255.0f + 0.5f));
}

} // namespace

uint32_t PackColorARGB(float r, float g, float b, float a)
{
    return PackChannel(a) << 24 | PackChannel(r) << 16 | PackChannel(g) << 8 | PackChannel(b);
}
