/*
 * Draws the background of a scene: six box faces that turn with the camera's rotation but ignore
 * its position, an optional depth clear, then a node list with its own near and far distances and
 * the pass's user object. LinkHandles builds the vertex buffer and the six records that DrawFaces
 * later submits, so no face draws before linking. Draw saves the renderer's matrices and pass
 * value and restores them after the nodes. DrawWarpNodes does the same for the camera, and is the
 * only stage that runs when there is no renderer.
 */
#include "engine/world/WarpPc_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kObjectDrawsItself = 0x20;
constexpr uint32_t kNodeHidden = 0x40000;
constexpr uint32_t kFirstViewBit = 0x100000;
constexpr uint32_t kFirstViewportBit = 0x1000;
constexpr uint32_t kHiddenEverywhere = 0x2;

// The camera's distances and its viewport's projection values, put back after the warp.
struct SavedCamera {
    float nearDistance;
    float farDistance;
    float farLimit;
    float projection[Viewport_Z::kProjectionCount];
};

SavedCamera Save(const Camera_Z& camera, const Viewport_Z* viewport)
{
    SavedCamera saved{camera.GetNear(), camera.GetFar(), camera.GetFarLimit(), {}};
    if (viewport != nullptr)
        std::copy(std::begin(viewport->projection), std::end(viewport->projection), saved.projection);
    return saved;
}

// The limit goes back first and the far distance after it, so a far distance that differed from
// the limit survives. The saved projection values are copied last, over whatever UpdateProjection
// worked out from the distances set so far.
void Restore(Camera_Z& camera, Viewport_Z* viewport, const SavedCamera& saved)
{
    camera.SetNear(saved.nearDistance);
    camera.SetFarAndLimit(saved.farLimit);
    if (viewport != nullptr)
        Camera_Z::UpdateProjection(*viewport);
    camera.SetFar(saved.farDistance);
    if (viewport != nullptr)
        std::copy(std::begin(saved.projection), std::end(saved.projection), viewport->projection);
}

// Draws one node if its object or its datas draw themselves and its bounding sphere passes the
// frustum test. node.object must not be null: it is read before any check, and DrawWarpNodes
// filters such nodes out. The context is filled before either draw call because both receive it.
void DrawNode(DrawContext& context, Node_Z& node, const Camera_Z& camera)
{
    Object_Z* object = node.object;
    ObjectDatas_Z* datas = node.datas;
    const bool drawsItself = datas != nullptr && (datas->GetFlags() & ObjectDatas_Z::kFlagDrawsItself) != 0;
    const bool drawsObject = (object->flags & kObjectDrawsItself) != 0;
    if ((!drawsItself && !drawsObject) || node.worldMatrix == nullptr)
        return;
    context.worldViewMatrix = Mat4x4::Mul(node.GetWorldMatrix(), context.viewMatrix);
    const Sphere local{{object->bounds[0], object->bounds[1], object->bounds[2]}, object->bounds[3]};
    // The centre moves to view space while the radius is only scaled: radius 2 with a worldScale
    // of 3 is tested as 6.
    const Sphere view{Mat4x4::TransformPoint(local.centre, context.worldViewMatrix), local.radius * node.worldScale};
    uint32_t clipBits = 0;
    if (!IsSphereInFrustum(camera.frustum, view, clipBits))
        return;
    context.currentNode = &node;
    context.viewSphere = view;
    context.clipBits = clipBits;
    context.lightData = node.lightData;
    context.fogData = node.fogData;
    context.lightWeight = 1.0f;
    if (drawsObject)
        object->Draw(context, datas);
    if (drawsItself)
        datas->HookA(context);
}

} // namespace

bool WarpPc_Z::IsWarpDrawable(const Warp_Z& warp)
{
    // Either something to show among the nodes or a face left unhidden keeps the warp drawable.
    // With kFlagNoNodes set and five faces hidden it still draws, unless kFlagHideWithoutRoot is
    // set too.
    const bool noNodes = warp.root.Get() == nullptr || (warp.flags & kFlagNoNodes) != 0;
    const bool hidden = (warp.flags & kFlagHideWithoutRoot) != 0 || (warp.flags & kFaceHideBits) == kFaceHideBits;
    return !(noNodes && hidden);
}

