/*
 * Connects a viewport's handles to the world and camera code. SetWorld fills in the world and zone
 * that later calls read, and Draw, GetInverseCameraMatrix and FrameObject each resolve the camera
 * handle afresh through NodeOf and CameraOf. A handle that no longer resolves therefore leads to a
 * fallback or an early return rather than a stale pointer.
 */
#include "engine/play/ViewportScene.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameWorld.h"
#include "engine/play/PlayHandles.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ViewportDrawList.h"
#include "engine/world/Camera_Z.h"

namespace {

Camera_Z* CameraOf(const Node_Z* node)
{
    return node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
}

} // namespace

void ViewportScene::SetWorld(Viewport_Z& viewport, Handle_Z world)
{
    viewport.SetWorld(world);
    // World and root change together because the sound side reads root for listener zones and
    // occlusion; a root left from the previous world would give polygons of the wrong scene.
    viewport.root = GameWorld::GetFirstZone(world);
}

void ViewportScene::Mark(const Viewport_Z& viewport)
{
    if (BaseObject_Z* zone = viewport.root.Get())
        zone->Mark();
}

Mat4x4 ViewportScene::GetInverseCameraMatrix(const Viewport_Z& viewport)
{
    const Camera_Z* camera = CameraOf(NodeOf(viewport.camera));
    if (camera == nullptr)
        return Mat4x4::Identity();
    // The inverse matrix is kept per buffer, so the pool's current index selects it; without a
    // pool, buffer 0 is used.
    const int32_t buffer = gData.matrixBuffer1 != nullptr ? gData.matrixBuffer1->GetBufferIndex() : 0;
    return camera->GetInverseMatrix(buffer);
}

void ViewportScene::Draw(Viewport_Z& viewport, DrawContext& context)
{
    if (viewport.world.Get() != nullptr && CameraOf(NodeOf(viewport.camera)) != nullptr) {
        // The projection is updated first because the world is drawn through it. The draw list
        // below runs even when the world or camera is missing.
        Camera_Z::UpdateProjection(viewport);
        GameWorld::Draw(viewport.world, context);
    }
    ViewportDrawList list(viewport);
    for (int32_t i = 0; i < list.Count(); ++i)
        if (auto* draw = dynamic_cast<ManipulatorDraw_Z*>(list.At(i).Get()))
            draw->Draw(viewport);
}

void ViewportScene::EnsureRenderedMaterial(Viewport_Z& viewport)
{
    ClassManager_Z* classes = gData.classManager;
    // A live renderedMaterial ends the call, which makes it cheap to repeat.
    if ((viewport.flags & Viewport_Z::kFlagRenderToTexture) == 0 || NodeOf(viewport.camera) == nullptr ||
        classes == nullptr || viewport.renderedMaterial.Get() != nullptr)
        return;
    viewport.renderedMaterial = classes->NewObject(NameKeyOf("Material_Z"), NameKeyOf("ViewportRenderedMaterial"));
    classes->NewObject(NameKeyOf("Bitmap_Z"), NameKeyOf("ViewportRenderedBitmap"));
}

bool ViewportScene::FrameObject(Viewport_Z& viewport, NameKey_Z key)
{
    Node_Z* cameraNode = NodeOf(viewport.camera);
    Camera_Z* camera = CameraOf(cameraNode);
    if (camera == nullptr)
        return false;
    const Node_Z* found = NodeOf(GameWorld::FindObjectByKey(viewport.world, key));
    // The key is tried as a node's own name first, then as the key of an object that a node under
    // the root carries.
    if (found == nullptr) {
        Handle_Z byObject;
        Node_Z* root = GameWorld::GetRoot(viewport.world);
        if (root != nullptr && root->FindByObjectKey(key, byObject, 0, false))
            found = NodeOf(byObject);
    }
    if (found == nullptr)
        return false;
    // Taken before the target point is overwritten below, so the camera keeps its viewing
    // direction and just moves along it.
    Vec3f direction = camera->GetTargetPoint() - cameraNode->localPosition;
    // When the direction cannot be normalised, the view falls back to the positive z axis.
    if (!direction.SetLength(1.0f))
        direction = Vec3f(0.0f, 0.0f, 1.0f);
    const Vec3f centre = found->bounds.centre;
    camera->SetTargetPoint(centre);
    // Backs off from the centre by the bounding radius plus 2.5: a radius of 10 puts the camera
    // 12.5 away.
    cameraNode->SetPosition(centre - direction * (found->bounds.radius + 2.5f));
    return true;
}
