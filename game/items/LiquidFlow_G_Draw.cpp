#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "game/items/LiquidFlow_G.h"

#include <cmath>

namespace {

constexpr float kRibbonNearZeroSq = 1e-6f;
/// A ribbon never shows fully opaque, so that it is always drawn in the blended pass.
constexpr float kRibbonAlpha = 0.99f;
/// The head, four trail points and the point extrapolated past the last one.
constexpr int32_t kLiquidRibbonPoints = LiquidParticle::kTrackPoints + 1;

ImmediateVertex LiquidRibbonVertex(const Vec3f& position, float alpha, float u, float v)
{
    ImmediateVertex vertex;
    const float values[10] = {position.x, position.y, position.z, 1.0f, 1.0f, 1.0f, 1.0f, alpha, u, v};
    for (int i = 0; i < 10; ++i)
        vertex.values[i] = values[i];
    return vertex;
}

/// The particle's ribbon points: the head, then the trail points that have started; once the last
/// trail point has started, one more point as far past it as it lies past the one before.
int32_t LiquidRibbonPoints(const LiquidParticle& particle, Vec3f (&points)[kLiquidRibbonPoints])
{
    int32_t count = 0;
    points[count++] = particle.track[0].position;
    for (int32_t i = 1; i < LiquidParticle::kTrackPoints && particle.track[i].age >= 0.0f; ++i)
        points[count++] = particle.track[i].position;
    if (count == LiquidParticle::kTrackPoints) {
        const Vec3f& p4 = points[count - 1];
        points[count] = p4 + (p4 - points[count - 2]);
        ++count;
    }
    return count;
}

/// The strip through the points, half the particle's size to each side, across the segment and
/// the line of sight from the eye.
void QueueLiquidRibbon(Renderer_Z& renderer, const LiquidParticle& particle, const Vec3f& eye)
{
    Vec3f points[kLiquidRibbonPoints];
    const int32_t count = LiquidRibbonPoints(particle, points);
    if (count < 2)
        return;
    ImmediateVertex strip[2 * kLiquidRibbonPoints];
    const float last = static_cast<float>(count - 1);
    const float alpha = particle.alpha * kRibbonAlpha;
    const float half = particle.size * 0.5f;
    for (int32_t i = 0; i < count; ++i) {
        const Vec3f along = i + 1 < count ? points[i + 1] - points[i] : points[i] - points[i - 1];
        Vec3f side = Vec3f::Cross(along, points[i] - eye);
        if (side.LengthSq() > kRibbonNearZeroSq)
            side.Normalize();
        side *= half;
        const float v = static_cast<float>(i) / last;
        strip[2 * i] = LiquidRibbonVertex(points[i] - side, alpha, 0.0f, v);
        strip[2 * i + 1] = LiquidRibbonVertex(points[i] + side, alpha, 1.0f, v);
    }
    renderer.DrawTriangleStrip(strip, 2 * count - 2);
}

} // namespace

void LiquidFlow_G::AfterWorldDraw(DrawContext& context)
{
    if (gData.renderer != nullptr)
        DrawRibbons(*gData.renderer, Vec3f(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z));
}

void LiquidFlow_G::DrawRibbons(Renderer_Z& renderer, const Vec3f& eye)
{
    for (LiquidJet& jet : jets) {
        if (jet.particles.empty())
            continue;
        renderer.SetMaterial(JetMaterial(jet));
        for (const LiquidParticle& particle : jet.particles)
            if (particle.state != LiquidParticle::kFree)
                QueueLiquidRibbon(renderer, particle, eye);
    }
}
