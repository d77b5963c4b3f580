#include "engine/world/WarpPc_Z.h"

#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/Camera_Z.h"

#include <algorithm>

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
    const bool noNodes = warp.root.Get() == nullptr || (warp.flags & kFlagNoNodes) != 0;
    const bool hidden = (warp.flags & kFlagHideWithoutRoot) != 0 || (warp.flags & kFaceHideBits) == kFaceHideBits;
    return !(noNodes && hidden);
}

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
        allNear = allNear && points[k].z < camera.GetNear();
    }
    if (allNear)
        return false;
    for (const Vec3f& n : sides) {
        bool allOutside = true;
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
    const SavedCamera saved = Save(*camera, context.viewport);
    camera->SetNear(kNodeNear);
    camera->SetFarAndLimit(kNodeFar);
    if (context.viewport != nullptr)
        Camera_Z::UpdateProjection(*context.viewport);

    if ((warp.flags & kFlagNoNodes) == 0) {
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
    if (auto* after = dynamic_cast<Object_Z*>(warp.GetUserObject(context.viewportIndex)))
        after->Draw(context, nullptr);
    Restore(*camera, context.viewport, saved);
}

BaseObject_Z* WarpPc_Z::GetUserObject(int32_t pass)
{
    return pass >= 0 && pass < kUserObjects ? userObjects[pass].Get() : nullptr;
}

void WarpPc_Z::Draw(DrawContext& context)
{
    if (IsWarpDrawable(*this))
        DrawWarpNodes(context, *this);
}