// Leans towards visible: a face is rejected only when one single test excludes all four corners.
// Corners that lie outside different side planes keep the face, even if the quad itself misses the
// view.
bool WarpPc_Z::IsFaceVisible(const Mat4x4& viewMatrix, const Camera_Z& camera, int32_t face, const Warp_Z& warp,
                             const Mat4x4& rootMatrix)
{
    if (face < 0 || face >= 6)
        return false;
    Vec3f sides[4];
    ViewSideNormals(camera.frustum.tangentX, camera.frustum.tangentY, sides);
    Vec3f points[4];
    bool allNear = true;
    for (int k = 0; k < 4; ++k) {
        const Vec3f corner = warp.corners[kFaceCorners[face][k]] + rootMatrix.Translation();
        points[k] = Mat4x4::TransformPoint(corner, viewMatrix);
        // One corner at or beyond the near distance is enough: depths 0.5, 0.5, 0.5 and 1 with a
        // near distance of 1 keep the face.
        allNear = allNear && points[k].z < camera.GetNear();
    }
    if (allNear)
        return false;
    for (const Vec3f& n : sides) {
        bool allOutside = true;
        // The normals point inwards, so a negative product puts a corner outside. The side planes
        // pass through the camera, the origin of view space, hence no distance term.
        for (const Vec3f& p : points)
            allOutside = allOutside && Vec3f::Dot(n, p) < 0.0f;
        if (allOutside)
            return false;
    }
    return true;
}

void WarpPc_Z::DrawWarpNodes(DrawContext& context, Warp_Z& warp)
{
    context.pendingDraw = 0;
    Camera_Z* camera = context.camera;
    if (camera == nullptr)
        return;
    // Taken before the first change; each path from here on ends at Restore.
    const SavedCamera saved = Save(*camera, context.viewport);
    camera->SetNear(kNodeNear);
    camera->SetFarAndLimit(kNodeFar);
    if (context.viewport != nullptr)
        Camera_Z::UpdateProjection(*context.viewport);

    if ((warp.flags & kFlagNoNodes) == 0) {
        // The clamps keep both shifts within 32 bits: view 11 gives 0x80000000, and so does pass
        // 19. A viewCount of 3 gives view 2, and so a hideMask of 0x440000.
        const int32_t view = std::clamp(context.viewCount - 1, 0, 11);
        const int32_t pass = std::clamp(context.viewportIndex, 0, 19);
        const uint32_t hideMask = (kFirstViewBit << view) | kNodeHidden;
        const uint32_t layerMask = (kFirstViewportBit << pass) | kHiddenEverywhere;
        for (const Handle_Z& handle : warp.nodes) {
            auto* node = dynamic_cast<Node_Z*>(handle.Get());
            if (node == nullptr || (node->flags & hideMask) != 0 || node->object == nullptr)
                continue;
            if (node->datas != nullptr && (node->datas->GetFlags() & layerMask) != 0)
                continue;
            DrawNode(context, *node, *camera);
        }
    }
    // Stands outside the kFlagNoNodes test and before Restore, so the strips are flushed even for
    // a warp that draws no nodes, and while the warp's own distances are still set.
    if (UserObject3D_Z* user = warp.GetUserObject(context.viewportIndex))
        user->Flush(0);
    Restore(*camera, context.viewport, saved);
}

WarpPc_Z::~WarpPc_Z()
{
    ReleaseFaces();
}

UserObject3D_Z* WarpPc_Z::GetUserObject(int32_t pass)
{
    // An index outside 0 to 3 yields null, which DrawWarpNodes takes as nothing to flush.
    return pass >= 0 && pass < kUserObjects ? &users[pass] : nullptr;
}

