/*
 * Records where two bones of a creature have recently been and turns the two histories into a
 * strip of textured triangles. Update takes one sample of both bones while the trail is on, then
 * drops the samples that have grown too old; Draw rebuilds the ribbon points from whatever is
 * left. The two tracks and the sample times are parallel arrays: they are pushed, erased and
 * cleared together, so one index means one moment in all three. The bone setters switch the trail
 * on once both bones are known, and clearing either bone switches it off.
 */
#include "game/player/InGameCreatures_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/player/PlayerAgents.h"

#include <algorithm>

namespace {

/// Material flag that keeps an effect material's animation running.
constexpr uint32_t kEffectMaterialFlag = 0x8000;
// Segments longer than these (squared) get extra spline points: three, or only the middle one.
constexpr float kThreePointSegmentSq = 0.15f;
// As lengths the limits are about 0.387 and 0.316 units: a segment of 0.35 units (0.1225 squared)
// gets the middle point alone.
constexpr float kOnePointSegmentSq = 0.1f;
/// The weights of the four control points of a uniform cubic B-spline at t = 0.25, 0.5 and 0.75.
constexpr float kQuarterWeights[4] = {0.0703125f, 0.6119792f, 0.3151042f, 0.0026041667f};
constexpr float kHalfWeights[4] = {0.020833338f, 0.4791667f, 0.4791667f, 0.020833334f};
// The quarter row mirrored. Each row sums to 1 within rounding, so a spline point is a weighted
// mean of its four samples.
constexpr float kThreeQuarterWeights[4] = {0.0026041695f, 0.3151042f, 0.6119792f, 0.0703125f};
constexpr float kRibbonGrey = 0.8f;
constexpr float kStartEdgeAlpha = 0.02f;
constexpr float kStartInnerAlpha = 0.25f;
/// The newest end of the ribbon is this much more opaque than its start.
constexpr float kAlphaRise = 0.5f;
/// The texture's u runs over this much of its width along the whole ribbon.
constexpr float kRibbonUSpan = 0.8f;
constexpr float kFirstTrackV = 0.5f;
constexpr float kSecondTrackV = 0.95f;

// A bone without an offset falls back to a default one instead of skipping the sample, which keeps
// both tracks equally long.
Vec3f BoneWorldPosition(const Creatures_G& owner, const Node_Z& node, int32_t bone)
{
    Vec3f offset;
    if (!owner.GetBoneOffset(bone, offset))
        offset = Vec3f();
    return Mat4x4::TransformPoint(offset, node.GetWorldMatrix());
}

// Reads samples j - 1 to j + 2, so j must be at least 1 and j + 2 below the size; nothing is
// checked here.
Vec3f Spline(const std::vector<Vec3f>& p, size_t j, const float (&w)[4])
{
    return p[j - 1] * w[0] + p[j] * w[1] + p[j + 1] * w[2] + p[j + 2] * w[3];
}

// The B-spline at t = 0, with weights 1/6, 4/6 and 1/6: coordinates 0, 6, 0 give 4. Sample i needs
// a neighbour on both sides.
Vec3f Smoothed(const std::vector<Vec3f>& p, size_t i)
{
    return (p[i - 1] + p[i] * 4.0f + p[i + 1]) / 6.0f;
}

ImmediateVertex RibbonVertex(const Vec3f& position, float alpha, float u, float v)
{
    ImmediateVertex vertex;
    const float values[10] = {position.x, position.y, position.z, kRibbonGrey, kRibbonGrey, kRibbonGrey, 1.0f,
                              alpha,      u,          v};
    std::copy(std::begin(values), std::end(values), vertex.values);
    return vertex;
}

} // namespace

void InGameCreatures_G::Setup()
{
    firstBone = secondBone = kNoBone;
    trailOn = 0;
    Forget();
}

// trailOn keeps its value here, unlike in Setup; with both bones gone Update records nothing even
// if it is still set.
void InGameCreatures_G::Reinit()
{
    InGameDatas_Z::Reinit();
    firstBone = secondBone = kNoBone;
    Forget();
}

