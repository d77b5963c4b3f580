#include "engine/render/LightGathering.h"

#include "engine/render/DrawContext.h"

namespace {

bool Touches(const LightRecord& light, const Sphere& sphere)
{
    const float reach = light.sphere.radius + sphere.radius;
    return (light.sphere.centre - sphere.centre).LengthSq() < reach * reach;
}

} // namespace

int32_t GatherObjectLights(DrawContext& context, const Sphere& viewSphere, uint32_t)
{
    context.pendingLight = 0;
    int32_t touching[DrawContext::kMaxPointLights];
    int32_t count = 0;
    for (int32_t i = 0; i < context.pointLightCount && i < DrawContext::kMaxPointLights; ++i)
        if (Touches(context.pointLights[i], viewSphere))
            touching[count++] = i;

    int32_t& selected = context.selectedLightCount;
    selected = 0;
    if (count <= DrawContext::kMaxSelectedLights) {
        for (int32_t i = 0; i < count; ++i)
            context.selectedLights[selected++] = touching[i];
        return selected;
    }
    // Three passes: first-priority lights, then second-priority ones, then the rest.
    const auto pass = [&](auto accepts) {
        for (int32_t i = 0; i < count && selected < DrawContext::kMaxSelectedLights; ++i)
            if (accepts(context.pointLights[touching[i]].lightFlags))
                context.selectedLights[selected++] = touching[i];
    };
    pass([](uint32_t f) { return (f & kLightFirstPriority) != 0; });
    pass([](uint32_t f) { return (f & kLightFirstPriority) == 0 && (f & kLightSecondPriority) != 0; });
    pass([](uint32_t f) { return (f & (kLightFirstPriority | kLightSecondPriority)) == 0; });
    return selected;
}