void WarpPc_Z::WriteFaceVertices(const Vec3f (&corners)[kCorners], int32_t face, uint8_t* out)
{
    const int* table = kFaceCorners[face];
    // A strip draws the quad only when its middle two vertices are a diagonal: the first
    // corner's opposite (the farthest from it) goes last.
    int last = 1;
    // On a unit square whose corners 0, 1, 2, 3 follow each other around it, the squared distances
    // from corner 0 are 1, 2 and 1. Corner 2 therefore goes last and the strip order becomes 0, 1,
    // 3, 2.
    for (int k = 2; k < 4; ++k)
        if ((corners[table[k]] - corners[table[0]]).LengthSq() > (corners[table[last]] - corners[table[0]]).LengthSq())
            last = k;
    int order[4] = {table[0], 0, 0, table[last]};
    for (int k = 1, n = 1; k < 4; ++k)
        if (k != last)
            order[n++] = table[k];
    static constexpr float kTexCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int v = 0; v < 4; ++v) {
        // Nine floats, zeroed first, so the words not set below (3, 4, 7 and 8) reach the buffer
        // as 0.
        float vertex[kFaceVertexBytes / 4] = {};
        const Vec3f& p = corners[order[v]];
        vertex[0] = p.x;
        vertex[1] = p.y;
        vertex[2] = p.z;
        vertex[5] = kTexCoords[v][0];
        vertex[6] = kTexCoords[v][1];
        std::memcpy(out + kFaceVertexBytes * static_cast<uint32_t>(v), vertex, sizeof vertex);
    }
}

// The records hold the buffer's pointer, so they are emptied along with it. Clearing faceBuffer
// keeps a second call from releasing the same buffer twice.
void WarpPc_Z::ReleaseFaces()
{
    if (faceBuffer != nullptr && gData.renderer != nullptr)
        gData.renderer->ReleaseVertexBuffer(faceBuffer);
    faceBuffer = nullptr;
    ResizePrimitiveRecordArray(faceRecords, 0, false);
}

void WarpPc_Z::LinkHandles()
{
    Warp_Z::LinkHandles();
    BuildFaces();
}

// Releases first, so linking again replaces the earlier buffer instead of adding another. When the
// renderer or the buffer cannot be had, six records remain but faceBuffer stays null, and
// DrawFaces then submits no face.
void WarpPc_Z::BuildFaces()
{
    ReleaseFaces();
    ResizePrimitiveRecordArray(faceRecords, kResources, false);
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    faceBuffer = renderer->CreateVertexBuffer(kFaceBufferBytes, kFaceBufferFlags);
    if (faceBuffer == nullptr)
        return;
    if (auto* out = static_cast<uint8_t*>(faceBuffer->Lock(0, kFaceBufferBytes, 0))) {
        // A face takes 4 * 36 = 144 bytes: face 2 starts at byte 288, which is vertex 8 and
        // matches its vertexStart below.
        for (int f = 0; f < kResources; ++f)
            WriteFaceVertices(corners, f, out + 4 * kFaceVertexBytes * static_cast<uint32_t>(f));
        faceBuffer->Unlock();
    }
    for (uint32_t f = 0; f < kResources; ++f) {
        PrimitiveRecord& record = faceRecords[f];
        record.vertexBuffer = faceBuffer;
        record.primitiveType = PrimitiveRecord::kTriangleStrip;
        record.primitiveCount = 2;
        record.vertexCount = 4;
        record.vertexStart = 4 * f;
        record.declaration = kFaceVertexFormat;
        record.stride = kFaceVertexBytes;
    }
}

