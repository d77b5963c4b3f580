#include "game/items/BreakKeywords.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Arbitrary text, read as a breakable's keyword lines and its user-define collision sphere and,
// split at its first zero byte, as the object's and the node's action lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    BreakParams params;
    ReadBreakKeywords(all, params);
    if (!std::isfinite(params.radiusFactor) || !std::isfinite(params.ttValue))
        std::abort();
    Sphere sphere;
    if (ReadBreakCollisionSphere(all, sphere) &&
        (!std::isfinite(sphere.centre.x) || !std::isfinite(sphere.centre.y) || !std::isfinite(sphere.centre.z) ||
         !std::isfinite(sphere.radius) || sphere.radius < 0.0f))
        std::abort();
    const size_t split = all.find('\0');
    const std::string_view objectText = all.substr(0, split);
    const std::string_view nodeText = split == std::string_view::npos ? std::string_view() : all.substr(split + 1);
    for (const BreakAction& action : ReadBreakActions(objectText, nodeText))
        if (action.kind == BreakAction::Kind::Text && !action.hasNumber && action.number != 0)
            std::abort();
    return 0;
}
