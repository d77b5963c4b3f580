/*
 * Draws the sun's shadow cascades into stacked square slices and prepares the matrices that look
 * them up. RenderShadowCascades picks the cascades due this frame, and RenderCascade fits a light
 * view around each one's part of the camera frustum, with a plain box or a perspective warp, then
 * draws the scene through it. The fits overwrite the camera's frustum and the context's view, so
 * these are saved before the first cascade and restored after the last. Each cascade's lookup
 * stays in drawState.shadowMaps, which lets a cascade that is skipped this frame go on being used.
 */
#include "engine/world/World_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/GeometryHelpers.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/SavedCameraView.h"
#include "engine/world/WorldDrawContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace world_draw;

namespace {

// One bit per cascade, bit 0 being the nearest.
constexpr int32_t kAllCascades = 0xF;
constexpr int32_t kRoundRobinCascades = 3;
// Used as 2 - margin, so 0.95 widens the fitted box by 5 percent; cascade 0 uses 1.0 and gets no
// widening.
constexpr float kSecondaryMargin = 0.95f;
// Squared length of the cross product with the vertical. For a unit direction 0.001 means a light
// within about 1.8 degrees of straight up or down.
constexpr float kDegenerateSideSq = 0.001f;
/// Below this 1 - |cos| between the light and the view, the perspective fit gives way to the box.
constexpr float kPerspectiveMinimum = 0.1f;
constexpr float kEyeOffset = 0.1f;
/// Terrain layers of the near and far cascades: the far ones leave out rocks and wood.
constexpr uint32_t kNearCascadeLayers = 0xBE01FB;
constexpr uint32_t kFarCascadeLayers = 0xB001FB;
constexpr uint16_t kShadowForcedFeatures = 0x2003;
constexpr uint16_t kShadowFeatureMask = 0xFFEF;
constexpr uint32_t kClearTargetAndDepth = 3;
constexpr int32_t kFlatTarget = 7;

// Starts inside out, so the first point added sets both ends. With no point added, low stays above
// high.
struct Extents {
    Vec3f low{FLT_MAX, FLT_MAX, FLT_MAX};
    Vec3f high{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    void Add(const Vec3f& p)
    {
        low = Vec3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vec3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
};

// Components of p along the rows of the rotation: p through the inverse rotation.
Vec3f IntoRotation(const Vec3f& p, const Mat4x4& r)
{
    return {Vec3f::Dot(p, r.Row(0)), Vec3f::Dot(p, r.Row(1)), Vec3f::Dot(p, r.Row(2))};
}

float Span(float low, float high)
{
    // Never returns less than kNearZero, so the fits can divide by it even when a box is flat.
    return std::max(std::fabs(high - low), kNearZero);
}

Vec3f LightDirection(const DrawContext& context)
{
    Vec3f direction(0.0f, 1.0f, 0.0f);
    if (const auto* light = dynamic_cast<const LightData_Z*>(context.lightObject))
        direction = light->direction;
    // A direction that cannot be given unit length falls back to straight up, the same value used
    // when the context has no light data.
    if (!direction.SetLength(1.0f))
        direction = Vec3f(0.0f, 1.0f, 0.0f);
    return direction;
}

// The view-volume planes and eye of the camera follow the light's view while a cascade draws.
void AimCameraAtLight(DrawContext& context, const ShadowFit& fit, const Mat4x4& lightMatrix)
{
    // These writes last until the caller's SavedCameraView puts the camera and context back.
    context.viewMatrix = fit.view;
    if (Camera_Z* camera = context.camera) {
        BuildFrustumFromMatrix(fit.view, fit.projection, camera->frustum.Main());
        camera->frustum.eye = fit.eye;
        camera->frustum.matrix = lightMatrix;
        camera->frustum.direction = lightMatrix.Row(2);
    }
}

void WriteViewPacket(Renderer_Z& renderer, ObjConstant_Z* saved, const Float4& rect, const Vec3f& up,
                     const Vec3f& side)
{
    auto& packet = renderer.AllocPacketAs<ViewportConstant_Z>(PacketType::Viewport);
    // The new packet starts as a copy of the saved one, so whatever the three registers below do
    // not replace carries over.
    if (saved != nullptr)
        packet = *static_cast<const ViewportConstant_Z*>(saved);
    packet.reg[0] = rect;
    packet.reg[1] = {up.x, up.y, up.z, 1.0f};
    packet.reg[2] = {-side.x, -side.y, -side.z, 1.0f};
}

} // namespace

ShadowLightBasis MakeShadowLightBasis(const Vec3f& lightDirection)
{
    ShadowLightBasis basis;
    basis.forward = -lightDirection;
    // For a light straight overhead, forward is (0,-1,0) and this cross product is zero. The fixed
    // side (-1,0,0) then gives up = (0,0,1), still at right angles to both.
    basis.side = Vec3f::Cross(basis.forward, Vec3f(0.0f, 1.0f, 0.0f));
    if (basis.side.LengthSq() <= kDegenerateSideSq)
        basis.side = Vec3f(-1.0f, 0.0f, 0.0f);
    else
        basis.side.Normalize();
    basis.up = Vec3f::Cross(basis.side, basis.forward);
    basis.up.SetLength(1.0f);
    return basis;
}

Mat4x4 ShadowAtlasMatrix(int32_t cascade, float sliceSize)
{
    // Maps clip x and y from -1..1 to one quarter of a four-slice column, with y flipped and half
    // a texel added. For cascade 2 at size 1024, y = 1 lands near 0.5001 and y = -1 near 0.7501.
    const float offset = 0.5f + 0.5f / sliceSize;
    Mat4x4 m = Mat4x4::Identity();
    m.m[0][0] = 0.5f;
    m.m[1][1] = -0.5f * 0.25f;
    m.m[3][0] = offset;
    m.m[3][1] = offset * 0.25f + 0.25f * static_cast<float>(cascade);
    return m;
}

ShadowFit World_Z::FitShadowOrtho(DrawContext& context, const ShadowFitInput& input)
{
    const Vec3f& light = input.lightDirection;
    Mat4x4 rotation;
    BuildLookAtMatrix(Vec3f(0.0f, 1.0f, 0.0f), -light, rotation);
    Extents box;
    // The corners are relative to the camera and only rotated here; the camera position is added
    // once, in the eye.
    for (const Vec3f& corner : input.corners)
        box.Add(IntoRotation(corner, rotation));
    const Vec3f centre((box.low.x + box.high.x) * 0.5f, (box.low.y + box.high.y) * 0.5f, box.high.z + kEyeOffset);

    ShadowFit fit;
    // The eye steps back toward the light by depthExtent from just beyond the slice's deepest
    // corner. That corner ends up kEyeOffset short of the depth range's far end.
    fit.eye = input.cameraPosition + Mat4x4::RotateVector(centre, rotation) + light * input.depthExtent;
    Mat4x4 lightMatrix = rotation;
    lightMatrix.SetTranslation(fit.eye);
    fit.view = Mat4x4::Invert(lightMatrix);

    const float widen = 2.0f - input.margin;
    fit.projection = Mat4x4::Identity();
    // A span of 40 with margin 0.95 becomes 42, so the slice's edges land at about 0.952 instead
    // of 1.
    fit.projection.m[0][0] = 2.0f / (Span(box.low.x, box.high.x) * widen);
    fit.projection.m[1][1] = 2.0f / (Span(box.low.y, box.high.y) * widen);
    // Depth runs backwards: view depth 0 gives 1 and depthExtent gives 0.
    fit.projection.m[2][2] = -1.0f / input.depthExtent;
    fit.projection.m[3][2] = 1.0f;
    AimCameraAtLight(context, fit, lightMatrix);
    fit.viewProjection = Mat4x4::Mul(fit.view, fit.projection);
    // Vectors multiply from the left, so the order is view, projection, then atlas.
    fit.lookup = Mat4x4::Mul(fit.viewProjection, ShadowAtlasMatrix(input.cascade, input.sliceSize));
    return fit;
}

// A light-space perspective warp along the view's component across the light, then the box fit
// of the warped slice: texels go where the view is close.
ShadowFit World_Z::FitShadowPerspective(DrawContext& context, const ShadowFitInput& input)
{
    const Vec3f& light = input.lightDirection;
    Vec3f view = input.viewDirection;
    if (!view.SetLength(1.0f))
        view = Vec3f(0.0f, 0.0f, 1.0f);
    // Falls as the view lines up with the light, where a warp across the light has nothing to work
    // along. The 0.1 limit is reached at about 26 degrees between the two lines.
    const float g = 1.0f - std::fabs(Vec3f::Dot(view, light));
    if (g < kPerspectiveMinimum)
        return FitShadowOrtho(context, input);

    float nearest = FLT_MAX;
    for (const Vec3f& corner : input.corners)
        nearest = std::min(nearest, Vec3f::Dot(corner, view));
    // Keeps the square root and nOpt below positive when a corner lies at or behind the camera.
    nearest = std::max(nearest, 0.01f);

    Vec3f up = view - light * Vec3f::Dot(view, light);
    if (up.LengthSq() > 1e-6f)
        up.Normalize();
    else
        up = Vec3f(0.0f, 1.0f, 0.0f);
    Mat4x4 rotation;
    BuildLookAtMatrix(up, -light, rotation);

    Extents lightBox;
    for (const Vec3f& corner : input.corners) {
        lightBox.Add(IntoRotation(corner, rotation));
        // Each corner is also pushed toward the light by depthExtent, so the box covers what
        // stands between the light and the slice.
        lightBox.Add(IntoRotation(corner + light * input.depthExtent, rotation));
    }
    const float yMin = lightBox.low.y;
    const float yMax = lightBox.high.y;
    // Distance from the warp's eye to its near plane; a larger value gives a weaker warp. With
    // nearest 1, yMax 8 and g 1 it is 1 + sqrt(9) = 4, and a smaller g raises it.
    const float nOpt = (nearest + std::sqrt(nearest * (nearest + std::max(yMax, 0.0f)))) / g;
    const float f = nOpt + (yMax - yMin);

    ShadowFit fit;
    fit.perspective = true;
    // Placed nOpt behind the low end of the box along the warp axis, so the slice spans nOpt to f
    // in the light's view.
    fit.eye = input.cameraPosition + rotation.Row(1) * (yMin - nOpt);
    Mat4x4 lightMatrix = rotation;
    lightMatrix.SetTranslation(fit.eye);
    fit.view = Mat4x4::Invert(lightMatrix);

    Mat4x4 warp = Mat4x4::Identity();
    // Perspective along y, with w equal to y. For nOpt 4 and f 12 the terms are 1.5 and -6: y = 4
    // gives 0 and y = 12 gives (18 - 6) / 12 = 1.
    warp.m[1][1] = f / (f - nOpt);
    warp.m[1][3] = 1.0f;
    warp.m[3][1] = -f * nOpt / (f - nOpt);
    warp.m[3][3] = 0.0f;

    // The warped points after the divide, for the box fit.
    const Mat4x4 viewWarp = Mat4x4::Mul(fit.view, warp);
    Extents warped;
    for (const Vec3f& corner : input.corners) {
        for (const Vec3f& p : {corner, corner + light * input.depthExtent}) {
            // The view matrix works on world positions, so the camera position is added back to
            // the relative corner.
            const Vec3f world = p + input.cameraPosition;
            const Vec3f q = Mat4x4::TransformPoint(world, viewWarp);
            const float w = world.x * viewWarp.m[0][3] + world.y * viewWarp.m[1][3] + world.z * viewWarp.m[2][3] +
                            viewWarp.m[3][3];
            // Points at or behind the warp's eye are left out, since dividing by such a w would
            // blow up or mirror them.
            if (w > kNearZero)
                warped.Add(q / w);
        }
    }
    const float widen = 2.0f - input.margin;
    const float sx = 2.0f / (Span(warped.low.x, warped.high.x) * widen);
    const float sy = 2.0f / (Span(warped.low.y, warped.high.y) * widen);
    const float sz = -1.0f / Span(warped.low.z, warped.high.z);
    Mat4x4 box = Mat4x4::Identity();
    box.m[0][0] = sx;
    box.m[1][1] = sy;
    box.m[2][2] = sz;
    box.m[3][0] = -(warped.low.x + warped.high.x) * 0.5f * sx;
    box.m[3][1] = -(warped.low.y + warped.high.y) * 0.5f * sy;
    // Together with sz this sends the lowest warped z to 1 and the highest to 0, the same backward
    // depth as the box fit.
    box.m[3][2] = 1.0f + warped.low.z / Span(warped.low.z, warped.high.z);
    fit.projection = Mat4x4::Mul(warp, box);
    AimCameraAtLight(context, fit, lightMatrix);
    fit.viewProjection = Mat4x4::Mul(fit.view, fit.projection);
    fit.lookup = Mat4x4::Mul(fit.viewProjection, ShadowAtlasMatrix(input.cascade, input.sliceSize));
    return fit;
}

void World_Z::RenderShadowCascades(DrawContext& context)
{
    Renderer_Z& renderer = *gData.renderer;
    Camera_Z* camera = context.camera;
    Node_Z* cameraNode = context.cameraNode;
    // Leaves before the counter moves, so a frame without a usable camera does not use up a
    // round-robin turn.
    if (camera == nullptr || cameraNode == nullptr || cameraNode->worldMatrix == nullptr)
        return;
    int32_t updateSet = kAllCascades;
    if (drawState.cascadeCounter == -1) {
        // All four drawn: the round robin goes on with cascade 1, as if cascade 3 came last.
        drawState.cascadeCounter = kRoundRobinCascades - 1;
    } else {
        drawState.cascadeCounter = (drawState.cascadeCounter + 1) % kRoundRobinCascades;
        // Cascade 0 is drawn every frame along with one of the other three. After a full draw the
        // counter goes 0, 1, 2, giving the sets 3, 5 and 9: cascades 0 and 1, then 0 and 2, then 0
        // and 3.
        updateSet = (1 << (drawState.cascadeCounter + 1)) | 1;
    }
    // Widens only this frame's set; the counter has already moved on and keeps its place.
    if (renderer.forceAllPasses != 0)
        updateSet = kAllCascades;
    renderer.SetRenderStateMasks(kShadowForcedFeatures, kShadowFeatureMask);

    const ShadowLightBasis light = MakeShadowLightBasis(LightDirection(context));
    const Vec3f basis[3] = {light.forward, light.side, light.up};

    const SavedCameraView saved(*camera, context);

    int32_t passCounter = 0;
    // Runs from the farthest cascade to the nearest. passCounter is shared across the calls and
    // grows by two for each cascade drawn, one value for rendering and one for reading.
    for (int32_t i = WorldDrawState::kCascades - 1; i >= 0; --i)
        if ((updateSet >> i & 1) != 0)
            RenderCascade(context, renderer, i, basis, passCounter);

    // Every cascade, redrawn or not, is re-referred to where the camera is now: the shaders give
    // positions relative to the camera, kept small on a large world.
    Mat4x4 fromCamera = Mat4x4::Identity();
    fromCamera.SetTranslation(cameraNode->GetWorldMatrix().Translation());
    for (int32_t i = WorldDrawState::kCascades - 1; i >= 0; --i) {
        Mat4x4 lookup;
        // The registers hold the matrix transposed, so this reads component row of register column
        // to undo that. A cascade not drawn this frame yields the lookup from its last drawing.
        const Float4* reg = drawState.shadowMaps[i].reg;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                lookup.m[row][column] = (&reg[column].x)[row];
        // Four registers per cascade, so cascade 2 fills 8 to 11. The camera translation comes
        // first in the product: relative position to world, then world to atlas.
        WriteTransposed(drawState.shadowMatrices.reg + 4 * i, Mat4x4::Mul(fromCamera, lookup));
    }

    // RenderCascade leaves the terrain in its shadow pass state, even when it returns early for
    // lack of a target, so the main pass values are set again here.
    if (auto* root = dynamic_cast<GenWorld_Z*>(resources.generatedWorld.Get())) {
        root->terrainLayerMask = GenWorld_Z::kAllLayers;
        root->passKind = GenWorld_Z::kMainPass;
    }
    saved.Restore(*camera, context);
    renderer.GetDrawState().packets.Set(PacketType::Viewport, drawState.savedPackets[0]);
    renderer.SetRenderStateMasks(0, 0xFFFF);
}

void World_Z::RenderCascade(DrawContext& context, Renderer_Z& renderer, int32_t cascade, const Vec3f (&basis)[3],
                            int32_t& passCounter)
{
    const ShadowSettings& settings = renderer.shadowSettings;
    Camera_Z& camera = *context.camera;
    if (auto* root = dynamic_cast<GenWorld_Z*>(resources.generatedWorld.Get())) {
        root->terrainLayerMask = cascade < 2 ? kNearCascadeLayers : kFarCascadeLayers;
        root->passKind = GenWorld_Z::kShadowPass;
    }
    Bitmap_Z* target = renderer.GetShadowTarget(cascade);
    Bitmap_Z* depth = renderer.GetShadowSliceZBuffer(cascade);
    if (target == nullptr)
        return;
    const int32_t size = target->width;
    const float far = settings.sliceDistances[cascade];
    // Each slice begins where the one before it ends, and cascade 0 begins at the camera's near
    // distance.
    const float near = cascade == 0 ? camera.GetNear() : settings.sliceDistances[cascade - 1];
    DrawState& state = renderer.GetDrawState();
    state.passValue = static_cast<uint8_t>(passCounter++);

    ShadowFitInput input;
    input.cascade = cascade;
    input.cameraPosition = context.cameraNode->GetWorldMatrix().Translation();
    input.viewDirection = camera.frustum.direction;
    input.lightDirection = -basis[0];
    Mat4x4 cameraRotation = context.cameraNode->GetWorldMatrix();
    // With the translation removed the corners come out relative to the camera, as both fit
    // methods expect.
    cameraRotation.SetTranslation(Vec3f());
    const float* projection = context.viewport != nullptr ? context.viewport->projection : nullptr;
    const float extentX = projection != nullptr ? projection[Viewport_Z::kScreenScaleX] : camera.frustum.tangentX;
    const float extentY = projection != nullptr ? projection[Viewport_Z::kScreenScaleY] : camera.frustum.tangentY;
    BuildFrustumCorners(cameraRotation, extentX, extentY, near, far, input.corners);
    input.depthExtent = settings.zExtent;
    input.sliceSize = static_cast<float>(size);
    input.margin = cascade == 0 ? 1.0f : kSecondaryMargin;
    const ShadowFit fit = settings.perspectiveProjection < 1.0f ? FitShadowOrtho(context, input)
                                                                : FitShadowPerspective(context, input);

    // Slices are stacked downwards: cascade 3 at size 1024 starts at row 3072. This must agree
    // with the quarter ShadowAtlasMatrix selects.
    const float top = static_cast<float>(cascade * size);
    WriteViewPacket(renderer, drawState.savedPackets[0], {0.0f, top, static_cast<float>(size), static_cast<float>(size)},
                    basis[2], basis[1]);
    renderer.SetViewMatrix(fit.view, fit.eye);
    renderer.SetProjection(fit.projection);
    renderer.SwitchTarget(target, depth, kFlatTarget);
    const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
    renderer.QueueClear(0, cascade * size, size, size, &black, 0.0f, 0, kClearTargetAndDepth);

    // Kept in drawState rather than in a local, because RenderShadowCascades reads the lookup back
    // in later frames too.
    ShadowMapConstant_Z& map = drawState.shadowMaps[cascade];
    WriteTransposed(map.reg, fit.lookup);
    map.reg[4] = {fit.eye.x, fit.eye.y, fit.eye.z, 0.0f};
    // The second value scales with the slice's depth: a slice from 10 to 40 with slice bias 0.5
    // and factor 0.01 gives 0.15.
    map.reg[5] = {settings.globalZBias, (far - near) * settings.sliceZBias[cascade] * settings.globalZBiasAdd,
                  static_cast<float>(size), 0.0f};
    map.renderIndex = static_cast<int16_t>(cascade);
    // While the slice is being drawn it has a render index and no read index; -1 stands for none.
    map.readIndex = -1;
    renderer.AllocPacketAs<ShadowMapConstant_Z>(PacketType::ShadowMap) = map;
    renderer.GetRecordCount();
    context.passFlags = DrawContext::kShadowCascadePass;
    DrawScene(context);
    context.passFlags = 0;
    renderer.BeginDrawRecord(nullptr, 0);
    renderer.GetRecordCount();
    state.passValue = static_cast<uint8_t>(passCounter++);
    // Same registers with the two roles swapped, for draws that read the finished slice. The copy
    // in drawState keeps the rendering indices.
    ShadowMapConstant_Z& reading = renderer.AllocPacketAs<ShadowMapConstant_Z>(PacketType::ShadowMap);
    reading = map;
    reading.renderIndex = -1;
    reading.readIndex = static_cast<int16_t>(cascade);
    state.packets.Set(PacketType::Viewport, drawState.savedPackets[0]);
    renderer.BeginDrawRecord(nullptr, 0);
    // Put back only after the last BeginDrawRecord, so the reading packet is not replaced before
    // that record begins.
    state.packets.Set(PacketType::ShadowMap, drawState.savedPackets[1]);
}