// The faces go through the camera's rotation alone, so the box stays around the camera; their
// projection keeps the scene's scales with depths of its own.
void WarpPc_Z::DrawFaces(DrawContext& context, Renderer_Z& renderer)
{
    Mat4x4 rotation = context.viewMatrix;
    rotation.SetTranslation(Vec3f());
    renderer.SetViewMatrix(rotation, Vec3f());
    Mat4x4 projection = renderer.GetProjection();
    // After the divide by z, depth is 1.0033 * (1 - 1 / z): 0 at z = 1, about 0.502 at z = 2, and
    // 1 near z = 304.
    projection.m[2][2] = kFaceDepthScale;
    projection.m[3][2] = -kFaceDepthScale;
    projection.m[2][3] = 1.0f;
    projection.m[3][3] = 0.0f;
    renderer.SetProjection(projection);
    // 12 & 124 leaves 12, so the whole of kFaceState passes the allowed mask. The mask is not put
    // back here; Draw widens it at its end.
    renderer.SetRenderStateMasks(0, kFaceAllowedStates);
    renderer.GetDrawState().renderStateMask = kFaceState & kFaceAllowedStates;
    renderer.SetWorldMatrix(Mat4x4::Identity());

    DrawState& state = renderer.GetDrawState();
    // The faces come last among the records of their kind, after a sky drawn in the same kind,
    // and nearest: the box covers the whole background.
    const uint8_t savedOrder = state.spare;
    state.spare = kFaceOrder;
    renderer.drawDistance = 0.0f;
    state.depthKey = 0.0f;
    if (context.camera != nullptr && faceRecords.GetCount() == kResources && faceBuffer != nullptr) {
        const BaseObject_Z* fallback =
            gData.systemDatas != nullptr ? gData.systemDatas->DefaultMaterial.Get() : nullptr;
        for (int f = 0; f < kResources; ++f) {
            // Flag bits 0 to 5 each hide the face of that number. The identity adds no root
            // offset, as the box stays around the camera. The near distance tested is the camera's
            // own, because DrawWarpNodes has not changed it yet.
            if ((flags & (1u << f)) != 0 ||
                !IsFaceVisible(rotation, *context.camera, f, *this, Mat4x4::Identity()))
                continue;
            // A face whose object is not a material draws with the system's default one.
            auto* material = dynamic_cast<Material_Z*>(faceMaterials[f].Get());
            if (material == nullptr)
                material = dynamic_cast<Material_Z*>(const_cast<BaseObject_Z*>(fallback));
            // The faces are the nearest thing there is: their bitmaps stream first.
            if (material != nullptr)
                material->RequestBitmaps(Material_Z::kAllLayers, 0.0f);
            renderer.SetMaterial(material);
            state.drawKind = kFaceKind;
            renderer.BeginDrawRecord(&faceRecords[static_cast<uint32_t>(f)], 0);
        }
    }
    state.spare = savedOrder;
    // Reached even when the faces were passed over for want of a camera or buffer. The clear
    // travels as a packet on a record without a primitive. It covers the viewport, or the
    // renderer's full size without one, and sets depth to 1, the far end of the range.
    if ((flags & kFlagClearDepth) != 0) {
        const Viewport_Z* viewport = context.viewport;
        auto& clear = renderer.AllocPacketAs<ClearConstant_Z>(PacketType::Clear);
        clear.flags = ClearConstant_Z::kZBuffer;
        clear.x = viewport != nullptr ? viewport->x : 0;
        clear.y = viewport != nullptr ? viewport->y : 0;
        clear.width = viewport != nullptr ? viewport->width : renderer.Width();
        clear.height = viewport != nullptr ? viewport->height : renderer.Height();
        clear.z = 1.0f;
        clear.stencil = 0;
        renderer.SetMaterial(nullptr);
        state.drawKind = kClearKind;
        renderer.BeginDrawRecord(nullptr, 0);
        // The later records must not carry the clear again.
        state.packets.Set(PacketType::Clear, nullptr);
    }
}

void WarpPc_Z::Draw(DrawContext& context)
{
    if (!IsWarpDrawable(*this))
        return;
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr) {
        // Without a renderer the nodes are still walked and the user object flushed; only the
        // faces, the clear and the saved state fall away.
        DrawWarpNodes(context, *this);
        return;
    }
    // Taken before DrawFaces, which replaces the view, projection and world matrices and leaves
    // them so. The restore waits until the nodes are done.
    const Renderer_Z::MatrixState saved = renderer->SaveMatrixState();
    // The whole warp is background: its records go before the scene's passes, whatever pass the
    // last viewport left current.
    DrawState& state = renderer->GetDrawState();
    const uint8_t passValue = state.passValue;
    state.passValue = DrawState::kEnvironmentPassValue;
    DrawFaces(context, *renderer);
    DrawWarpNodes(context, *this);
    state.passValue = passValue;
    renderer->RestoreMatrixState(saved);
    // Lifts the limit DrawFaces set with kFaceAllowedStates; without this, later draws would stay
    // held to those bits.
    renderer->SetRenderStateMasks(0, 0xFFFF);
}
