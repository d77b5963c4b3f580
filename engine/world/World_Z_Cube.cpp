/*
 * Redraws the environment cube around the camera and can show its faces on screen.
 * RenderEnvironmentCube sets the terrain, pipeline mode, state masks and projection once, has
 * DrawCubeFace draw one face or all six through World_Z::DrawScene, then puts the main view back.
 * DrawCubeFace overwrites the camera's frustum and the context's view matrix, which is why the
 * caller saves them around it. The packets restored at the end are those that Render stored in
 * drawState beforehand.
 */
#include "engine/world/World_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/GeometryHelpers.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/SavedCameraView.h"
#include "engine/world/WorldDrawContext.h"

#include <algorithm>
#include <cmath>

using namespace world_draw;

namespace {

/// Terrain layers of the cube faces: the grounds and the sky.
constexpr uint32_t kCubeLayers = 0x010001F8;
constexpr uint16_t kCubeForcedFeatures = 0x4000;
// Every bit but 0x0100; RenderEnvironmentCube goes back to 0xFFFF when the faces are done.
constexpr uint16_t kCubeCullWord = 0xFEFF;
// A drawn face takes two pass numbers: 10 and 11 for a single face, 10 to 21 when all six are
// drawn.
constexpr int32_t kFirstCubePass = 10;
constexpr int32_t kCubeTargetSize = 128;
constexpr uint32_t kClearTarget = 1;
constexpr float kQuarterPi = 0.785398163f;

// The up vector must not be parallel to the direction, so the two faces that look along Y use Z as
// their up.
struct CubeFace {
    Vec3f direction;
    Vec3f up;
};

// The position in this table is the face index handed to the renderer, so the order +X, -X, +Y,
// -Y, -Z, +Z has to match its targets and the overlay corners.
constexpr CubeFace kCubeFaces[WorldDrawState::kCubeFaces] = {
    {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},  {{-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},  {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}}, {{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
};

/// Top-left corners of the overlay's face squares.
constexpr float kOverlayCorners[WorldDrawState::kCubeFaces][2] = {{232.0f, 132.0f}, {32.0f, 132.0f}, {132.0f, 32.0f},
                                                                 {132.0f, 232.0f}, {132.0f, 132.0f}, {332.0f, 132.0f}};
constexpr float kOverlaySize = 100.0f;

Mat4x4 CubeProjection(float nearDistance, float farDistance)
{
    // The cotangent of 45 degrees is 1, which gives a 90 degree view, so the six faces meet at
    // their edges.
    const float scale = std::cos(kQuarterPi) / std::sin(kQuarterPi);
    // Equal near and far distances would divide by zero, so 1 stands in.
    const float depth = farDistance - nearDistance != 0.0f ? farDistance - nearDistance : 1.0f;
    Mat4x4 p;
    p.m[0][0] = scale;
    p.m[1][1] = scale;
    // Depth runs from 0 at the near distance to 1 at the far one. With near 1 and far 101 the two
    // terms are 1.01 and -1.01: z = 1 gives 0, and z = 101 gives 101, which divided by w = 101 is
    // 1.
    p.m[2][2] = farDistance / depth;
    p.m[2][3] = 1.0f;
    p.m[3][2] = -nearDistance * farDistance / depth;
    return p;
}

void SetCullWords(Renderer_Z& renderer, uint16_t cull, uint16_t companion)
{
    renderer.GetDrawState().andMask = cull;
    renderer.GetDrawState().orMask = companion;
}

} // namespace

void World_Z::RenderEnvironmentCube(DrawContext& context)
{
    Renderer_Z& renderer = *gData.renderer;
    Camera_Z* camera = context.camera;
    if (camera == nullptr || context.cameraNode == nullptr || context.cameraNode->worldMatrix == nullptr)
        return;
    // The counter moves on by one face per call and wraps from 5 to 0, so a full refresh takes six
    // calls unless all faces are forced.
    const int32_t face = (drawState.cubeFaceCounter + 1) % WorldDrawState::kCubeFaces;
    drawState.cubeFaceCounter = face;
    auto* root = dynamic_cast<GenWorld_Z*>(resources.generatedWorld.Get());
    if (root != nullptr) {
        root->terrainLayerMask = kCubeLayers;
        root->passKind = GenWorld_Z::kCubePass;
    }
    // Mode 7 is the shadow mode; the faces are drawn in mode 6 and the caller's mode comes back at
    // the end.
    const uint8_t savedMode = renderer.pipelineMode;
    if (renderer.pipelineMode == 7)
        renderer.pipelineMode = 6;
    renderer.SetRenderStateMasks(kCubeForcedFeatures, 0xFFFF);
    SetCullWords(renderer, kCubeCullWord, 0);

    // Has to be taken before the first face, which replaces the camera's frustum and the context's
    // view matrix.
    const SavedCameraView saved(*camera, context);

    renderer.SetProjection(CubeProjection(saved.GetNear(), saved.GetFar()));
    int32_t passCounter = kFirstCubePass;
    if (renderer.forceAllPasses != 0) {
        for (int32_t f = 0; f < WorldDrawState::kCubeFaces; ++f)
            DrawCubeFace(context, renderer, f, passCounter);
    } else {
        DrawCubeFace(context, renderer, face, passCounter);
    }

    // The terrain object is shared with the main view, so its layers and pass kind have to go back
    // before the scene is drawn.
    if (root != nullptr) {
        root->terrainLayerMask = GenWorld_Z::kAllLayers;
        root->passKind = GenWorld_Z::kMainPass;
    }
    saved.Restore(*camera, context);
    SetCullWords(renderer, 0xFFFF, 0);
    renderer.SetRenderStateMasks(0, 0xFFFF);
    renderer.pipelineMode = savedMode;
    PacketStateBlock& packets = renderer.GetDrawState().packets;
    packets.Set(PacketType::Viewport, drawState.savedPackets[0]);
    packets.Set(PacketType::ShadowMap, drawState.savedPackets[1]);
    packets.Set(PacketType::View, drawState.savedPackets[2]);
}

void World_Z::DrawCubeFace(DrawContext& context, Renderer_Z& renderer, int32_t face, int32_t& passCounter)
{
    Bitmap_Z* target = renderer.GetCubeMapBitmapOf(face);
    Bitmap_Z* depth = renderer.GetCubeMapZBuffer(face);
    // Leaves before a pass number is taken, so a missing target makes no gap in the numbering.
    if (target == nullptr || depth == nullptr)
        return;
    Camera_Z& camera = *context.camera;
    DrawState& state = renderer.GetDrawState();
    state.passValue = static_cast<uint8_t>(passCounter++);

    // The camera data has no environment offset yet: the cube is centred on the camera.
    const Vec3f centre = context.cameraNode->GetWorldMatrix().Translation();
    Mat4x4 faceMatrix;
    // Built as the placement of the face in the world, which the frustum needs; the view matrix is
    // its inverse.
    BuildLookAtMatrix(kCubeFaces[face].up, kCubeFaces[face].direction, faceMatrix);
    faceMatrix.SetTranslation(centre);
    const Mat4x4 view = Mat4x4::Invert(faceMatrix);
    renderer.SetViewMatrix(view, centre);
    context.viewMatrix = view;
    BuildFrustum(camera.frustum, faceMatrix, 1.0f, 1.0f, 0.0f, 0.0f, camera.GetNear(), camera.GetFar(), camera.GetFar());

    // These axes come from the main camera, not from the face. Looking along (0, 0, 1), side is
    // (-1, 0, 0), stored negated as (1, 0, 0), and up is (0, 1, 0).
    const Vec3f forward = context.cameraNode->GetWorldMatrix().Row(2);
    Vec3f side = Vec3f::Cross(forward, Vec3f(0.0f, 1.0f, 0.0f));
    Vec3f up(0.0f, 1.0f, 0.0f);
    if (side.SetLength(1.0f)) {
        up = Vec3f::Cross(side, forward);
        up.SetLength(1.0f);
    } else {
        side = Vec3f(1.0f, 0.0f, 0.0f);
    }
    auto& packet = renderer.AllocPacketAs<ViewportConstant_Z>(PacketType::Viewport);
    // Starting from the main view's packet keeps its values in the registers that are not written
    // below.
    if (drawState.savedPackets[0] != nullptr)
        packet = *static_cast<const ViewportConstant_Z*>(drawState.savedPackets[0]);
    const float size = static_cast<float>(target->width);
    packet.reg[0] = {0.0f, 0.0f, size, size};
    packet.reg[1] = {up.x, up.y, up.z, 1.0f};
    packet.reg[2] = {-side.x, -side.y, -side.z, 1.0f};

    renderer.SwitchTarget(target, depth, face);
    const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
    renderer.QueueClear(0, 0, kCubeTargetSize, kCubeTargetSize, &black, 1.0f, 0, kClearTarget);
    context.passFlags = DrawContext::kCubeFacePass;
    DrawScene(context);
    context.passFlags = 0;
    renderer.BeginDrawRecord(nullptr, 0);
    // The second pass number covers the switch that lets go of the depth buffer.
    state.passValue = static_cast<uint8_t>(passCounter++);
    renderer.SwitchTarget(target, nullptr, face);
    state.packets.Set(PacketType::Viewport, drawState.savedPackets[0]);
    renderer.BeginDrawRecord(nullptr, 0);
}

void World_Z::DrawCubeFaceOverlay()
{
    Renderer_Z& renderer = *gData.renderer;
    const Float4 white{1.0f, 1.0f, 1.0f, 1.0f};
    // The corners lay the faces out as an unfolded cross: four in a row from x = 32 to 432, with
    // faces 2 and 3 above and below face 4, which covers (132, 132) to (232, 232).
    for (int32_t face = 0; face < WorldDrawState::kCubeFaces; ++face) {
        renderer.SetMaterial(renderer.GetCubeMapMaterial());
        renderer.BindTexture(renderer.GetCubeMapFace(face), 0);
        const Vec2f topLeft(kOverlayCorners[face][0], kOverlayCorners[face][1]);
        renderer.DrawRect2D(topLeft, Vec2f(topLeft.x + kOverlaySize, topLeft.y + kOverlaySize), Vec2f(0.0f, 0.0f),
                            Vec2f(1.0f, 1.0f), white, white, 0.0f, 0);
    }
}