// The clock runs on, since sample ages are differences between its values and need no restart.
void InGameCreatures_G::Forget()
{
    firstTrack.clear();
    secondTrack.clear();
    sampleTimes.clear();
    trailLength = 0.0f;
}

void InGameCreatures_G::Update(float dt)
{
    InGameDatas_Z::Update(dt);
    clock += dt;
    if (trailOn == 0 && firstTrack.empty())
        return;
    // The length moves with time instead of jumping, so a new trail takes 0.2 s to reach its full
    // length.
    trailLength = trailOn != 0 ? std::min(trailLength + dt, kLongestTrail) : std::max(trailLength - dt, 0.0f);
    const auto* owner = dynamic_cast<const Creatures_G*>(ownerAgent.Get());
    const Node_Z* node = owner != nullptr ? owner->NodePtr() : nullptr;
    // Covers an owner that is gone, one that is no creature and a creature without a node.
    // Everything is dropped, so both bones must be set again before a trail restarts.
    if (node == nullptr) {
        firstBone = secondBone = kNoBone;
        trailOn = 0;
        Forget();
        return;
    }
    // A trail switched off keeps its samples: the ribbon shrinks away as the history drops them.
    if (trailOn != 0 && firstBone != kNoBone && secondBone != kNoBone) {
        firstTrack.push_back(BoneWorldPosition(*owner, *node, firstBone));
        secondTrack.push_back(BoneWorldPosition(*owner, *node, secondBone));
        sampleTimes.push_back(clock);
    }
    size_t dropped = 0;
    // Samples lie oldest first, so the scan stops at the first one young enough. Switched off at
    // the full 0.2 s, the trail keeps a window of 0.2 s after 0.1 s; after about 0.133 s the
    // window is shorter than the newest sample's age and the last one goes.
    while (dropped < sampleTimes.size() && 2.0f * trailLength < clock - sampleTimes[dropped])
        ++dropped;
    const auto drop = static_cast<std::ptrdiff_t>(dropped);
    firstTrack.erase(firstTrack.begin(), firstTrack.begin() + drop);
    secondTrack.erase(secondTrack.begin(), secondTrack.begin() + drop);
    sampleTimes.erase(sampleTimes.begin(), sampleTimes.begin() + drop);
}

void InGameCreatures_G::CreateEffect()
{
    // While the handle resolves to nothing, every Draw tries the lookup again.
    if (effect.Get() != nullptr || gData.systemDatas == nullptr)
        return;
    effect = gData.systemDatas->FindMaterial(NameKeyOf("FX_TRAINEE"));
    if (auto* material = dynamic_cast<Material_Z*>(effect.Get())) {
        // The flag goes onto the found material itself, so whatever else uses that material sees
        // it too.
        material->flags |= kEffectMaterialFlag;
        material->UpdateFlags();
    }
}

// The first and last samples only shape their neighbours and get no point of their own. Four
// samples give two pairs of points, or five when the segment between them is long.
void InGameCreatures_G::BuildRibbonPoints(std::vector<Vec3f>& first, std::vector<Vec3f>& second) const
{
    first.clear();
    second.clear();
    const size_t n = std::min(firstTrack.size(), secondTrack.size());
    if (n < kLeastDrawnSamples)
        return;
    // Sample i smooths to the spline's point at the start of segment i; segment i runs to sample
    // i + 1 and is shaped by samples i - 1 to i + 2. Both tracks are cut alike so their points pair.
    for (size_t i = 1; i + 1 < n; ++i) {
        first.push_back(Smoothed(firstTrack, i));
        second.push_back(Smoothed(secondTrack, i));
        // The last smoothed point starts no segment: Spline would read sample i + 2, past the end.
        if (i + 2 >= n)
            break;
        // The first track's length alone decides the cuts for both tracks.
        const float lengthSq = (Smoothed(firstTrack, i + 1) - Smoothed(firstTrack, i)).LengthSq();
        if (lengthSq > kThreePointSegmentSq) {
            first.push_back(Spline(firstTrack, i, kQuarterWeights));
            second.push_back(Spline(secondTrack, i, kQuarterWeights));
        }
        if (lengthSq > kOnePointSegmentSq) {
            first.push_back(Spline(firstTrack, i, kHalfWeights));
            second.push_back(Spline(secondTrack, i, kHalfWeights));
        }
        // The same test as above, split in two so that the points come out in the order 0.25, 0.5,
        // 0.75 along the curve.
        if (lengthSq > kThreePointSegmentSq) {
            first.push_back(Spline(firstTrack, i, kThreeQuarterWeights));
            second.push_back(Spline(secondTrack, i, kThreeQuarterWeights));
        }
    }
}

