/*
 * Blends the selected lights into one direction pointing away from them, accumulating the
 * direction and its fourth component side by side so that both can be divided by the same length.
 */
#include "engine/geometry/ShadowLightDirection.h"

#include "engine/render/DrawContext.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kShadowDirectionMinLengthSq = 0.0001f;

} // namespace

Float4 ComputeShadowLightDirection(const DrawContext& context)
{
    Float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
    const int32_t count = std::min(context.selectedLightCount, DrawContext::kMaxSelectedLights);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = context.selectedLights[i];
        if (index < 0 || index >= context.meshLightCount)
            continue;
        const MeshLightEntry& light = context.meshLights[index];
        const Vec3f& p = light.position;
        const float lengthSq = p.x * p.x + p.y * p.y + p.z * p.z;
        // A light exactly at the object's origin has no direction and would divide by zero.
        if (lengthSq <= 0.0f)
            continue;
        const float length = std::sqrt(lengthSq);
        // With a squared range of 100 and attenuation 0.01, a squared distance of 150 gives 1 - 50
        // * 0.01 = 0.5.
        const float w = std::clamp(1.0f - (lengthSq - light.rangeSq) * light.attenuation, 0.0f, 1.0f);
        sum.x -= p.x / length * w;
        sum.y -= p.y / length * w;
        sum.z -= p.z / length * w;
        sum.w -= w / length;
    }
    const float lengthSq = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
    // Also covers the case where no light contributed, since the sum is then zero.
    if (lengthSq < kShadowDirectionMinLengthSq) {
        Vec3f down{0.0f, -1.0f, 0.0f};
        if (const Node_Z* node = context.currentNode)
            down = Quat::RotateVector(node->GetInverseRotation().Conjugate(), down);
        return {down.x, down.y, down.z, sum.w};
    }
    const float length = std::sqrt(lengthSq);
    return {sum.x / length, sum.y / length, sum.z / length, sum.w / length};
}