void InGameCreatures_G::DrawRibbon(Renderer_Z& renderer, const std::vector<Vec3f>& first,
                                   const std::vector<Vec3f>& second)
{
    const size_t n = std::min(first.size(), second.size());
    if (n < 2)
        return;
    // Dividing by the number of pairs keeps the last pair below the full values: with four pairs u
    // is 0, 0.2, 0.4, 0.6 and alpha is 0.02, 0.375, 0.5, 0.625.
    const float count = static_cast<float>(n);
    // The oldest pair closes the ribbon's start almost transparent; it grows more opaque toward
    // the newest samples.
    const auto alphaOf = [count](size_t k) {
        return k == 0 ? kStartEdgeAlpha : kStartInnerAlpha + kAlphaRise * static_cast<float>(k) / count;
    };
    for (size_t k = 0; k + 1 < n; ++k) {
        const float u0 = static_cast<float>(k) * kRibbonUSpan / count;
        const float u1 = static_cast<float>(k + 1) * kRibbonUSpan / count;
        const ImmediateVertex a = RibbonVertex(first[k], alphaOf(k), u0, kFirstTrackV);
        const ImmediateVertex b = RibbonVertex(second[k], alphaOf(k), u0, kSecondTrackV);
        const ImmediateVertex c = RibbonVertex(first[k + 1], alphaOf(k + 1), u1, kFirstTrackV);
        const ImmediateVertex d = RibbonVertex(second[k + 1], alphaOf(k + 1), u1, kSecondTrackV);
        // The two triangles share the edge b-c and wind the same way.
        renderer.DrawTriangle(a, b, c);
        renderer.DrawTriangle(c, b, d);
    }
}

void InGameCreatures_G::Draw(Viewport_Z&)
{
    CreateEffect();
    auto* material = dynamic_cast<Material_Z*>(effect.Get());
    Renderer_Z* renderer = gData.renderer;
    if (material == nullptr || renderer == nullptr || firstBone == kNoBone ||
        firstTrack.size() < kLeastDrawnSamples)
        return;
    std::vector<Vec3f> first;
    std::vector<Vec3f> second;
    BuildRibbonPoints(first, second);
    renderer->SetMaterial(material);
    DrawRibbon(*renderer, first, second);
}

// The bones may be set in either order; whichever call completes the pair starts the trail.
void InGameCreatures_G::SetFirstBone(int32_t bone, uint32_t parameter)
{
    firstBone = bone;
    trailParameter = parameter;
    if (secondBone != kNoBone)
        trailOn = 1;
}

void InGameCreatures_G::SetSecondBone(int32_t bone)
{
    secondBone = bone;
    if (firstBone != kNoBone)
        trailOn = 1;
}

// Draw needs the first bone, so the ribbon disappears at once while Update still drains its
// samples.
void InGameCreatures_G::ClearFirstBone()
{
    trailOn = 0;
    firstBone = kNoBone;
}

// The first bone stays set, so Draw goes on showing the ribbon while it shrinks.
void InGameCreatures_G::ClearSecondBone()
{
    trailOn = 0;
    secondBone = kNoBone;
}
